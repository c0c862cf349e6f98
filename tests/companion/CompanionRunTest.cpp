// The real QelbrixUtils run as the modeller and a user run it, on a tree laid out by its own first
// start: conversion jobs and their status files, refusals, damaged inputs, safe names, the files
// a conversion must not lose, the deletion keyword and the start-up failures.
#include "companion/convert/Companion.h"
#include "harness/ProgramRuns.h"
#include "harness/QelbrixFixture.h"
#include "model/ConversionFiles.h"
#include "platform/Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class CompanionRun : public QelbrixFixture {
protected:
    // Runs the companion with its arguments; `hidden` starts it as the modeller does (window
    // style 0). Returns the exit code (-1 when it hung).
    int Run(const QStringList& args, bool hidden = true, const QProcessEnvironment& extra = {})
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QELBRIX_WINDOW_STYLE", hidden ? "0" : "1");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QELBRIX_WAIT_SCALE", "0");
        for (const QString& k : extra.keys()) env.insert(k, extra.value(k));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QELBRIX_UTILS_BIN), args);
        if (!harness::WaitForEnd(p)) return -1;
        out_ = QString::fromLocal8Bit(p.readAllStandardOutput());
        err_ = QString::fromLocal8Bit(p.readAllStandardError());
        return p.exitCode();
    }
    // The lines the last run wrote to standard output or standard error that are its own (the
    // toolkit's notes about the test machine left out).
    static QStringList OwnLines(const QString& text)
    {
        QStringList lines;
        for (const QString& l : text.split(u'\n', Qt::SkipEmptyParts))
            if (!l.startsWith(QLatin1String("QStandardPaths")) && !l.startsWith(QLatin1String("This plugin"))) lines << l;
        return lines;
    }
    QString out_, err_;
    static QString Status(const char* name) { return qb::ConvStatusFolder() + QLatin1String(name); }
    static QStringList StatusLines(const char* name)
    {
        return Exists(Status(name)) ? ReadLines(Status(name)) : QStringList();
    }
    static QByteArray Sha(const QString& path)
    {
        return QCryptographicHash::hash(ReadBytes(path), QCryptographicHash::Sha256);
    }
    static inline const QByteArray kWater =
        "3\r\nwater\r\nO 0.000000 0.000000 0.117300\r\nH 0.000000 0.757200 -0.469200\r\n"
        "H 0.000000 -0.757200 -0.469200\r\n";
    static inline const QStringList kWaterRecords = {"0,0,.1173,\"O\",1", "0,.7572,-.4692,\"H\",2",
                                                     "0,-.7572,-.4692,\"H\",3", "0,0,0,\"#w\",4"};
};

TEST_F(CompanionRun, OneFileIsConvertedAndTheJobSaysSoOnce)
{
    WriteBytes("C:\\d\\w.xyz", kWater);
    for (const bool hidden : {true, false}) {
        ASSERT_EQ(Run({"FileConv", "C:\\d\\w.xyz", "1"}, hidden), 0);
        EXPECT_EQ(ReadLines("C:\\d\\w.sxs"), kWaterRecords);
        EXPECT_EQ(StatusLines(qb::kConvStatFile), QStringList{"\"xyz terminated\""});
        EXPECT_FALSE(Exists(Status(qb::kConvErrFile)));
        EXPECT_FALSE(Exists(Status(qb::kConvNewFile)));
    }
    EXPECT_EQ(ReadBytes("C:\\d\\w.xyz"), kWater);
    // A one-word line naming a known type is a request too.
    WriteBytes("C:\\d\\v.xyz", kWater);
    ASSERT_EQ(Run({"C:\\d\\v.xyz"}), 0);
    EXPECT_TRUE(Exists("C:\\d\\v.sxs"));
}

// An unattended conversion on a machine without a display (no DISPLAY, no platform chosen): the
// companion runs headless instead of aborting.
TEST_F(CompanionRun, AConversionNeedsNoDisplay)
{
    const QStringList cases[] = {{"FileConv", "C:\\d\\w.xyz", "1"}, {"C:\\d\\w.xyz"}};
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        WriteBytes("C:\\d\\w.xyz", kWater);
        if (Exists("C:\\d\\w.sxs")) plat::Kill("C:\\d\\w.sxs");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* k : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(k);
        env.insert("QELBRIX_WAIT_SCALE", "0");
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QELBRIX_UTILS_BIN), args);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << p.readAllStandardError().toStdString();
        EXPECT_EQ(p.exitCode(), 0);
        EXPECT_EQ(ReadLines("C:\\d\\w.sxs"), kWaterRecords);
    }
}

