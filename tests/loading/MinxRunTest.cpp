// The batch minimisation run from outside, as the companion's batch tool starts it: the built
// modeller with a structure file and "minx a s LOG" on its command line, a fixed seed and no
// waits. It minimises without a window, appends one record to the log and ends by itself.
#include "harness/ProgramRuns.h"
#include "harness/Geometry.h"
#include "loading/FileAtoms.h"
#include "loading/LoadingWorld.h"

#include "app/ErrorReport.h"
#include "model/Globals.h"

#include <QDir>
#include <QFile>
#include <QVector3D>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

const char* const kEthane =
    "0,0,0,\"C\",1\r\n1.532,0,0,\"C\",1\r\n-0.363,-1.028,0,\"H\",1\r\n-0.363,0.514,0.89,\"H\",1\r\n"
    "-0.363,0.514,-0.89,\"H\",1\r\n1.895,1.028,0,\"H\",1\r\n1.895,-0.514,0.89,\"H\",1\r\n"
    "1.895,-0.514,-0.89,\"H\",1\r\n1,0,0,\"#ethane\",0\r\n";

// Runs the modeller to its end; returns its exit status (-1 when it hung).
int RunMinx(const QString& root, const QString& file, const QString& log, const QString& binDir = QString(),
            QByteArray* errors = nullptr, QByteArray* output = nullptr, const char* waitScale = "0",
            const char* seed = "7", const char* threads = nullptr)
{
    QProcess corvane;
    QProcessEnvironment env = harness::RunEnvironment(root, seed);
    env.insert("QELBRIX_WAIT_SCALE", waitScale);
    if (threads != nullptr)
        env.insert("QELBRIX_THREADS", threads);
    if (!binDir.isEmpty())
        env.insert("QELBRIX_BIN_DIR", binDir);
    corvane.setProcessEnvironment(env);
    corvane.start(QStringLiteral(QELBRIX_CORVANE_BIN), {file, "minx", "a", "s", log});
    if (!harness::WaitForEnd(corvane)) return -1;
    if (errors)
        *errors = corvane.readAllStandardError();
    if (output)
        *output = corvane.readAllStandardOutput();
    return corvane.exitCode();
}

// A program root and an ethane structure file (or the text given, under the name given) in its own
// folder, both in the temporary folder; returns the file ("" when it could not be written).
QString EthaneBesideARoot(const QTemporaryDir& tmp, QString& root, const QByteArray& text = kEthane,
                          const QString& name = QStringLiteral("ethane.sxs"))
{
    root = tmp.path() + "/root";
    const QString mols = tmp.path() + "/mols";
    QDir().mkpath(root);
    QDir().mkpath(mols);
    const QString file = mols + "/" + name;
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly)) return QString();
    f.write(text);
    return file;
}

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The figures pinned below are the program's own; what ties them to the chemistry is that the
// start energy is the energy a calculation in the modeller gives the file as drawn, the final
// energy the one it gives the structure the run saved, and the change their difference.
class MinxFigures : public loadtest::LoadingWorld {
protected:
    // Energy > Calculate on the structure file's text, loaded afresh.
    static double CalculatedEnergy(const QByteArray& text)
    {
        const QString file = QStringLiteral("C:\\work\\ethane.sxs");
        if (qb::NumAtoms > 0)
            qb::ClearMem(QStringLiteral("ReNew"));
        WriteBytes(file, text);
        LoadByMenu(file);
        RunMenu("mnuEngyMsr");
        return qb::MolEnergy(1, 1);
    }
};

