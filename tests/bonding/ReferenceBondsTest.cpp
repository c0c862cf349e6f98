// The installed atom data file against the reference bonds: every bond of the table, given the
// radii and types of the file, gets through the real windows the order a chemist gives it.
#include "BondingFixture.h"

#include "analysis/BondWindows.h"
#include "model/AtomData.h"
#include "model/Globals.h"
#include "model/SettingsState.h"
#include "harness/QelbrixFixture.h"
#include "harness/ReferenceBonds.h"

#include <QFile>

using namespace bondtest;

namespace {

class ReferenceBonds : public BondingFixtureT<QelbrixFixture> {
protected:
    void SetUp() override
    {
        BondingFixtureT<QelbrixFixture>::SetUp();
        QFile f(QStringLiteral(QELBRIX_SOURCE_DIR "/resources/install/qlbdata.dat"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        WriteBytes(QStringLiteral("C:\\qelbrix\\qlbdata.dat"), f.readAll());
        ASSERT_EQ(qb::ReadAtomDataFile(QStringLiteral("C:\\qelbrix\\qlbdata.dat")), QString());
        qb::BondTol = 0;
        qb::WeakBondOrder = 0;
        qb::SetDerivedConstants();
        qb::DelocDetect = qb::DelocMode::Nay;
    }
    // Type and radius of the first file entry with the symbol, as the parameter pass gives them.
    int PutElement(const char* sym, double x)
    {
        const int a = Put(sym, x, 0, 0);
        for (int k = 1; k <= static_cast<int>(qb::ElemData(0, 0)); ++k) {
            if (qb::ElemSym(k) == QString::fromLatin1(sym)) {
                qb::AtomType(a) = static_cast<int>(qb::ElemData(4, k));
                qb::AtomRad(0, a) = qb::AtomRad(1, a) = qb::ElemData(1, k);
                qb::AtomRad(2, a) = 1.0;
                break;
            }
        }
        qb::PiStatus(a) = 1;
        return a;
    }
};

TEST_F(ReferenceBonds, DerivedLengthConstants)
{
    EXPECT_NEAR(qb::BondLenFac(2), 0.8688000, 5e-8);
    EXPECT_NEAR(qb::CCRefLen(6), 1.7633517, 5e-8);
    EXPECT_DOUBLE_EQ(qb::WeakBondOrder, 0.214306);
}

TEST_F(ReferenceBonds, EveryReferenceBondGetsItsOrder)
{
    for (const auto& rb : qb::testdata::kReferenceBonds) {
        qb::NumAtoms = qb::LastAtomA = 0;
        const int a = PutElement(rb.symbolA, 0.0);
        const int c = PutElement(rb.symbolB, rb.length);
        ASSERT_GT(qb::AtomType(a), 0) << rb.symbolA;
        ASSERT_GT(qb::AtomType(c), 0) << rb.symbolB;
        const int order = qb::BondOrderOf(a, c);
        if (rb.order == 0)
            EXPECT_TRUE(order == 1 || order == 2) << rb.what << ": " << order;
        else
            EXPECT_EQ(order, rb.order) << rb.what;
    }
}

TEST_F(ReferenceBonds, MarkedSymbolsHaveRows)
{
    // The analysis appends "*" or the planar mark; every symbol it can make must have an entry,
    // or the marked atom would lose its type and radius.
    for (const char* s : {"C\xb0", "S*", "P*", "Se*", "Ge*", "As*", "Sb*", "Cl*", "Br*", "I*"}) {
        bool found = false;
        for (int k = 1; k <= static_cast<int>(qb::ElemData(0, 0)) && !found; ++k)
            found = qb::ElemSym(k) == QString::fromLatin1(s);
        EXPECT_TRUE(found) << s;
    }
}

} // namespace
