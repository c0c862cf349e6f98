// Every question whose answer overwrites or erases the user's data lights the answer that keeps
// it: an Enter with nothing chosen or typed keeps the file, the molecules and the atoms as they
// were, and each such question has a way out.
#include "loading/FileAtoms.h"
#include "loading/LoadingWorld.h"

#include "app/QbForm1.h"
#include "app/SaveStructure.h"
#include "dialogue/DialogueState.h"
#include "dialogue/IOBoxControls.h"
#include "model/Globals.h"

#include <functional>

using namespace loadtest;

namespace {

struct KeepCase {
    const char* name;
    std::function<void()> setUp;      // the user's structures, loaded
    std::vector<const char*> before;  // typed answers the command asks for before the question
    const char* menu;
    const char* question;             // line 1 of the question
    const char* answers;              // its answer labels, the lit one first
    std::function<void()> kept;       // what must be as it was after Enter
};

class KeepingDefaults : public LoadingWorld, public ::testing::WithParamInterface<KeepCase> {
public:
    static void LoadImportedXyz();
    static void LoadPair();
    static void LoadBenzeneBesideAnother();
    static void LoadWithAnUnbondedAtom();
    static QByteArray Bytes(const QString& path) { return ReadBytes(path); }
    static QStringList Lines(const QString& path) { return ReadLines(path); }
};

TEST_P(KeepingDefaults, EnterAloneKeepsTheUsersData)
{
    const KeepCase& c = GetParam();
    c.setUp();
    for (const char* a : c.before) Answer(QString::fromLatin1(a));
    QString asked, answers;
    int lit = 0;
    Do([&] {
        asked = Label1();
        answers = qb::Form1()->Label3->text() + "|" + qb::Form1()->Label4->text() + "|" + qb::Form1()->Label5->text();
        lit = qb::BackColour(qb::IOCtl::Label3);
    });
    Enter();
    RunMenu(c.menu);
    EXPECT_EQ(asked, QString::fromLatin1(c.question));
    EXPECT_EQ(answers, QString::fromLatin1(c.answers));
    EXPECT_EQ(lit, qb::Rgb(192, 255, 192)) << "the first answer is the lit default";
    c.kept();
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    EXPECT_TRUE(qb::CurCmd.isEmpty()) << qb::CurCmd.toStdString();
}

const QString kImported = QStringLiteral("C:\\work\\ethanol.xyz");
const QString kOther = QStringLiteral("C:\\work\\other.sxs");

// The export of a structure converted from ethanol.xyz is named ethanol.xyz again.
void KeepingDefaults::LoadImportedXyz()
{
    WriteBytes(kImported, FixtureText("outside", "ethanol.xyz"));
    LoadByMenu(kImported);
    ASSERT_EQ(qb::MolFile(1), QStringLiteral("c:\\work\\ethanol.sxs"));
}

void KeepingDefaults::LoadPair()
{
    WriteStructure(kBenzene, Benzene(), QStringLiteral("benzene"));
    WriteStructure(kEthanol, Ethanol(), QStringLiteral("ethanol"));
    LoadByMenu(kBenzene);
    LoadByMenu(kEthanol);
    ASSERT_EQ(qb::NumMols, 2);
}

void KeepingDefaults::LoadBenzeneBesideAnother()
{
    WriteStructure(kBenzene, Benzene(), QStringLiteral("benzene"));
    WriteStructure(kOther, Water(), QStringLiteral("other"));
    LoadByMenu(kBenzene);
}

// Benzene with an oxygen far from every other atom.
void KeepingDefaults::LoadWithAnUnbondedAtom()
{
    std::vector<AtomLine> atoms = Benzene();
    atoms.push_back({8.0, 8.0, 8.0, "O"});
    WriteStructure(kBenzene, atoms, QStringLiteral("benzene"));
    LoadByMenu(kBenzene);
    ASSERT_EQ(qb::NumAtoms, 13);
}

int Oxygens()
{
    int n = 0;
    for (int a = 1; a <= qb::NumAtoms; ++a) n += qb::AtomSym(a).startsWith(QLatin1Char('O')) ? 1 : 0;
    return n;
}

INSTANTIATE_TEST_SUITE_P(
    Questions, KeepingDefaults,
    ::testing::Values(
        KeepCase{"xyzExportOverTheImportedFile", KeepingDefaults::LoadImportedXyz, {}, "mnuUtilWXYZ",
                 "That structure data file already exists, over-write it?", "No|Yes|",
                 [] { EXPECT_EQ(KeepingDefaults::Bytes(kImported), FixtureText("outside", "ethanol.xyz")); }},
        KeepCase{"eraseAMoleculeOfAPair", KeepingDefaults::LoadPair, {}, "mnuStrEras", "Select molecule A, or B", "Exit|A|B",
                 [] {
                     EXPECT_EQ(qb::NumMols, 2);
                     EXPECT_EQ(qb::NumAtoms, 21);
                     EXPECT_EQ(qb::MolFile(1), QStringLiteral("c:\\work\\benzene.sxs"));
                     EXPECT_EQ(qb::MolFile(2), QStringLiteral("c:\\work\\ethanol.sxs"));
                 }},
        KeepCase{"saveAsOverAnExistingFile", KeepingDefaults::LoadBenzeneBesideAnother, {"C:\\work\\other.sxs"}, "mnuStrSavas",
                 "That structure's data file already exists, still proceed?", "No|Yes|",
                 [] { EXPECT_EQ(KeepingDefaults::Lines(kOther).size(), 4) << "the water file is still water"; }},
        KeepCase{"reviewDeletingUnbondedAtoms", KeepingDefaults::LoadWithAnUnbondedAtom, {}, "mnuStrRvw",
                 "Delete ALL the unbonded atoms?", "No|Yes|", [] { EXPECT_EQ(Oxygens(), 1); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