// With one seed the record is the same on every run, all but the seconds; the structure, whose
// energy fell, is saved over the file, and nothing else of the run's stays beside it.
TEST_F(MinxFigures, AFixedSeedEthaneRunAppendsItsPinnedRecord)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QString root;
    const QString file = EthaneBesideARoot(tmp, root);
    ASSERT_FALSE(file.isEmpty());
    ASSERT_EQ(RunMinx(root, file, "alkanes"), 0);
    const QList<QByteArray> lines = Read(root + "/c/qelbrix/alkanes.log").split('\n');
    ASSERT_GE(lines.size(), 1);
    const QByteArray record = lines[0].trimmed();
    const QByteArray path = ("z:" + QString(file).replace('/', '\\')).toLower().toLatin1();
    ASSERT_TRUE(record.startsWith('"' + path + "\",")) << record.toStdString();
    const QList<QByteArray> fields = record.mid(path.size() + 3).split(',');
    ASSERT_EQ(fields.size(), 7) << record.toStdString();
    EXPECT_EQ(fields[0], ".5426");
    EXPECT_EQ(fields[1], ".3232");
    EXPECT_EQ(fields[2], "-.21933");
    EXPECT_EQ(fields[3], "\" - \"");
    // Ethane's H-C-C-H entry makes the rounds dihedral rounds: 40 cycles where plain rounds took 37.
    EXPECT_EQ(fields[4], "\" 40 Cycles\"");
    EXPECT_EQ(fields[6], "\"C2 H6 \"");
    EXPECT_NE(Read(file), QByteArray(kEthane));
    // The saved structure stores its energy, the record's final one, in its last line.
    const QList<QByteArray> saved = Read(file).trimmed().split('\n');
    EXPECT_EQ(saved.last().trimmed().split(',').last(), fields[1]);
    EXPECT_EQ(Read(root + "/c/qelbrix/QlbxMinLog.dat").trimmed(), QByteArray("c:\\qelbrix\\alkanes.log"));
    // The molecule's folder holds only the structure and its picture: the check that proved the
    // folder leaves no file of the program's behind.
    EXPECT_EQ(QDir(tmp.path() + "/mols").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              QStringList({"ethane.sxs", "ethane_sxs.jpg"}));
    const double start = CalculatedEnergy(kEthane);
    const double final = CalculatedEnergy(Read(file));
    EXPECT_NEAR(fields[0].toDouble(), start, 0.5e-4) << record.toStdString();
    EXPECT_NEAR(fields[1].toDouble(), final, 0.5e-4) << record.toStdString();
    EXPECT_NEAR(fields[2].toDouble(), final - start, 1e-4) << record.toStdString();
}

// Whoever starts the run from a shell reads its outcome on the standard output: one line with the
// file, the start and final energies, the cycles and the log's full path. Nobody watches the run,
// so the pauses that pace the picture for the eye are skipped: with every pause stretched ten
// times (the 50 ms after each of the 40 cycles would be 20 s) the run has the same outcome, and
// its record's seconds follow the work alone.
TEST(MinxRun, TheRunSaysItsOutcomeOnOneLineAndIsNotPacedForTheEye)
{
    for (const char* waitScale : {"0", "10"}) {
        QTemporaryDir tmp;
        ASSERT_TRUE(tmp.isValid());
        QString root;
        const QString file = EthaneBesideARoot(tmp, root);
        ASSERT_FALSE(file.isEmpty());
        QByteArray output;
        ASSERT_EQ(RunMinx(root, file, "alkanes", QString(), nullptr, &output, waitScale), 0)
            << "wait scale " << waitScale << ": the run hung on its pauses";
        const QList<QByteArray> lines = output.trimmed().split('\n');
        ASSERT_EQ(lines.size(), 1) << output.toStdString();
        const QString line = QString::fromLocal8Bit(lines[0]);
        EXPECT_EQ(line, file + ": start energy 0.5426, final energy 0.3232, 40 cycles, log " + root + "/c/qelbrix/alkanes.log");
        const QList<QByteArray> fields = Read(root + "/c/qelbrix/alkanes.log").split('\n')[0].trimmed().split(',');
        ASSERT_EQ(fields.size(), 8) << waitScale;
        EXPECT_LT(fields[6].toDouble(), 10) << "wait scale " << waitScale << ": the run was paced";
    }
}

// Energies of 1 and above stand one blank after their words on the outcome line, as the smaller
// ones do, so the line splits on blanks the same way for every run.
TEST(MinxRun, TheOutcomeLineGivesEveryEnergyOneBlank)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QString root;
    // The C-C bond drawn long: the start energy lies well above 1.
    const QString file = EthaneBesideARoot(tmp, root, QByteArray(kEthane).replace("1.532,", "1.62,").replace("1.895,", "1.983,"));
    ASSERT_FALSE(file.isEmpty());
    QByteArray output;
    ASSERT_EQ(RunMinx(root, file, "alkanes", QString(), nullptr, &output), 0);
    const QString line = QString::fromLocal8Bit(output.trimmed());
    const QRegularExpressionMatch m =
        QRegularExpression(": start energy (\\d[\\d.]*), final energy (\\d[\\d.]*), \\d+ cycles, log ").match(line);
    ASSERT_TRUE(m.hasMatch()) << line.toStdString();
    EXPECT_GT(m.captured(1).toDouble(), 1.0) << line.toStdString();
    EXPECT_LT(m.captured(2).toDouble(), m.captured(1).toDouble()) << line.toStdString();
}

