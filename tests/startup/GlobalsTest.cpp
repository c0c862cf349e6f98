// The model tables: sizing for a capacity, what survives a re-size, the ligand table's growth and
// the constants every other routine indexes by.
#include "model/Globals.h"
#include "dialogue/DialogueState.h"
#include "model/Hooks.h"
#include "model/ProgramState.h"
#include "app/InstallHooks.h"

#include "harness/QtPrinters.h"
#include "model/ModelState.h"
#include "model/RunStop.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace qb;

// The tables are globals that tests re-size and fill, so each test begins by putting them back to
// their start values.
class GlobalsTest : public ::testing::Test {
protected:
    void SetUp() override { InitGlobals(); }
};

// One capacity passed to DimAtomArrays and the sizes expected from it.
struct SizingCase {
    int capacity;
    int maxAtoms;
    int atomDim;
    int numClash;
    int cumulDim;
    int engTableAtoms;
};

TEST_F(GlobalsTest, DimAtomArraysSizesEveryTableForTheCapacity)
{
    // Capacities below 11 are raised to 11, and the atom tables get twice that, 22. The clash list
    // is a fifth of the atoms, rounded, but at least 10: 1024 gives 204.8 and so 205. Up to 2048
    // atoms the energy table has a row for each; at 2049 it shrinks to a single row.
    const SizingCase cases[] = {
        {0, 11, 22, 10, 21, 11},          {1, 11, 22, 10, 21, 11},        {11, 11, 22, 10, 21, 11},
        {12, 12, 24, 10, 21, 12},         {1024, 1024, 2048, 205, 684, 1024},
        {2048, 2048, 4096, 410, 1366, 2048}, {2049, 2049, 4098, 410, 1367, 1},
    };
    for (const SizingCase& c : cases) {
        SCOPED_TRACE(c.capacity);
        DimAtomArrays(c.capacity);
        EXPECT_EQ(MaxAtoms, c.maxAtoms);
        EXPECT_EQ(AtomDim, c.atomDim);
        EXPECT_EQ(NumClash, c.numClash);
        EXPECT_EQ(CumulAtomsDim, c.cumulDim);
        EXPECT_EQ(EngTableAtoms, c.engTableAtoms);
        // The coordinates have five elements more than the other atom tables. The four centre
        // points sit in them, directly after the last atom, so code that loops over atoms must
        // stop at AtomDim.
        EXPECT_EQ(AtomX.UBound(), c.atomDim + 5);
        EXPECT_EQ(AtomSym.UBound(), c.atomDim);
        EXPECT_EQ(AtomRad.UBound(1), 4);
        EXPECT_EQ(AtomRad.UBound(2), c.atomDim);
        EXPECT_EQ(Ligand.UBound(1), c.atomDim);
        EXPECT_EQ(CumulAtoms.UBound(), c.cumulDim);
        EXPECT_EQ(ClashAtoms.UBound(), c.numClash);
        EXPECT_EQ(EngTable.UBound(1), c.engTableAtoms);
        EXPECT_EQ(EngTable.UBound(2), MaxLig);
        EXPECT_EQ(EngTable.UBound(3), 4);
        for (int k = 0; k <= 3; ++k) EXPECT_EQ(CentrePt(k), c.atomDim + 1 + k);
    }
}

TEST_F(GlobalsTest, StartUpSizingLeavesElevenAtomsWithSixteenLigandSlots)
{
    // The order matters: sizing for the start capacity is what sets MaxLig to 16, and the second
    // call then shrinks the atom tables while keeping those slots.
    DimAtomArrays(AtomCapacity);
    DimAtomArrays(11);
    EXPECT_EQ(AtomDim, 22);
    EXPECT_EQ(MaxLig, 16);
    EXPECT_EQ(Ligand.UBound(2), 16);
    // The corner element holds the number of ligand slots and is no partner entry.
    EXPECT_EQ(Ligand(0, 0), 16);
    EXPECT_EQ(NumAtoms, 0);
    EXPECT_EQ(CentrePt(0), 23);
    // The first centre point is placed very near the origin, not exactly on it.
    EXPECT_DOUBLE_EQ(AtomX(23), 1e-5);
    EXPECT_DOUBLE_EQ(AtomY(23), 1e-5);
    EXPECT_DOUBLE_EQ(AtomZ(23), 1e-5);
}

