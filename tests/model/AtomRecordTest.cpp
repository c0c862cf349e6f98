// The atom record: every per-atom table of the model state is either carried by the record or named
// as left beside it, and the copy, the swap and the round trip carry every field the record names.
#include "model/AtomRecord.h"
#include "model/Globals.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <functional>
#include <map>
#include <set>

namespace qb {
namespace {

// The member names declared between the per-atom tables' opening and closing comments of the
// model state's header.
QStringList PerAtomTablesDeclared()
{
    // The path is built from a compile-time source directory, so the header itself is read, not
    // the compiled tables. A file that cannot be opened gives an empty list, which the caller's
    // size check turns into a failure.
    QFile f(QStringLiteral(QELBRIX_SOURCE_DIR "/model/Structure.h"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(f.readAll());
    // Both marker comments are searched for word for word: rewording either one in the header
    // empties the list. A missing end marker gives -1, which is below `from` and is caught by the
    // same test.
    const qsizetype from = text.indexOf(QStringLiteral("// The per-atom tables, indexed by atom number"));
    const qsizetype to = text.indexOf(QStringLiteral("// (end of the per-atom tables)"));
    if (from < 0 || to < from) return {};
    QStringList names;
    // Matches a line that starts with VbArray, an optional digit and an element type without a ">"
    // in it. The capture runs to the semicolon, so "VbArray<double> A, B;" yields "A, B", split
    // below into two names.
    const QRegularExpression decl(QStringLiteral(R"(^\s*VbArray\d?<[^>]+>\s+([^;]+);)"),
                                  QRegularExpression::MultilineOption);
    for (auto it = decl.globalMatch(text.mid(from, to - from)); it.hasNext();)
        for (const QString& name : it.next().captured(1).split(u','))
            names << name.trimmed();
    return names;
}

TEST(AtomRecord, EveryPerAtomTableIsCarriedOrNamedAsLeftBesideIt)
{
    const QStringList declared = PerAtomTablesDeclared();
    ASSERT_GE(declared.size(), 16) << "the per-atom tables' block of model/Structure.h was not found";
    // A multiset keeps duplicates, so a table named in both lists, or twice in one, counts 2 and
    // fails.
    std::multiset<QString> listed;
    for (const char* n : AtomRecordTables) listed.insert(QString::fromLatin1(n));
    for (const char* n : TablesBesideAtomRecord) listed.insert(QString::fromLatin1(n));
    for (const QString& n : declared)
        EXPECT_EQ(listed.count(n), 1u) << n.toStdString() << ": neither carried by the record nor named beside it";
    // With each declared name found exactly once, a larger total can only come from a listed name
    // that the header doesn't declare.
    EXPECT_EQ(listed.size(), static_cast<size_t>(declared.size())) << "a listed table is not declared";
}

// Each carried table written and read by atom, through the tables themselves.
using Setter = std::function<void(int atom, int seed)>;
using Getter = std::function<QString(int atom)>;
// Values are read back as text, so that tables of different element types can be compared in one
// loop.
struct Access {
    Setter set;
    Getter get;
};

std::map<QString, Access> TableAccess()
{
    // Serves the tables that take a whole-number seed: the cast gives the table's own element
    // type. The table is captured by reference, so the lambdas reach the live global.
    auto num = [](auto& table) {
        return Access{[&table](int a, int seed) { table(a) = static_cast<std::remove_reference_t<decltype(table(a))>>(seed); },
                      [&table](int a) { return QString::number(table(a)); }};
    };
    std::map<QString, Access> m;
    m["AtomX"] = {[](int a, int s) { AtomX(a) = s + 0.25; }, [](int a) { return QString::number(AtomX(a)); }};
    m["AtomY"] = {[](int a, int s) { AtomY(a) = s + 0.5; }, [](int a) { return QString::number(AtomY(a)); }};
    m["AtomZ"] = {[](int a, int s) { AtomZ(a) = s - 0.75; }, [](int a) { return QString::number(AtomZ(a)); }};
    m["AtomSym"] = {[](int a, int s) { AtomSym(a) = QStringLiteral("X%1").arg(s); }, [](int a) { return AtomSym(a); }};
    m["AtomType"] = num(AtomType);
    m["PiSymbol"] = num(PiSymbol);
    m["PiStatus"] = num(PiStatus);
    m["ENegFlag"] = num(ENegFlag);
    m["AromRingSize"] = num(AromRingSize);
    m["DispRad"] = {[](int a, int s) { DispRad(a) = s * 0.01; }, [](int a) { return QString::number(DispRad(a)); }};
    m["PartCharge"] = {[](int a, int s) { PartCharge(a) = -s * 0.001; }, [](int a) { return QString::number(PartCharge(a)); }};
    // All five values of an atom are set and joined into one text, so a single one left behind
    // shows. Seed 11 gives 11, 11.125, 11.25, 11.375 and 11.5.
    m["AtomRad"] = {[](int a, int s) {
                        for (int v = 0; v <= 4; ++v) AtomRad(v, a) = s + v * 0.125;
                    },
                    [](int a) {
                        QString t;
                        for (int v = 0; v <= 4; ++v) t += QString::number(AtomRad(v, a)) + u' ';
                        return t;
                    }};
    return m;
}

class AtomRecordCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitGlobals();
        DimAtomArrays(11);
        access = TableAccess();
        // Atoms 2 and 3 hold different values in every carried table; each partner row its own.
        int seed = 10;
        // Seeds follow the map's name order from 10 upwards. Atom 3 gets 100 more than atom 2, so
        // the two differ in each table, for example 10 against 110 in the first.
        for (auto& [name, a] : access) {
            a.set(2, seed);
            a.set(3, seed + 100);
            ++seed;
        }
        for (int s = 0; s <= MaxLig; ++s) {
            Ligand(2, s) = 20 + s;
            Ligand(3, s) = 30 + s;
        }
    }
    std::map<QString, Access> access;
};

TEST_F(AtomRecordCopy, EveryCarriedTableHasItsCheck)
{
    for (const char* n : AtomRecordTables)
        EXPECT_EQ(access.count(QString::fromLatin1(n)), 1u) << n << " has no check in this test";
    // Equal sizes also rule out a check for a table that the record doesn't carry.
    EXPECT_EQ(access.size(), AtomRecordTables.size());
}

TEST_F(AtomRecordCopy, TheCopyCarriesEveryFieldAndLeavesThePartnerRow)
{
    CopyAtom(2, 5);
    for (auto& [name, a] : access) EXPECT_EQ(a.get(5), a.get(2)) << name.toStdString();
    // SetUp never writes row 5, so a zero here means that the copy brought no partners along.
    for (int s = 0; s <= MaxLig; ++s) EXPECT_EQ(Ligand(5, s), 0) << s;
    // The source keeps its data.
    for (auto& [name, a] : access) EXPECT_NE(a.get(2), a.get(3)) << name.toStdString();
}

TEST_F(AtomRecordCopy, TheSwapExchangesEveryFieldAndTheRowsOnlyWhenAsked)
{
    // Both atoms are saved first, since the swap overwrites each of them.
    std::map<QString, QString> before2, before3;
    for (auto& [name, a] : access) {
        before2[name] = a.get(2);
        before3[name] = a.get(3);
    }
    SwapAtoms(2, 3);
    for (auto& [name, a] : access) {
        EXPECT_EQ(a.get(2), before3[name]) << name.toStdString();
        EXPECT_EQ(a.get(3), before2[name]) << name.toStdString();
    }
    // Slot 1 of row 2 still holds 20 + 1: swapping the atoms leaves the partner rows to the
    // separate call below.
    EXPECT_EQ(Ligand(2, 1), 21);
    SwapLigandRows(2, 3);
    for (int s = 0; s <= MaxLig; ++s) {
        EXPECT_EQ(Ligand(2, s), 30 + s);
        EXPECT_EQ(Ligand(3, s), 20 + s);
    }
}

TEST_F(AtomRecordCopy, ARecordTakenAndPutBackIsTheSameAndABlankOneEmptiesTheSlot)
{
    const AtomRecord r = TakeAtom(2);
    PutAtom(6, r);
    EXPECT_EQ(TakeAtom(6), r);
    // A field missing from the record would go unnoticed when two records are compared, so the
    // tables are also compared directly.
    for (auto& [name, a] : access) EXPECT_EQ(a.get(6), a.get(2)) << name.toStdString();
    // Slot 6 holds atom 2's data by now, so the blank record has to overwrite real values, up to
    // the last radius index, 4.
    PutAtom(6, AtomRecord{});
    EXPECT_EQ(TakeAtom(6), AtomRecord{});
    EXPECT_TRUE(AtomSym(6).isEmpty());
    EXPECT_EQ(AtomRad(4, 6), 0.0);
}

} // namespace
} // namespace qb