// A modeller copied away from its companion finds no companion to start: the run must still end
// by itself, with its record, and say what is missing instead of waiting for an answer.
TEST(MinxRun, WithoutTheCompanionTheRunEndsAndSaysSo)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString root = tmp.path() + "/root", mols = tmp.path() + "/mols", bin = tmp.path() + "/bin";
    for (const QString& d : {root, mols, bin})
        QDir().mkpath(d);
    // The modeller's folder holds the modeller alone.
    ASSERT_TRUE(QFile::link(QStringLiteral(QELBRIX_CORVANE_BIN), bin + "/corvane"));
    const QString file = mols + "/ethane.sxs";
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kEthane);
    }
    QByteArray errors;
    ASSERT_EQ(RunMinx(root, file, "alkanes", bin, &errors), 0) << errors.toStdString();
    const QByteArray record = Read(root + "/c/qelbrix/alkanes.log").split('\n').value(0).trimmed();
    EXPECT_TRUE(record.contains("\" 40 Cycles\"")) << record.toStdString();
    EXPECT_TRUE(errors.contains("QelbrixUtils.Exe, a critically important file, is missing")) << errors.toStdString();
}

// The batch tool starts the modeller again and again in one root: from the second start on the
// program tree, the settings, the backups and the logs of the runs before are there. Each start
// must end by itself with its record, whatever the structure's form: the modeller's own file, or
// an XYZ file that the companion converts first (no one is there to confirm the converted file's
// name). Only the record's first field is the file the run loaded.
struct TwiceCase {
    const char* name;
    const char* file;     // as the batch tool names it
    const char* fixture;  // tests/loading/sandwich/<fixture>, or the ethane text when empty
    const char* loaded;   // the file the record names
    const char* formula;
};

class MinxTwice : public ::testing::TestWithParam<TwiceCase> {};

TEST_P(MinxTwice, EveryStartInOneRootEndsWithItsRecord)
{
    const TwiceCase& c = GetParam();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString root = tmp.path() + "/root", mols = tmp.path() + "/mols";
    QDir().mkpath(root);
    QDir().mkpath(mols);
    const QString file = mols + "/" + c.file;
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(*c.fixture ? loadtest::FixtureText("sandwich", c.fixture) : QByteArray(kEthane));
    }
    const QByteArray loaded = ("z:" + QString(mols + "/" + c.loaded).replace('/', '\\')).toLower().toLatin1();
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        QByteArray errors;
        ASSERT_EQ(RunMinx(root, file, "batch", QString(), &errors), 0) << errors.toStdString();
        const QList<QByteArray> records = Read(root + "/c/qelbrix/batch.log").trimmed().split('\n');
        ASSERT_EQ(records.size(), start);
        const QByteArray record = records.back().trimmed();
        EXPECT_TRUE(record.startsWith('"' + loaded + "\",")) << record.toStdString();
        EXPECT_TRUE(record.endsWith(QByteArray(",\"") + c.formula + "\"")) << record.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Starts, MinxTwice,
    ::testing::Values(TwiceCase{"ownFile", "ethane.sxs", "", "ethane.sxs", "C2 H6 "},
                      TwiceCase{"convertedXyz", "ferrocene.xyz", "ferrocene.xyz", "ferrocene.sxs", "C10 H10 Fe1 "}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that is not there: the run ends by itself, writes no record, and says why.
TEST(MinxRun, AMissingFileEndsTheRunWithItsMessage)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString root = tmp.path() + "/root";
    QDir().mkpath(root);
    QByteArray errors;
    ASSERT_EQ(RunMinx(root, tmp.path() + "/nowhere.sxs", "batch", QString(), &errors), 0);
    EXPECT_TRUE(errors.contains("Corvane - Information: Datafile ")) << errors.toStdString();
    EXPECT_TRUE(errors.contains("nowhere.sxs is missing")) << errors.toStdString();
    EXPECT_FALSE(QFile::exists(root + "/c/qelbrix/batch.log"));
}

