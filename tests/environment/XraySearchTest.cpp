// The search over the xray tree's source files, driven from the Structure menu with the answers a
// user would give: hits copied into the searches folder and the folder opened, the messages
// without hits, absent terms, the head that ends at the long tables, and the refusals.
#include "EnvironmentFixture.h"

#include "app/MenuCommands.h"
#include "dialogue/CommandStack.h"
#include "dialogue/IOBoxControls.h"
#include "environment/InfoList.h"
#include "environment/XraySearch.h"
#include "platform/Paths.h"
#include "platform/Process.h"

#include <QListWidget>

namespace {

using namespace qb;

const QString kCif = QStringLiteral("C:\\qelbrix\\xray\\cif\\");
const QString kPdb = QStringLiteral("C:\\qelbrix\\xray\\pdb\\");
const QString kSearches = QStringLiteral("C:\\qelbrix\\Searches\\");

class XraySearchTest : public EnvironmentFixture {
protected:
    void SetUp() override
    {
        EnvironmentFixture::SetUp();
        // A CIF head with benzene and chlorine, one with benzene alone, one whose benzene lies
        // only below the anisotropic table, and a PDB file.
        WriteLines(kCif + QStringLiteral("both.cif"), {QStringLiteral("data_x"), QStringLiteral("_chemical_name 'chloro benzene'"),
                                                       QStringLiteral("_atom_site_aniso_label"), QStringLiteral("C1 0.1")});
        WriteLines(kCif + QStringLiteral("Plain.CIF"), {QStringLiteral("data_y"), QStringLiteral("_chemical_name 'benzene'"),
                                                        QStringLiteral("_atom_site_label")});
        WriteLines(kCif + QStringLiteral("deep.cif"), {QStringLiteral("data_z"), QStringLiteral("_chemical_name 'toluene'"),
                                                       QStringLiteral("_atom_site_aniso_label"),
                                                       QStringLiteral("# benzene tetrakis copper")});
        WriteLines(kCif + QStringLiteral("cu.cix"), {QStringLiteral("cu"), QStringLiteral("tetrakis(pyridine)")});
        WriteLines(kCif + QStringLiteral("cu2.cix"), {QStringLiteral("tetrakis cu complex")});
        WriteLines(kPdb + QStringLiteral("1abc.pdb"), {QStringLiteral("HEADER    LYSOZYME")});
        WriteLines(kSearches + QStringLiteral("old.cif"), {QStringLiteral("from the last search")});
    }

    // Runs the menu item with a file type and a term line; returns the two prompt lines of the
    // closing message and the list's lines as they stood at that message.
    struct Outcome {
        QString line1, line2;
        QStringList list;
    };
    Outcome Search(const QString& type, const QString& terms)
    {
        Outcome o;
        Type(type);
        Enter();
        Answer(terms);
        Do([&] {
            o.line1 = CtlText(IOCtl::Label1);
            o.line2 = Prompt(2);
            if (Form10())
                for (int i = 0; i < Form10()->List1->count(); ++i) o.list << Form10()->List1->item(i)->text();
        });
        OK();
        RunMenuCommand(QStringLiteral("mnuStrSrchCIF"));
        return o;
    }

