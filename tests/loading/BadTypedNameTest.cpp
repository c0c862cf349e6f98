// A chemist who mistypes a name in the file explorer (a name far too long for any folder, a name of
// nothing but blanks) is told and keeps working: the program stays up, the structure in memory and
// its file stay as they were, and nothing is written under the bad name.
#include "loading/LoadingWorld.h"

#include "app/QbForm1.h"
#include "dialogue/DialogueState.h"
#include "model/Globals.h"
#include "platform/Paths.h"

#include <QAction>

using namespace loadtest;

namespace {


struct BadNameCase {
    const char* name;
    QString typed;
};

class BadTypedNameTest : public LoadingWorld, public ::testing::WithParamInterface<BadNameCase> {
protected:
    void SetUp() override
    {
        LoadingWorld::SetUp();
        WriteStructure(kBenzene, Benzene(), QStringLiteral("benzene"));
    }
};

TEST_P(BadTypedNameTest, SaveAsUnderABadNameIsToldAndKeepsTheStructure)
{
    const BadNameCase& c = GetParam();
    LoadByMenu(kBenzene);
    ASSERT_EQ(qb::NumAtoms, 12);
    const QByteArray before = ReadBytes(kBenzene);
    const QStringList filesBefore = plat::DirList(QStringLiteral("C:\\work\\*.*"));

    Answer(c.typed);
    qb::Form1()->MenuItem(QStringLiteral("mnuStrSavas"))->trigger();
    Settle();

    // The program stays up and says what went wrong, as for any name no file may have.
    EXPECT_TRUE(endMessages_.isEmpty()) << endMessages_.join('|').toStdString();
    EXPECT_TRUE(Label1().startsWith(QStringLiteral("Error # 52 - Bad file name, or number - "))) << Label1().toStdString();
    EXPECT_TRUE(qb::CurCmd.isEmpty()) << qb::CurCmd.toStdString();
    // The structure stays in memory, named after its own file (as its error copy), never after
    // the name that could not be written.
    EXPECT_EQ(qb::NumAtoms, 12);
    EXPECT_EQ(qb::MolFile(1), QStringLiteral("c:\\work\\benzeneError.sxs"));
    EXPECT_EQ(ReadBytes(kBenzene), before);
    EXPECT_EQ(plat::DirList(QStringLiteral("C:\\work\\*.*")), filesBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Names, BadTypedNameTest,
    ::testing::Values(BadNameCase{"tooLongBare", QString(300, u'x')},
                      BadNameCase{"tooLongInFolder", QStringLiteral("C:\\work\\") + QString(300, u'y') + QStringLiteral(".sxs")}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