// A straight polyethylene chain of `carbons` CH2 units with two end hydrogens, as structure text.
QByteArray ChainText(int carbons)
{
    const double dx = 1.2574, dy = 0.8892, hy = 0.6287, hz = 0.8900;
    QByteArray text;
    auto atom = [&text](double x, double y, double z, const char* e) {
        text += QByteArray::number(x, 'f', 4) + ',' + QByteArray::number(y, 'f', 4) + ',' +
                QByteArray::number(z, 'f', 4) + ",\"" + e + "\",1\r\n";
    };
    for (int i = 0; i < carbons; ++i) {
        const double y = i % 2 ? dy : 0.0, s = i % 2 ? 1.0 : -1.0;
        atom(i * dx, y, 0, "C");
        atom(i * dx, y + s * hy, hz, "H");
        atom(i * dx, y + s * hy, -hz, "H");
    }
    atom(-0.36, -1.03, 0, "H");
    const int last = carbons - 1;
    atom(last * dx + 0.36, last % 2 ? dy + 1.03 : -1.03, 0, "H");
    return text + "1,0,0,\"#chain\",0\r\n";
}

// The rows of the evaluation sweeps are scored on as many workers as QELBRIX_THREADS asks for,
// then taken in row order: the saved structure and the record (all but its seconds) are the same
// bits on one worker, two or eight, and they are the single-threaded run's of before the workers
// came (pinned).
TEST(MinxRun, EveryWorkerCountSavesTheSameStructureAndRecord)
{
    QByteArray first, firstRecord;
    for (const char* threads : {"1", "2", "8"}) {
        SCOPED_TRACE(threads);
        QTemporaryDir tmp;
        ASSERT_TRUE(tmp.isValid());
        QString root;
        const QString file = EthaneBesideARoot(tmp, root, ChainText(16), QStringLiteral("chain.sxs"));
        ASSERT_FALSE(file.isEmpty());
        QByteArray errors;
        ASSERT_EQ(RunMinx(root, file, "workers", QString(), &errors, nullptr, "0", "7", threads), 0)
            << errors.toStdString();
        QList<QByteArray> fields = Read(root + "/c/qelbrix/workers.log").trimmed().split(',');
        ASSERT_EQ(fields.size(), 8);
        // The file's own place and the seconds differ from run to run.
        fields.removeAt(6);
        fields.removeAt(0);
        const QByteArray record = fields.join(',');
        const QByteArray saved = Read(file);
        if (first.isEmpty()) {
            EXPECT_EQ(record, QByteArray("932.2591,531.8357,-400.4234,\" - \",\" 381 Cycles\",\"C16 H34 \""));
            first = saved;
            firstRecord = record;
            continue;
        }
        EXPECT_EQ(record, firstRecord);
        EXPECT_EQ(saved, first);
    }
}

// A structure the batch run cannot minimise keeps its record's form (" 0 Cycles Aborted"), and the
// error stream says which file was refused and why.
TEST(MinxRun, ARefusedStructureIsNamedWithItsReason)
{
    const struct {
        const char* name;  // the file is <name>mol.<ext>
        const char* ext;
        QByteArray text;
        const char* reason;
    } cases[] = {
        // Ethane with its C-C bond drawn at 1.75 A: a partial bond between atoms 1 and 2.
        {"partial", "sxs",
         "0,0,0,\"C\",1\r\n1.75,0,0,\"C\",1\r\n-0.363,-1.028,0,\"H\",1\r\n-0.363,0.514,0.89,\"H\",1\r\n"
         "-0.363,0.514,-0.89,\"H\",1\r\n2.113,1.028,0,\"H\",1\r\n2.113,-0.514,0.89,\"H\",1\r\n"
         "2.113,-0.514,-0.89,\"H\",1\r\n1,0,0,\"#partial\",0\r\n",
         "was not minimised: partial bonds at atoms 1,2"},
        // Methane short of a hydrogen.
        {"short", "sxs",
         "0,0,0,\"C\",1\r\n-0.363,-1.028,0,\"H\",1\r\n-0.363,0.514,0.89,\"H\",1\r\n"
         "-0.363,0.514,-0.89,\"H\",1\r\n1,0,0,\"#short\",0\r\n",
         "was not minimised: the valencies of some of its atoms are incomplete (not elaborated)"},
        // Crystal data (kept as measured, never repaired) with ethane's C-C at 1.2 A, a triple
        // bond between two carbons of four partners each: a fatal data alert. Every alert also
        // marks the structure not elaborated, which is not why it is refused.
        {"fatal", "xxs",
         "0,0,0,\"C\",1\r\n1.2,0,0,\"C\",1\r\n-0.363,-1.028,0,\"H\",1\r\n-0.363,0.514,0.89,\"H\",1\r\n"
         "-0.363,0.514,-0.89,\"H\",1\r\n1.563,1.028,0,\"H\",1\r\n1.563,-0.514,0.89,\"H\",1\r\n"
         "1.563,-0.514,-0.89,\"H\",1\r\n1,0,0,\"#fatal\",0\r\n",
         "was not minimised: DATA ALERT ** ** short bond C-1 - C-2"},
        // C683H1368: 2,051 atoms, more than the energy tables hold.
        {"large", "sxs", ChainText(683), "was not minimised: too many atoms (more than 2048)"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        QTemporaryDir tmp;
        ASSERT_TRUE(tmp.isValid());
        const QString root = tmp.path() + "/root", mols = tmp.path() + "/mols";
        QDir().mkpath(root);
        QDir().mkpath(mols);
        const QString file = mols + "/" + k.name + "mol." + k.ext;
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(k.text);
        }
        QByteArray errors;
        ASSERT_EQ(RunMinx(root, file, "refused", QString(), &errors), 0);
        const QByteArray record = Read(root + "/c/qelbrix/refused.log").split('\n').value(0).trimmed();
        EXPECT_TRUE(record.contains("\" 0 Cycles Aborted\"")) << record.toStdString();
        const QByteArray named = QByteArray(k.name) + "mol." + k.ext + " was not minimised: ";
        EXPECT_EQ(errors.count(named), 1) << errors.toStdString();
        EXPECT_TRUE(errors.contains(QByteArray(k.name) + "mol." + k.ext + " " + k.reason)) << errors.toStdString();
    }
}