TEST_F(GlobalsTest, ShrinkingKeepsTheAtomsThatFitAndResetsOnlyTheFirstCentrePoint)
{
    DimAtomArrays(20);
    // Capacity 20 gives AtomDim 40 and coordinates up to 45. Each element holds its own index, so
    // after shrinking it is plain which values were kept and which were written anew.
    for (int i = 1; i <= AtomDim + 5; ++i) AtomX(i) = i;
    for (int i = 1; i <= AtomDim; ++i) AtomSym(i) = QString::number(i);
    AtomRad(1, 5) = 0.77;
    Ligand(3, 1) = 4;
    DimAtomArrays(11);
    ASSERT_EQ(AtomDim, 22);
    for (int i = 1; i <= 22; ++i) EXPECT_DOUBLE_EQ(AtomX(i), i);
    EXPECT_EQ(AtomSym(22), QStringLiteral("22"));
    EXPECT_DOUBLE_EQ(AtomRad(1, 5), 0.77);
    EXPECT_EQ(Ligand(3, 1), 4);
    // The centre points move to 23..26; only the first is put back at the origin's neighbour.
    EXPECT_DOUBLE_EQ(AtomX(23), 1e-5);
    EXPECT_DOUBLE_EQ(AtomX(24), 24.0);
    // Index 27 is the last element of the smaller table, 22 + 5. It still holds the old atom's
    // value, so only the first centre point can be relied on after a re-size.
    EXPECT_DOUBLE_EQ(AtomX(27), 27.0);
}

TEST_F(GlobalsTest, EnergyTablesAndClashListAreRecreatedCleared)
{
    DimAtomArrays(12);
    EngTable(3, 1, 2) = 5.0;
    EngCharge(2) = 0.3;
    ClashAtoms(1) = 7;
    PiStatus(2) = 2;
    // The capacity is unchanged, yet the energy tables and clash list are still cleared. PiStatus
    // is preserved, so calling this again is no way to reset the whole model.
    DimAtomArrays(12);
    EXPECT_DOUBLE_EQ(EngTable(3, 1, 2), 0.0);
    EXPECT_DOUBLE_EQ(EngCharge(2), 0.0);
    EXPECT_EQ(ClashAtoms(1), 0);
    EXPECT_EQ(PiStatus(2), 2);
}

TEST_F(GlobalsTest, AnIndexOutsideATableIsRunTimeErrorNine)
{
    DimAtomArrays(11);
    try {
        // AtomDim + 5 is the last valid coordinate index, so this is the first one outside. The
        // error number is checked because the run-time error type alone doesn't say which error
        // was raised.
        AtomX(AtomDim + 6) = 1.0;
        FAIL() << "no error raised";
    } catch (const plat::RtError& e) {
        EXPECT_EQ(e.number(), 9);
    }
    EXPECT_THROW(Ligand(1, MaxLig + 1), plat::RtError);
    EXPECT_THROW(AtomSym(-1), plat::RtError);
}

TEST_F(GlobalsTest, MaxLigIsRestoredOnlyWhenSizingForTheStartCapacity)
{
    DimAtomArrays(AtomCapacity);
    // A changed slot count must outlast sizing for any other capacity. Only AtomCapacity brings
    // back 16, so a caller that needs more slots has to set them after that call.
    MaxLig = 8;
    DimAtomArrays(40);
    EXPECT_EQ(MaxLig, 8);
    EXPECT_EQ(Ligand.UBound(2), 8);
    DimAtomArrays(AtomCapacity);
    EXPECT_EQ(MaxLig, 16);
    EXPECT_EQ(Ligand.UBound(2), 16);
}

struct LigandCase {
    int newMaxLig;
    const char* what;
};

