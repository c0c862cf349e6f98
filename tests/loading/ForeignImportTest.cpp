// Starting other programs and importing foreign files: the bounded wait, the failure message,
// the status files of the companion and the result found by its exact name.
#include "loading/LoadingWorld.h"

#include "core/ForeignImport.h"
#include "core/Globals.h"
#include "core/LoadSupport.h"
#include "platform/MsgBox.h"
#include "platform/Process.h"
#include "platform/Text.h"

using namespace loadtest;

namespace {

class ForeignImportTest : public LoadingWorld {
protected:
    void SetUp() override
    {
        LoadingWorld::SetUp();
        status_ = qb::TempDir + qb::ProgFolder + "\\";
        WriteLines("C:\\work\\x.pdb", {"HEADER    TEST", "ATOM      1  C   MOL     1       0.000   0.000   0.000"});
        qb::CurMol = 1;
        qb::MolFile(1) = "c:\\work\\x.pdb";
    }
    // What the companion leaves when it has converted the file.
    void CompanionFinished() { WriteLines(status_ + "QelbrixFilConvStat.Txt", {"\"pdb terminated\""}); }
    static void WriteResult(const QString& path)
    {
        WriteStructure(path, Benzene(), "converted");
    }
    QString status_;
    QString ext_, mark_, stat_;
    int lib_ = 0;
};

TEST_F(ForeignImportTest, ResultIsFoundByItsExactName)
{
    CompanionFinished();
    WriteResult("C:\\work\\xylene.sxs"); // begins like the input, but is another structure
    WriteResult("C:\\work\\x.xxs");
    qb::ImportForeign(ext_, mark_, stat_, lib_);
    EXPECT_EQ(mark_, QStringLiteral("xs"));
    EXPECT_EQ(stat_, QStringLiteral("NAY"));
    EXPECT_EQ(ext_, QStringLiteral("xs"));
    EXPECT_EQ(lib_, 1);
    EXPECT_EQ(qb::MolFile(1).toLower(), QStringLiteral("c:\\work\\x.xxs"));
    EXPECT_EQ(Text2(), QStringLiteral("Data importation from non-native file format - PDB"));
}

TEST_F(ForeignImportTest, ANameThatOnlyBeginsLikeTheInputIsNotTaken)
{
    CompanionFinished();
    WriteResult("C:\\work\\xylene.sxs");
    WriteBytes("C:\\work\\x.sxs", "1,2,3,\"C\",1\r\n"); // too small to be a conversion
    qb::ImportForeign(ext_, mark_, stat_, lib_);
    EXPECT_EQ(stat_, QStringLiteral("filenotfound"));
    EXPECT_TRUE(mark_.isEmpty());
    EXPECT_EQ(qb::MolFile(1), QStringLiteral("c:\\work\\x.pdb"));
    EXPECT_TRUE(Exists("C:\\work\\xylene.sxs"));
    EXPECT_TRUE(Exists("C:\\work\\x.sxs")); // left where it is
}

TEST_F(ForeignImportTest, LibraryCountAndRenamedInput)
{
    CompanionFinished();
    WriteLines(status_ + "QelbrixFilConvLib.Txt", {"5"});
    WriteLines(status_ + "QelbrixFilConvN.Txt", {"\"C:\\work\\sub\\abc\""});
    WriteResult("C:\\work\\sub\\abc.xcc");
    qb::ImportForeign(ext_, mark_, stat_, lib_);
    EXPECT_EQ(lib_, 5);
    EXPECT_EQ(Label1(), QStringLiteral("Please Wait while we set up, and read, the first file."));
    EXPECT_EQ(mark_, QStringLiteral("xs"));
    EXPECT_EQ(ext_, QStringLiteral("cc"));
    EXPECT_EQ(qb::MolFile(1).toLower(), QStringLiteral("c:\\work\\sub\\abc.xcc"));
}

TEST_F(ForeignImportTest, ErrorMarkerGivesFilerror)
{
    CompanionFinished();
    WriteLines(status_ + "QelbrixFilConvE.Txt", {"\"error\""});
    WriteResult("C:\\work\\x.sxs");
    qb::ImportForeign(ext_, mark_, stat_, lib_);
    EXPECT_EQ(stat_, QStringLiteral("filerror"));
    EXPECT_EQ(qb::MolFile(1), QStringLiteral("c:\\work\\x.pdb"));
}

TEST_F(ForeignImportTest, CompanionEndingWithoutStatusIsAFailureNotAHang)
{
    qb::ImportForeign(ext_, mark_, stat_, lib_);
    EXPECT_EQ(stat_, QStringLiteral("filerror"));
    EXPECT_EQ(qb::MolFile(1), QStringLiteral("c:\\work\\x.pdb"));
    ASSERT_FALSE(plat::StartedCommands().empty());
    EXPECT_EQ(plat::StartedCommands().front().commandLine,
              qb::ProgDrive + qb::ProgFolder + "\\QelbrixUtils.Exe FileConv c:\\work\\x.pdb 0");
}

TEST_F(ForeignImportTest, SettingsFileChoosesExtensionsAndFlag)
{
    WriteLines(qb::ProgDrive + qb::ProgFolder + "\\FileConv.dat", {"\"pdb xyz\",7"});
    CompanionFinished();
    WriteResult("C:\\work\\x.sxs");
    qb::ImportForeign(ext_, mark_, stat_, lib_);
    ASSERT_FALSE(plat::StartedCommands().empty());
    EXPECT_TRUE(plat::StartedCommands().front().commandLine.endsWith("x.pdb 1"));
    EXPECT_EQ(mark_, QStringLiteral("xs"));
}

TEST_F(ForeignImportTest, IncompatibleExtensionAsksAndNoAborts)
{
    qb::MolFile(1) = "c:\\work\\x.qqq";
    QString l1, l2;
    Do([&] {
        l1 = Label1();
        l2 = Label2();
    });
    Choose(2);
    qb::ImportForeign(ext_, mark_, stat_, lib_);
    EXPECT_EQ(l1, QStringLiteral("qqq files are incompatible."));
    EXPECT_TRUE(l2.startsWith("Continue though a crash is possible?"));
    EXPECT_EQ(stat_, QStringLiteral("userabort"));
    EXPECT_TRUE(plat::StartedCommands().empty());
}

struct ShellCase {
    const char* name;
    const char* command;
    const char* line2;
};

class ShellFailureTest : public LoadingWorld, public ::testing::WithParamInterface<ShellCase> {};

TEST_P(ShellFailureTest, AFailedStartIsTold)
{
    QString l1, l2;
    Do([&] {
        l1 = Label1();
        l2 = Label2();
    });
    int pid = 1;
    qb::ShellAndWait(QString::fromLatin1(GetParam().command), pid, 0);
    EXPECT_EQ(pid, 0);
    EXPECT_EQ(l1, QStringLiteral("The assigned task - ") + QString::fromLatin1(GetParam().command));
    EXPECT_TRUE(l2.startsWith(QString::fromLatin1(GetParam().line2))) << l2.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ShellFailureTest,
    ::testing::Values(ShellCase{"plain", "C:\\nowhere\\noprogram.exe a b", "was not completed, maybe due to an error."},
                      ShellCase{"web", "C:\\nowhere\\getter.exe http://example.org/x.cif out",
                                "was not completed, you have no internet access. Try again later."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadingWorld, AProgramThatOutlivesTheWaitCountsAsStarted)
{
    qb::SetLabel1(QStringLiteral("before"));
    int pid = 0;
    qb::ShellAndWait(QStringLiteral("Z:\\bin\\sleep 3"), pid, -1);
    EXPECT_NE(pid, 0);
    EXPECT_EQ(Label1(), QStringLiteral("before"));
    EXPECT_TRUE(plat::ShownMessages().empty());
}

} // namespace