// One atom of a structure file.
struct SavedAtom {
    double x, y, z;
    QByteArray sym;
};

// The atom records of a structure file and the energy its trailer stores.
std::vector<SavedAtom> SavedAtoms(const QByteArray& text, double* energy = nullptr)
{
    std::vector<SavedAtom> atoms;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> f = line.trimmed().split(',');
        if (f.size() < 5) continue;
        const QByteArray sym = f[3].mid(1, f[3].size() - 2);
        if (sym.startsWith('#')) {
            if (energy) *energy = f[4].toDouble();
            break;
        }
        atoms.push_back({f[0].toDouble(), f[1].toDouble(), f[2].toDouble(), sym});
    }
    return atoms;
}

using geom::Dist;

// An all-trans hexane: six carbons in a zigzag in the xy plane, C-C 1.533 A and C-C-C 111
// degrees, with its fourteen hydrogens tetrahedral at 1.09 A; the first carbon at x = shift.
std::vector<SavedAtom> Hexane(double shift)
{
    const double cc = 1.533, half = 111.0 / 2 * M_PI / 180, ch = 1.09;
    std::vector<QVector3D> c;
    for (int i = 0; i < 6; ++i)
        c.emplace_back(float(shift + i * cc * std::sin(half)), float(i % 2 ? cc * std::cos(half) : 0.0), 0.0f);
    std::vector<SavedAtom> atoms;
    for (const QVector3D& p : c) atoms.push_back({p.x(), p.y(), p.z(), "C"});
    const QVector3D up(0, 0, 1);
    for (int i = 0; i < 6; ++i) {
        std::vector<QVector3D> hs;
        if (i > 0 && i < 5) {
            // Both hydrogens of a CH2 in the plane through the bisector, perpendicular to the chain.
            const QVector3D b = -((c[i - 1] - c[i]).normalized() + (c[i + 1] - c[i]).normalized()).normalized();
            const double t = 109.47 / 2 * M_PI / 180;
            for (int s : {1, -1}) hs.push_back(b * float(std::cos(t)) + up * float(s * std::sin(t)));
        } else {
            // The methyl hydrogens staggered, the first anti to the carbon two along.
            const int n = i == 0 ? 1 : 4, far = i == 0 ? 2 : 3;
            const QVector3D u = (c[n] - c[i]).normalized();
            QVector3D w = c[far] - c[n];
            w = (w - u * QVector3D::dotProduct(w, u)).normalized();
            const QVector3D p = -w, q = QVector3D::crossProduct(u, p);
            for (int k = 0; k < 3; ++k) {
                const double phi = k * 120 * M_PI / 180;
                hs.push_back(u * float(-1.0 / 3) + (p * float(std::cos(phi)) + q * float(std::sin(phi))) * float(std::sqrt(8.0 / 9)));
            }
        }
        for (const QVector3D& d : hs) {
            const QVector3D h = c[i] + d * float(ch);
            atoms.push_back({h.x(), h.y(), h.z(), "H"});
        }
    }
    return atoms;
}