TEST_F(GlobalsTest, GrowLigandTabKeepsPartnerListsAndDropsGeometryCodes)
{
    // Growing, shrinking and keeping the 16 slots must follow the same rules, so all three run the
    // same checks.
    for (const LigandCase& c : {LigandCase{18, "grow"}, LigandCase{6, "shrink"}, LigandCase{16, "same"}}) {
        SCOPED_TRACE(c.what);
        // The previous round left its own MaxLig and ligand rows behind, so each round starts
        // again from 16 slots.
        InitGlobals();
        DimAtomArrays(AtomCapacity);
        DimAtomArrays(11);
        // Atom 1: eight partners; atom 2: two partners, a gap, then a stray entry past the end.
        for (int s = 1; s <= 8; ++s) Ligand(1, s) = s + 1;
        Ligand(2, 1) = 1;
        Ligand(2, 2) = 3;
        Ligand(2, 4) = 9;
        // Slot 0 of a row holds the geometry code, not a partner; both rows get one here so that
        // its removal can be seen.
        Ligand(1, 0) = 41;
        Ligand(2, 0) = 31;
        MaxLig = c.newMaxLig;
        // The new slot count is taken from MaxLig, which has to be set beforehand. Passing 0 keeps
        // the present number of rows, 22.
        GrowLigandTab(0);
        EXPECT_EQ(Ligand.UBound(1), 22);
        EXPECT_EQ(Ligand.UBound(2), c.newMaxLig);
        EXPECT_EQ(Ligand(0, 0), c.newMaxLig);
        // When shrinking to 6 slots, the first six of atom 1's eight partners stay and the last
        // two are lost.
        for (int s = 1; s <= std::min(8, c.newMaxLig); ++s) EXPECT_EQ(Ligand(1, s), s + 1) << s;
        EXPECT_EQ(Ligand(2, 1), 1);
        EXPECT_EQ(Ligand(2, 2), 3);
        EXPECT_EQ(Ligand(2, 3), 0);
        EXPECT_EQ(Ligand(2, 4), 0) << "entries after a row's first 0 are not partners";
        EXPECT_EQ(Ligand(1, 0), 0);
        EXPECT_EQ(Ligand(2, 0), 0);
    }
}

TEST_F(GlobalsTest, GrowLigandTabOnAFreshTableOnlyAllocates)
{
    // With the table erased there are no rows to keep, so the row count must come from the
    // argument, here 10.
    Ligand.Erase();
    MaxLig = 16;
    GrowLigandTab(10);
    EXPECT_EQ(Ligand.UBound(1), 10);
    EXPECT_EQ(Ligand.UBound(2), 16);
    EXPECT_EQ(Ligand(0, 0), 16);
    EXPECT_EQ(Ligand(5, 3), 0);
}