TEST_F(CompanionRun, AWildcardConvertsEveryFileInNameOrderWithOneEndRecord)
{
    WriteBytes("C:\\d\\c.xyz", kWater);
    WriteBytes("C:\\d\\B.xyz", "nothing here");
    WriteBytes("C:\\d\\a.xyz", "1\r\n\r\nX y z w\r\n");
    WriteBytes("C:\\d\\d.txt", kWater);
    ASSERT_EQ(Run({"fileconv", "C:\\d\\*.xyz", "1"}), 1) << "two of the three failed";
    EXPECT_TRUE(Exists("C:\\d\\c.sxs"));
    EXPECT_FALSE(Exists("C:\\d\\d.sxs"));
    EXPECT_EQ(StatusLines(qb::kConvStatFile), QStringList{"\"xyz terminated\""});
    const QStringList errors = StatusLines(qb::kConvErrFile);
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[0].startsWith("\"C:\\d\\a.xyz: ")) << errors[0].toStdString();
    EXPECT_TRUE(errors[1].startsWith("\"C:\\d\\B.xyz: ")) << errors[1].toStdString();
}

TEST_F(CompanionRun, AnUnknownTypeIsPassedOverWithItsEndRecord)
{
    WriteBytes("C:\\d\\x.inp", kWater);
    ASSERT_EQ(Run({"FileConv", "C:\\d\\x.inp", "1"}), 1);
    EXPECT_EQ(StatusLines(qb::kConvStatFile), QStringList{"\"inp terminated\""});
    EXPECT_FALSE(Exists("C:\\d\\x.sxs"));
    EXPECT_FALSE(Exists(Status(qb::kConvErrFile)));
}

struct BadInput {
    const char* name;
    QByteArray bytes;
    const char* ext;
    const char* reason; // what the error record names after the file
};

class BadInputRun : public CompanionRun, public ::testing::WithParamInterface<BadInput> {};

TEST_P(BadInputRun, EndsWithTheErrorAndEndRecordsAndTheInputUnchanged)
{
    const QString ext = QString::fromLatin1(GetParam().ext);
    const QString input = "C:\\d\\bad." + ext;
    WriteBytes(input, GetParam().bytes);
    const QByteArray before = Sha(input);
    ASSERT_EQ(Run({"FileConv", input, "0"}), 1);
    EXPECT_EQ(Sha(input), before);
    for (const char* out : {"sxs", "xxs", "xcc"})
        if (ext != QLatin1String(out)) EXPECT_FALSE(Exists("C:\\d\\bad." + QString::fromLatin1(out))) << out;
    EXPECT_EQ(StatusLines(qb::kConvErrFile), QStringList{"\"" + input + ": " + QString::fromLatin1(GetParam().reason) + "\""});
    EXPECT_EQ(StatusLines(qb::kConvStatFile), QStringList{"\"" + ext + " terminated\""});
}