    static QStringList SearchesFolder() { return plat::DirList(kSearches + QStringLiteral("*.*")); }
};

TEST_F(XraySearchTest, HitsAreListedCopiedAndTheFolderOpened)
{
    // An opener that always starts: with a screen the desktop's own would really be called.
    qputenv("QELBRIX_OPENER", "true");
    const Outcome o = Search(QStringLiteral("CIF"), QStringLiteral("benzene"));
    qunsetenv("QELBRIX_OPENER");
    EXPECT_EQ(o.line1, QStringLiteral("The files for 2 matches/hits have been copied into \\Qelbrix\\Searches"));
    EXPECT_TRUE(o.line2.startsWith(QStringLiteral(" and will be shown. Clicking on any file name will start a new "
                                                  "Corvane session with that molecule.")));
    ASSERT_EQ(o.list.size(), 3);
    EXPECT_EQ(o.list.at(0), QStringLiteral("Search Terms - benzene"));
    EXPECT_TRUE(o.list.at(1).endsWith(QStringLiteral("both.cif")));
    EXPECT_TRUE(o.list.at(2).endsWith(QStringLiteral("Plain.CIF"))) << "the file type's case does not matter";
    EXPECT_EQ(SearchesFolder(), QStringList({QStringLiteral("both.cif"), QStringLiteral("Plain.CIF")}))
        << "the folder holds the last search's hits only";
    ASSERT_FALSE(plat::StartedCommands().empty());
    EXPECT_EQ(plat::StartedCommands().back().commandLine, QStringLiteral("Explorer.Exe ") + ProgDrive + ProgFolder + QStringLiteral("\\Searches"));
    EXPECT_EQ(plat::StartedCommands().back().action, QStringLiteral("open"));
    EXPECT_EQ(FormActive(10), 0) << "the list is unloaded at the end";
    EXPECT_TRUE(CurCmd.isEmpty());
}

TEST_F(XraySearchTest, TermTable)
{
    struct Case {
        const char* type;
        const char* terms;
        QStringList hits;
    };
    const Case cases[] = {
        // An absent term: the file with both words is no hit.
        {"CIF", "benzene -chloro", {QStringLiteral("Plain.CIF")}},
        {"cif", "+benzene  -chloro", {QStringLiteral("Plain.CIF")}},
        // Terms that stand only below the first anisotropic line do not count.
        {"CIF", "tetrakis", {}},
        {"CIF", "toluene", {QStringLiteral("deep.cif")}},
        // "cu" alone on a line shorter than the longest term is not examined.
        {"CIX", "cu tetrakis", {QStringLiteral("cu2.cix")}},
        {"PDB", "lysozyme", {QStringLiteral("1abc.pdb")}},
        {"ENT", "lysozyme", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.terms);
        const Outcome o = Search(QString::fromLatin1(c.type), QString::fromLatin1(c.terms));
        EXPECT_EQ(SearchesFolder(), c.hits);
        if (c.hits.isEmpty()) {
            EXPECT_EQ(o.line1, QStringLiteral("No matches/hits were found. Hits must have ALL the search terms."));
            EXPECT_TRUE(o.line2.startsWith(QStringLiteral("Many search terms focus the search.  Use fewer to get more hits")));
        }
    }
}

TEST_F(XraySearchTest, TheFileTypeQuestionAsksAgainAndExitEndsAtOnce)
{
    QString asked;
    Do([&] { asked = CtlText(IOCtl::Label1) + QStringLiteral("|") + CtlText(IOCtl::Label2); });
    Answer(QStringLiteral("MOL"));  // not a type of the xray tree: asked again
    Answer(QStringLiteral("Exit"));
    RunMenuCommand(QStringLiteral("mnuStrSrchCIF"));
    EXPECT_EQ(asked, QStringLiteral("Search for data in a x-ray crystallographic structure file. Select the file type.|"
                                    "Or type exit in the I/O BOX and press enter."));
    EXPECT_TRUE(SearchesFolder().isEmpty()) << "the searches folder is emptied at the start";
    EXPECT_TRUE(plat::StartedCommands().empty());
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    EXPECT_TRUE(CurCmd.isEmpty());
}

TEST_F(XraySearchTest, MoreThanTenTermsAreRefusedAndAskedAgain)
{
    QString refusal;
    Answer(QStringLiteral("CIF"));
    Answer(QStringLiteral("a b c d e f g h i j k"));
    Do([&] { refusal = CtlText(IOCtl::Label1); });
    OK();
    Answer(QStringLiteral("benzene chloro"));
    OK();
    RunMenuCommand(QStringLiteral("mnuStrSrchCIF"));
    EXPECT_EQ(refusal, QStringLiteral("At most 10 search terms can be used."));
    EXPECT_EQ(SearchesFolder(), QStringList({QStringLiteral("both.cif")}));
}

TEST_F(XraySearchTest, AnEmptyFolderAndAnUnreadableFileGiveNoHit)
{
    plat::Kill(kPdb + QStringLiteral("1abc.pdb"));
    Outcome o = Search(QStringLiteral("PDB"), QStringLiteral("lysozyme"));
    EXPECT_EQ(o.line1, QStringLiteral("No matches/hits were found. Hits must have ALL the search terms."));
    const std::vector<XrayTerm> terms = ParseXrayTerms(QStringLiteral("benzene"));
    EXPECT_FALSE(XrayFileMatches(kCif + QStringLiteral("missing.cif"), terms, XrayStopMarkers(QStringLiteral("CIF"))));
}

} // namespace