TEST_F(GlobalsTest, ConstantsHoldTheirStatedValues)
{
    EXPECT_EQ(DefEnvCodes, QStringLiteral(" -SLCHMnQTwvdZp- "));
    // The list counts from 0, so an upper bound of 19 means twenty extensions; ForeignExtLast has
    // to agree with it.
    EXPECT_EQ(ForeignExtList.UBound(), 19);
    EXPECT_EQ(ForeignExtLast, 19);
    EXPECT_EQ(ForeignExtList(0), QStringLiteral("cif"));
    EXPECT_EQ(ForeignExtList(19), QStringLiteral("mmx"));
    EXPECT_EQ(ForeignExts, QStringLiteral("cif cix csd cmf pdb ent inp xcx xyz alc m3d mol mol2 sch sdf mop mm2 mm3 mm4 mmx"));
    // Letter case doesn't matter when an extension is looked up.
    EXPECT_TRUE(IsForeignExt(QStringLiteral("MOL2")));
    EXPECT_FALSE(IsForeignExt(QStringLiteral("ol2"))) << "a whole extension, not a part of one";
    EXPECT_FALSE(IsForeignExt(QStringLiteral("sxs")));
    EXPECT_NEAR(ENegLenCoef(2), 0.0069828, 5e-8);
    EXPECT_DOUBLE_EQ(ENegLenCoef(2), 0.0248 * std::exp(-1.2674));
    // Entries 0 and 1 are exactly zero; the exponential term begins at index 2.
    EXPECT_EQ(ENegLenCoef(0), 0.0);
    EXPECT_EQ(ENegLenCoef(1), 0.0);
    EXPECT_EQ(PiMark.size(), 1);
    // Character 176 is the degree sign, and 183 below is the middle dot. They are checked by
    // number, so a change in source encoding can't slip through.
    EXPECT_EQ(PiMark.at(0).unicode(), 176);
    EXPECT_EQ(MidDotStr, QStringLiteral(" ") + QChar(183));
    EXPECT_EQ(HyperHaloSyms, QStringLiteral("P*S*Se*Ge*As*Sb*Cl*Br*I*"));
    EXPECT_EQ(PlanarCSym, QStringLiteral("C") + QChar(176));
    EXPECT_EQ(ChalcoSyms, QStringLiteral("OS*Se*S") + QChar(176) + QStringLiteral("Se") + QChar(176));
    EXPECT_EQ(CrLf, QStringLiteral("\r\n"));
    EXPECT_DOUBLE_EQ(DegToRad, PiConst / 180.0);
    EXPECT_DOUBLE_EQ(Third, 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(RadFacNonMetalSet, 0.93209442 - 1e-8);
}

TEST_F(GlobalsTest, InitGlobalsSetsTheStartValues)
{
    // Spoils a handful of values first, so one that InitGlobals failed to set would still show the
    // change.
    Elaborated(1) = YeaStr;
    TidyFlags(3) = YeaStr;
    CmdArgs(2) = QStringLiteral("minx");
    HypervalSyms += QStringLiteral("N") + PiMark;
    WebAccess = 0;
    // Start-up sets the model's and the dialogue's start values together.
    InitGlobals();
    InitDialogueGlobals();
    EXPECT_EQ(MolName(1), QStringLiteral("A"));
    EXPECT_EQ(MolName(3), QStringLiteral("A_+_B"));
    for (int i = 0; i <= 2; ++i) {
        EXPECT_EQ(Elaborated(i), NayStr);
        EXPECT_EQ(MolEngError(i), Nay);
    }
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(TidyFlags(i), NayStr);
    EXPECT_TRUE(CmdArgs(2).isEmpty());
    EXPECT_EQ(HypervalSyms, QStringLiteral("P*S*Se*Ge*As*Sb*"));
    EXPECT_EQ(WebAccess, 1);
    EXPECT_EQ(ShowHints, Yea);
    EXPECT_EQ(BatchMode, Nay);
    EXPECT_EQ(ModelSt().RunInProgress, nullptr) << "no run, so no stop, is standing";
    EXPECT_EQ(FirstAtomB, 1);
    EXPECT_EQ(AtomCapacity, 1024);
}

// The fixed tables come back at their start sizes and empty, whatever a run did to them: grown with
// the ligand slots, filled, or re-dimensioned by their users.
TEST_F(GlobalsTest, InitGlobalsGivesTheFixedTablesBackAtTheirStartSizes)
{
    // Three tables are re-dimensioned here and three more are only filled, because InitGlobals
    // must undo both kinds of change.
    SelAtoms.ReDim(0, 40);
    SelAtoms(3) = 7;
    RefAtom.ReDim(0, 40, 0, 1, 0, 1);
    RefAtom(2, 1, 1) = 5;
    RadAdj.ReDim(0, 9, 0, 2);
    MolEnergy(1, 1) = -3.5;
    RingAtoms(2, 4) = 9;
    SubStrAtoms(1, 0) = QStringLiteral("C");
    InitGlobals();
    EXPECT_EQ(SelAtoms.UBound(), 16);
    EXPECT_EQ(SelAtoms(3), 0);
    EXPECT_EQ(RefAtom.UBound(1), 16);
    EXPECT_EQ(RefAtom.UBound(3), 1);
    EXPECT_EQ(RefAtom(2, 1, 1), 0);
    // RadAdj starts with an upper bound of 0 in its first dimension, so it has to be
    // re-dimensioned before a higher row is used.
    EXPECT_EQ(RadAdj.UBound(1), 0);
    EXPECT_EQ(RadAdj.UBound(2), 2);
    EXPECT_EQ(MolEnergy(1, 1), 0.0);
    EXPECT_EQ(RingAtoms(2, 4), 0);
    EXPECT_EQ(RingAtoms.UBound(2), MaxRingPath);
    EXPECT_TRUE(SubStrAtoms(1, 0).isEmpty());
    EXPECT_EQ(NonBondAtoms.UBound(), NonBondDim);
    EXPECT_EQ(RecentFiles.UBound(), MaxRecent);
    // MolName counts from 1, unlike the tables above that are indexed from 0.
    EXPECT_EQ(MolName.LBound(), 1);
    EXPECT_EQ(MolName(2), QStringLiteral("B"));
}

} // namespace