// Two hexanes in one structure file as the modeller writes a pair: every atom marked with the
// first atom of B, B shifted along x.
QByteArray HexanePair(double shift)
{
    std::vector<SavedAtom> atoms = Hexane(0);
    const std::vector<SavedAtom> b = Hexane(shift);
    atoms.insert(atoms.end(), b.begin(), b.end());
    QByteArray text;
    for (const SavedAtom& a : atoms)
        text += QByteArray::number(a.x, 'f', 4) + ',' + QByteArray::number(a.y, 'f', 4) + ',' +
                QByteArray::number(a.z, 'f', 4) + ",\"" + a.sym + "\",21\r\n";
    return text + "1,0,0,\"#hexanes\",0\r\n";
}

// Two molecules minimised together are minimised as one pair from the first round to the last:
// every bond of A and of B keeps its length (within 0.1 A), the energy falls, and the record's
// final energy is the pair's, the one its saved file stores, never one molecule's. With B close to
// A (10 A along x) the rounds after the first pass swept A's rows alone while the whole pair was
// turned at random, which drove B into A; 25 A apart the record gave A's energy alone.
struct PairCase {
    double shift;
    const char* seed;
};

class MinxPair : public ::testing::TestWithParam<PairCase> {};

TEST_P(MinxPair, BothMoleculesComeOutWholeAndTheRecordHasThePairsEnergy)
{
    const PairCase& c = GetParam();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString root = tmp.path() + "/root", mols = tmp.path() + "/mols";
    QDir().mkpath(root);
    QDir().mkpath(mols);
    const QString file = mols + "/hexa_+_hexb.sxs";
    const QByteArray drawn = HexanePair(c.shift);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(drawn);
    }
    QByteArray errors;
    ASSERT_EQ(RunMinx(root, file, "pairs", QString(), &errors, nullptr, "0", c.seed), 0) << errors.toStdString();
    const QList<QByteArray> fields = Read(root + "/c/qelbrix/pairs.log").trimmed().split(',');
    ASSERT_EQ(fields.size(), 8);
    const double start = fields[1].toDouble(), final = fields[2].toDouble();
    EXPECT_LT(final, start);

    double saved = 0;
    const std::vector<SavedAtom> before = SavedAtoms(drawn), after = SavedAtoms(Read(file), &saved);
    ASSERT_EQ(after.size(), before.size());
    int bonds = 0;
    for (std::size_t i = 0; i < before.size(); ++i)
        for (std::size_t j = i + 1; j < before.size(); ++j) {
            const bool carbons = before[i].sym == "C" && before[j].sym == "C";
            if (before[i].sym == "H" && before[j].sym == "H") continue;
            if (Dist(before[i], before[j]) > (carbons ? 1.7 : 1.2)) continue;
            ++bonds;
            EXPECT_NEAR(Dist(after[i], after[j]), Dist(before[i], before[j]), 0.1) << "atoms " << i + 1 << "-" << j + 1;
        }
    EXPECT_EQ(bonds, 2 * 19);
    // The pair's stored energy is A's plus B's. Far apart the molecules do not interact, and the
    // record's final energy is that sum; close together the record adds what they feel of each
    // other, which is far less than either molecule's own energy.
    const double a = [&] { double e = 0; SavedAtoms(Read(mols + "/hexa.sxs"), &e); return e; }();
    const double b = [&] { double e = 0; SavedAtoms(Read(mols + "/hexb.sxs"), &e); return e; }();
    EXPECT_NEAR(saved, a + b, 2e-4);
    if (c.shift >= 25)
        EXPECT_NEAR(final, saved, 2e-4);
    else
        EXPECT_NEAR(final, saved, std::min(a, b) / 2);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MinxPair,
                         ::testing::Values(PairCase{10, "1"}, PairCase{10, "2"}, PairCase{10, "3"},
                                           PairCase{10, "4"}, PairCase{25, "1"}, PairCase{25, "2"},
                                           PairCase{25, "3"}),
                         [](const auto& info) {
                             return "apart" + std::to_string(int(info.param.shift)) + "seed" + info.param.seed;
                         });

} // namespace
