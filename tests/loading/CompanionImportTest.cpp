// Foreign files loaded as a chemist does it, through the real companion program: Structure > Load
// (and the command line) hand an .xyz file to QelbrixUtils exactly as the modeller starts it (its
// internal path form, a hidden start, its default mode), and the converted molecule is drawn and
// analysed.
#include "loading/LoadingWorld.h"

#include "app/LoadStructure.h"
#include "app/QbForm1.h"
#include "model/ConversionFiles.h"
#include "model/Globals.h"
#include "platform/Process.h"

using namespace loadtest;

namespace {

class CompanionImportTest : public LoadingWorld {
protected:
    QString Symbols() const
    {
        QString s;
        for (int i = 1; i <= qb::NumAtoms; ++i) s += (i > 1 ? " " : "") + qb::AtomSym(i);
        return s;
    }
};

struct XyzCase {
    const char* name;
    const char* file;      // below C:\work
    QByteArray text;
    int atoms;
    const char* symbols;   // as the atom table holds them after the analysis
    const char* formula;
};

class XyzLoadTest : public CompanionImportTest, public ::testing::WithParamInterface<XyzCase> {};

TEST_P(XyzLoadTest, LoadsTheConvertedMolecule)
{
    const XyzCase& c = GetParam();
    const QString file = QStringLiteral("C:\\work\\") + QString::fromLatin1(c.file);
    WriteBytes(file, c.text);
    LoadByMenu(file);
    ASSERT_EQ(qb::NumAtoms, c.atoms) << Label1().toStdString();
    EXPECT_EQ(qb::NumMols, 1);
    EXPECT_EQ(qb::FormulaA.trimmed(), QString::fromLatin1(c.formula));
    EXPECT_TRUE(qb::MolFile(1).toLower().endsWith(".sxs")) << qb::MolFile(1).toStdString();
    EXPECT_EQ(ReadBytes(file), c.text); // the user's file as it was
}

const QByteArray kWater = "3\r\nwater\r\nO 0.000000 0.000000 0.117300\r\nH 0.000000 0.757200 -0.469200\r\n"
                          "H 0.000000 -0.757200 -0.469200\r\n";

INSTANTIATE_TEST_SUITE_P(
    Xyz, XyzLoadTest,
    ::testing::Values(XyzCase{"water", "water.xyz", kWater, 3, "O H H", "O1 H2"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