INSTANTIATE_TEST_SUITE_P(Inputs, BadInputRun,
                         ::testing::Values(BadInput{"damaged", "3\r\nwater\r\nO 0 0 0\r\nH 1 x 0\r\nH 0 1 0\r\n", "xyz",
                                                    "Line 4 is not an atom line: H 1 x 0"},
                                           BadInput{"empty", "", "xyz", "No atom lines were found."},
                                           BadInput{"binary", QByteArray("\x7f\x45\x4c\x46\x02\x01\x00\x00\xff", 9), "xyz",
                                                    "No atom lines were found."},
                                           // Truncated and damaged copies for every other member.
                                           BadInput{"mol2Truncated", "@<TRIPOS>MOLECULE\r\nwater\r\n 3 2 0 0 0\r\n", "mol2",
                                                    "The file holds no @<TRIPOS>ATOM section."},
                                           BadInput{"mol2Damaged", "@<TRIPOS>ATOM\r\n  1 O 0.0 0.0\r\n", "mol2",
                                                    "Line 2 is not an atom line: 1 O 0.0 0.0"},
                                           BadInput{"alchemyTruncated", "    3 ATOMS,     2 BONDS\r\n    1 O3 0.0 0.0 0.1 0.0\r\n", "alc",
                                                    "The file ends after 1 of its 3 atoms."},
                                           BadInput{"m3dDamaged", "m3d\r\nname w\r\n1 O 0.0000 x.1\r\n", "m3d",
                                                    "Line 3 is not an atom line: 1 O 0.0000 x.1"},
                                           BadInput{"mopacTruncated", "          CARTESIAN COORDINATES\r\n\r\n", "mop",
                                                    "No atom lines were found."},
                                           BadInput{"mopacDamaged", "PM7\r\nw\r\n\r\nO 0.0 1 0.0 1\r\n", "mop",
                                                    "Line 4 is not an atom line: O 0.0 1 0.0 1"},
                                           BadInput{"schakalDamaged", "ATOM O1 0.0 0.0\r\n", "sch",
                                                    "Not an atom item: ATOM O1 0.0 0.0"},
                                           BadInput{"cifTruncated", "data_w\r\n_cell_length_a 10\r\n_cell_length_b 10\r\n", "cif",
                                                    "The file holds no unit cell."},
                                           BadInput{"cifDamaged",
                                                    "data_w\r\n_cell_length_a 10\r\n_cell_length_b 10\r\n_cell_length_c 10\r\n"
                                                    "loop_\r\n_atom_site_label\r\n_atom_site_fract_x\r\n_atom_site_fract_y\r\n"
                                                    "_atom_site_fract_z\r\nO1 0.1 0.2\r\n",
                                                    "cif",
                                                    "The atom loop ends inside a row."},
                                           BadInput{"cmfTruncated", "_cell_length_a 10\r\n", "cmf",
                                                    "The file holds no unit cell or no atom list."},
                                           BadInput{"csdTruncated", "REFERENCE CODE: ABCDEF01\r\n", "csd",
                                                    "The file holds no cell dimensions."},
                                           BadInput{"xccTruncated", "10,10,10,\"t\"\r\n90,90\r\n", "xcc",
                                                    "Input past end of file"},
                                           BadInput{"xcxDamaged", "10,10,10,\"t\"\r\n90,90,90,\"x\"\r\nC1 1 2 3\r\nEND\r\n", "xcx",
                                                    "The second line holds no scale factor: 90,90,90,\"x\""},
                                           BadInput{"mm2Truncated", "W\r\n 1\r\n 1\r\n   0.00000   0.00000\r\n", "mm2",
                                                    "The atom beginning at item 1 is incomplete: 0.00000 0.00000"},
                                           BadInput{"mm3Damaged", "W\r\n 1\r\n 1\r\n 0.00000 0.00000 0.10000 12\r\n", "mm3",
                                                    "The atom beginning at item 1 is incomplete: 0.00000 0.00000 0.10000 12"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompanionRun, AMissingInputEndsWithTheErrorAndEndRecords)
{
    ASSERT_EQ(Run({"FileConv", "C:\\d\\gone.xyz", "0"}), 1);
    EXPECT_EQ(StatusLines(qb::kConvErrFile), QStringList{"\"C:\\d\\gone.xyz: the file cannot be found.\""});
    EXPECT_EQ(StatusLines(qb::kConvStatFile), QStringList{"\"xyz terminated\""});
}

TEST_F(CompanionRun, AnUnknownKeywordClearsTheStatusFilesAndWritesNothing)
{
    for (const char* f : {qb::kConvErrFile, qb::kConvNewFile, qb::kConvLibFile, qb::kConvStatFile})
        WriteLines(Status(f), {"\"earlier run\""});
    ASSERT_EQ(Run({"frobnicate"}), 2);
    for (const char* f : {qb::kConvErrFile, qb::kConvNewFile, qb::kConvLibFile, qb::kConvStatFile})
        EXPECT_FALSE(Exists(Status(f))) << f;
}

// A script tells failure from success: a failed job ends with a status other than 0 and its reason
// on standard error, a wrong keyword with the usage line; the status files are the same as ever.
TEST_F(CompanionRun, TheCommandLineTellsAScriptWhatWentWrong)
{
    WriteBytes("C:\\d\\w.xyz", kWater);
    WriteBytes("C:\\d\\damaged.xyz", "3\r\nwater\r\nXx 0 0 0\r\nH 1 0 0\r\nH 0 1 0\r\n");
    struct Case {
        QStringList args;
        int status;
        const char* err;  // the one line on standard error ("" none)
        bool usageOut;    // the usage line on standard output
    };
    const QString usage = QStringLiteral("usage: QelbrixUtils [FileConv <file or pattern> [0|1]");
    const Case cases[] = {
        {{"FileConv", "C:\\d\\w.xyz", "1"}, 0, "", false},
        {{"FileConv", "C:\\d\\damaged.xyz", "1"}, 1, "C:\\d\\damaged.xyz: Line 3: unknown element symbol Xx", false},
        {{"FileConv", "C:\\d\\gone.xyz", "1"}, 1, "C:\\d\\gone.xyz: the file cannot be found.", false},
        {{"FileConv", "C:\\d\\none*.xyz", "1"}, 1, "C:\\d\\none*.xyz: no file matches.", false},
        {{"frobnicate"}, 2, "usage", false},
        {{"--help"}, 0, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        EXPECT_EQ(Run(c.args), c.status);
        const QStringList err = OwnLines(err_);
        if (QLatin1String(c.err) == QLatin1String("usage")) {
            ASSERT_EQ(err.size(), 1);
            EXPECT_TRUE(err[0].startsWith(usage)) << err[0].toStdString();
        } else if (*c.err) {
            EXPECT_EQ(err, QStringList{QString::fromLatin1(c.err)});
        } else {
            EXPECT_TRUE(err.isEmpty()) << err_.toStdString();
        }
        const QStringList out = OwnLines(out_);
        EXPECT_EQ(!out.isEmpty() && out[0].startsWith(usage), c.usageOut) << out_.toStdString();
    }
    // The damaged file's records are those the modeller has always read.
    Run({"FileConv", "C:\\d\\damaged.xyz", "0"});
    EXPECT_EQ(StatusLines(qb::kConvErrFile), QStringList{"\"C:\\d\\damaged.xyz: Line 3: unknown element symbol Xx\""});
    EXPECT_EQ(StatusLines(qb::kConvStatFile), QStringList{"\"xyz terminated\""});
}

// A file given as a host path (outside the program's root) is named on standard error as the
// script gave it, so the script can find it, not in the program's inner "Z:" form.
TEST_F(CompanionRun, AHostPathIsNamedOnStandardErrorAsGiven)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString dir = elsewhere.path();
    {
        QFile f(dir + QStringLiteral("/damaged.xyz"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("3\r\nwater\r\nXx 0 0 0\r\nH 1 0 0\r\nH 0 1 0\r\n");
    }
    const struct {
        QString file;
        QString err;
    } cases[] = {
        {dir + QStringLiteral("/damaged.xyz"), dir + QStringLiteral("/damaged.xyz: Line 3: unknown element symbol Xx")},
        {dir + QStringLiteral("/gone.xyz"), dir + QStringLiteral("/gone.xyz: the file cannot be found.")},
        {dir + QStringLiteral("/none*.xyz"), dir + QStringLiteral("/none*.xyz: no file matches.")},
        {dir + QStringLiteral("/*.pdb"), dir + QStringLiteral("/*.pdb: no file matches.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        EXPECT_EQ(Run({"FileConv", c.file, "1"}), 1);
        EXPECT_EQ(OwnLines(err_), QStringList{c.err});
    }
}

// A blank in the name: the input stays, a copy under the safe name is made, the outputs go to the
// safe stem and the N record names it, so the modeller finds them.
TEST_F(CompanionRun, AnUnsafeNameIsCopiedNeverRenamed)
{
    WriteBytes("C:\\d\\my file.xyz", kWater);
    ASSERT_EQ(Run({"FileConv", "C:\\d\\my", "file.xyz", "1"}), 0);
    EXPECT_EQ(ReadBytes("C:\\d\\my file.xyz"), kWater);
    EXPECT_EQ(ReadBytes("C:\\d\\my_file.xyz"), kWater);
    EXPECT_TRUE(Exists("C:\\d\\my_file.sxs"));
    EXPECT_EQ(StatusLines(qb::kConvNewFile), QStringList{"\"C:\\d\\my_file\""});

    // A different file already holds the safe name: it is left alone, the input is converted.
    WriteBytes("C:\\d\\a b.xyz", kWater);
    WriteBytes("C:\\d\\a_b.xyz", "someone else's");
    ASSERT_EQ(Run({"FileConv", "C:\\d\\a", "b.xyz", "1"}), 0);
    EXPECT_EQ(ReadBytes("C:\\d\\a_b.xyz"), QByteArray("someone else's"));
    EXPECT_EQ(ReadLines("C:\\d\\a_b.sxs").size(), 4);
}

// An output never writes over a structure the user saved under its name: it takes the first free
// name, which the N record names first, and the K record tells both. The same output again finds
// its own file and adds none.
TEST_F(CompanionRun, AnOutputTakesAFreeNameBesideADifferentFile)
{
    const QStringList mine{"1,2,3,\"C\",1", "1,0,0,\"#my own work\",0"};
    WriteBytes("C:\\d\\w.xyz", kWater);
    WriteLines("C:\\d\\w.sxs", mine);
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_EQ(Run({"FileConv", "C:\\d\\w.xyz", "1"}), 0);
        EXPECT_EQ(ReadLines("C:\\d\\w.sxs"), mine);
        EXPECT_EQ(ReadLines("C:\\d\\w-2.sxs"), kWaterRecords);
        EXPECT_FALSE(Exists("C:\\d\\w-3.sxs"));
        EXPECT_EQ(StatusLines(qb::kConvNewFile), QStringList{"\"C:\\d\\w-2\""});
        EXPECT_EQ(StatusLines(qb::kConvKeptFile), QStringList{"\"C:\\d\\w.sxs\",\"C:\\d\\w-2.sxs\""});
    }
    EXPECT_FALSE(Exists("C:\\qelbrix\\deleted\\w.sxs"));

    // A changed input: the conversion's own earlier output is replaced (its copy kept in the
    // deleted folder), the saved structure still kept.
    WriteBytes("C:\\d\\w.xyz", "2\r\nhydrogen chloride\r\nH 0 0 0\r\nCl 0 0 1.2746\r\n");
    ASSERT_EQ(Run({"FileConv", "C:\\d\\w.xyz", "1"}), 0);
    EXPECT_EQ(ReadLines("C:\\d\\w.sxs"), mine);
    EXPECT_EQ(ReadLines("C:\\d\\w-2.sxs").size(), 3);
    EXPECT_EQ(ReadLines("C:\\qelbrix\\deleted\\w-2.sxs"), kWaterRecords);
    EXPECT_FALSE(Exists("C:\\d\\w-3.sxs"));
    EXPECT_EQ(StatusLines(qb::kConvNewFile), QStringList{"\"C:\\d\\w-2\""});

    // Nothing under the name: no N or K record.
    WriteBytes("C:\\d\\v.xyz", kWater);
    ASSERT_EQ(Run({"FileConv", "C:\\d\\v.xyz", "1"}), 0);
    EXPECT_EQ(ReadLines("C:\\d\\v.sxs").size(), 4);
    EXPECT_TRUE(StatusLines(qb::kConvNewFile).isEmpty());
    EXPECT_TRUE(StatusLines(qb::kConvKeptFile).isEmpty());
}

TEST_F(CompanionRun, HostPathsQuotesAndDottedFolders)
{
    const QString dotted = DriveC() + "/run.abc123";
    QDir().mkpath(dotted);
    QFile f(dotted + "/x.xyz");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kWater);
    f.close();
    ASSERT_EQ(Run({"FileConv", dotted + "/x.xyz", "1"}), 0);
    EXPECT_TRUE(QFile::exists(dotted + "/x.sxs"));
    EXPECT_FALSE(QFile::exists(DriveC() + "/run.sxs"));

    WriteBytes("C:\\d\\q.xyz", kWater);
    ASSERT_EQ(Run({"FileConv", "\"C:\\d\\q.xyz\"", "1"}), 0);
    EXPECT_TRUE(Exists("C:\\d\\q.sxs"));
}

// Without its drive file the companion cannot run: a hidden conversion job says so in its error
// record and still ends with its end record.
TEST_F(CompanionRun, AMissingDriveFileEndsTheJobWithItsRecords)
{
    MakeFolder("C:\\qelbrix"); // installed once, the drive file lost since
    WriteBytes("C:\\d\\w.xyz", kWater);
    EXPECT_EQ(Run({"FileConv", "C:\\d\\w.xyz", "0"}), 1);
    EXPECT_FALSE(Exists("C:\\d\\w.sxs"));
    EXPECT_EQ(StatusLines(qb::kConvErrFile), QStringList{"\"" + qb::conv::MissingDriveFileMessage() + "\""});
    EXPECT_EQ(StatusLines(qb::kConvStatFile), QStringList{"\"FileConv terminated\""});
    EXPECT_TRUE(qb::conv::MissingDriveFileMessage().startsWith(
        "The critical file QELBRIXDRIVE.DAT cannot be found in the root Directory C:\\programdata\\qelbrix. If there"));
    EXPECT_TRUE(qb::conv::MissingDriveFileMessage().endsWith(
        "copy this file to C:\\programdata\\qelbrix. I am sorry, but I must terminate."));
    EXPECT_FALSE(qb::conv::MissingDriveFileMessage().contains("http")) << "no download page is known yet";
}

TEST_F(CompanionRun, WithoutTheModellerAJobStillAnswers)
{
    QTemporaryDir emptyBin;
    QProcessEnvironment extra;
    extra.insert("QELBRIX_BIN_DIR", emptyBin.path());
    WriteBytes("C:\\d\\w.xyz", kWater);
    EXPECT_EQ(Run({"FileConv", "C:\\d\\w.xyz", "0"}, true, extra), 1);
    EXPECT_FALSE(Exists("C:\\d\\w.sxs"));
    EXPECT_EQ(StatusLines(qb::kConvErrFile).size(), 1);
    EXPECT_EQ(StatusLines(qb::kConvStatFile), QStringList{"\"FileConv terminated\""});
}

// The deletion keyword removes a structure's own files in the data folders and nothing else.
TEST_F(CompanionRun, DeletionKeywordTakesOnlyTheStructuresOwnFiles)
{
    ASSERT_EQ(Run({"makecorvanex", "checkmake"}), 0); // lays out the tree
    const QStringList gone = {"C:\\qelbrix\\data\\benz.sxs", "C:\\qelbrix\\data\\BENZ_2.sxs",
                              "C:\\qelbrix\\logs\\BENZ-DAT.log", "C:\\qelbrix\\xray\\cif\\benz.cif",
                              "C:\\qelbrix\\graphics\\benz_sxs.JPG"};
    const QStringList kept = {"C:\\qelbrix\\data\\benzene.sxs", "C:\\qelbrix\\benz.sxs",
                              "C:\\qelbrix\\deleted\\benz.sxs", "C:\\qelbrix\\data\\deleted\\benz.sxs",
                              "C:\\qelbrix\\data\\benz.txt", "C:\\qelbrix\\logs\\BENZENE-DAT.log",
                              "C:\\elsewhere\\benz.sxs"};
    for (const QString& f : gone + kept) WriteLines(f, {"0,0,0,\"C\",1"});
    ASSERT_EQ(Run({"qlbdelfile", "C:\\qelbrix\\benz*.*", "/s", "/q", "/f"}), 0);
    for (const QString& f : gone) EXPECT_FALSE(Exists(f)) << f.toStdString();
    for (const QString& f : kept) EXPECT_TRUE(Exists(f)) << f.toStdString();

    // A one-letter base, or one that climbs out, deletes nothing.
    for (const char* arg : {"C:\\qelbrix\\b*.*", "C:\\qelbrix\\..*.*", "5"})
        ASSERT_EQ(Run({"qlbdelfile", arg, "/s", "/q", "/f"}), 0);
    for (const QString& f : kept) EXPECT_TRUE(Exists(f)) << f.toStdString();
}

} // namespace