namespace {

// A test's fresh start puts the model back to its start values without moving it: the names that
// refer to its members stay valid.
TEST(ProgramStateTest, ResetRestoresStartValuesInPlace)
{
    using namespace qb;
    InitGlobals();
    // Gives the atom tables a size, so that the check for an empty AtomX after the reset means
    // something.
    DimAtomArrays(40);
    // Remembers where the value lives. If Reset built a new object in another place, names bound
    // to the old members would refer to dead storage.
    const int* numAtomsAt = &NumAtoms;
    NumAtoms = 7;
    FirstAtomB = 4;
    MolName(1) = QStringLiteral("changed");
    BatchMode = Yea;
    ProgramState::Instance().Reset();
    EXPECT_EQ(numAtomsAt, &ModelSt().NumAtoms);
    EXPECT_EQ(NumAtoms, 0);
    EXPECT_EQ(FirstAtomB, 1);
    EXPECT_EQ(MolName.LBound(), 1);
    EXPECT_EQ(MolName.UBound(), 3);
    // Reset leaves the name empty, whereas InitGlobals fills in A. It also leaves the atom tables
    // without a size, so InitGlobals and DimAtomArrays must follow before the model is used.
    EXPECT_TRUE(MolName(1).isEmpty());
    EXPECT_EQ(BatchMode, Nay);
    EXPECT_EQ(AtomX.size(), 0);
    EXPECT_EQ(AtomCapacity, StartAtomCapacity);
}

} // namespace

namespace {

// The hooks table is wiring, not state: a fresh start keeps every route the application laid, so a
// routine run without the main window still reaches the tools above it. The state beside it is
// reset as before.
TEST(ProgramStateTest, ResetKeepsTheHooksTable)
{
    using namespace qb;
    InstallHooks();
    Hooks& hooks = HooksSt();
    int reloads = 0;
    // Refers to a local counter, and the table outlives both the reset and this test. The entry
    // therefore has to be replaced before the test ends, which the final InstallHooks does.
    hooks.RecoveryReload = [&] { ++reloads; };
    NumAtoms = 5;
    ProgramState::Instance().Reset();
    EXPECT_EQ(&hooks, &HooksSt());
    EXPECT_EQ(NumAtoms, 0);
    // Stops the test here if the route was lost, so the next line never calls an empty hook.
    ASSERT_TRUE(HooksSt().RecoveryReload);
    HooksSt().RecoveryReload();
    EXPECT_EQ(reloads, 1);
    // A sample of the laid routes, stored as plain truth values with their names so that a failure
    // says which one is missing.
    const std::pair<const char*, bool> laid[] = {
        {"ReDisplay", bool(HooksSt().ReDisplay)},       {"ElementIndex", bool(HooksSt().ElementIndex)},
        {"LogLineOnce", bool(HooksSt().LogLineOnce)},   {"MolPairEnergies", bool(HooksSt().MolPairEnergies)},
        {"ShowEnergyPanel", bool(HooksSt().ShowEnergyPanel)}, {"GetDataFile", bool(HooksSt().GetDataFile)},
    };
    for (const auto& [name, set] : laid) EXPECT_TRUE(set) << name;
    // Laying the routes again puts back an entry a test replaced.
    HooksSt().RecoveryReload = nullptr;
    // Running the installation a second time must be allowed, and it must fill the entry just
    // emptied.
    InstallHooks();
    EXPECT_TRUE(HooksSt().RecoveryReload);
}

} // namespace
