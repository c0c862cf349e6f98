// The MM2 family read headless: input decks of the four kinds, with the atom type table as the
// program installs it, and what happens when the table is missing or damaged.
#include "companion/ConverterTest.h"
#include "companion/convert/TableReader.h"

#include "app/Installation.h"
#include "platform/Paths.h"

using namespace qb::conv;

namespace {

class Mm2ReaderTest : public ConverterTest, public ::testing::WithParamInterface<ConvertCase> {
protected:
    void SetUp() override
    {
        ConverterTest::SetUp();
        WriteBytes(MmAtomTypeFile(), qb::InstallationFile(QStringLiteral("mmatoms.dat")));
    }
};

TEST_P(Mm2ReaderTest, WritesTheStructureRecords)
{
    ExpectConversion(GetParam().ext, "MM2", GetParam().text, GetParam().records);
}

const QByteArray kHeader = "ETHANE TEST DECK\r\n    8    1    0    0    0\r\n    1    2\r\n";

INSTANTIATE_TEST_SUITE_P(
    Decks, Mm2ReaderTest,
    ::testing::Values(
        ConvertCase{"mm2", "mm2", kHeader + "   1.25000  -1.25000   0.12500    1    0\r\n",
                {"1.25,-1.25,.125,\"C\",1", "0,0,0,\"#m\",2"}},
        // Two atoms a line; atoms at the origin and on whole numbers; types outside the table get
        // its last entry; a lone pair is no atom.
        ConvertCase{"mmxTwoAtomsALine", "mmx",
                kHeader + "   0.00000   0.00000   0.00000    1   2.00000   0.50000  -1.00000    5\r\n"
                          "   1.50000   0.00000   0.00000    0   3.00000   0.00000   0.00000   60\r\n"
                          "   0.00000   0.00000   0.70000   20\r\n",
                {"0,0,0,\"C\",1", "2,.5,-1,\"H\",1", "1.5,0,0,\"X\",1", "3,0,0,\"X\",1", "0,0,0,\"#m\",5"}},
        ConvertCase{"mm3Labels", "mm3", kHeader + " 0.00000 0.00000 0.00000 C1\r\n 1.77000 0.00000 0.00000 CL2\r\n",
                {"0,0,0,\"C\",1", "1.77,0,0,\"Cl\",1", "0,0,0,\"#m\",3"}},
        ConvertCase{"mm4Labels", "mm4", kHeader + " 0.00000 0.00000 0.00000 N1\r\n", {"0,0,0,\"N\",1", "0,0,0,\"#m\",2"}},
        ConvertCase{"truncatedAtom", "mm2", kHeader + "   1.25000  -1.25000\r\n", {}},
        ConvertCase{"typeNotANumber", "mm2", kHeader + "   1.25000  -1.25000   0.12500    C\r\n", {}},
        ConvertCase{"noCoordinates", "mm2", kHeader + "    1    2    3\r\n", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConverterTest, TheAtomTypeTableMustServe)
{
    const QByteArray deck = kHeader + "   1.25000  -1.25000   0.12500   60    0\r\n";
    // A table of its own size: a type it holds is translated, past 59 too.
    QByteArray table = "60\r\n";
    for (int t = 1; t <= 60; ++t) table += QByteArray::number(t) + (t == 60 ? ",\"Fe\"\r\n" : ",\"C\"\r\n");
    WriteBytes(MmAtomTypeFile(), table);
    ExpectConversion("mm2", "MM2", deck, {"1.25,-1.25,.125,\"Fe\",1", "0,0,0,\"#m\",2"});
    // A table that lists a type beyond its size, or is short of the fallback entry, or is missing.
    for (const QByteArray& bad : {QByteArray("2\r\n1,\"C\"\r\n5,\"H\"\r\n"), QByteArray("3\r\n1,\"C\"\r\n2,\"H\"\r\n3,\"O\"\r\n"),
                                  QByteArray()}) {
        if (Exists("C:\\d\\m.sxs")) plat::Kill(QStringLiteral("C:\\d\\m.sxs")); // the earlier conversion's
        if (bad.isEmpty()) plat::Kill(MmAtomTypeFile());
        else WriteBytes(MmAtomTypeFile(), bad);
        const ConvertResult r = ExpectConversion("mm2", "MM2", deck, {});
        EXPECT_TRUE(r.error.contains("mmatoms.dat")) << r.error.toStdString();
    }
    // Labelled decks need no table.
    ExpectConversion("mm3", "MM2", kHeader + " 0.00000 0.00000 0.00000 O1\r\n", {"0,0,0,\"O\",1", "0,0,0,\"#m\",2"});
}

} // namespace
