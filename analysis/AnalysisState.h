#pragma once
// The analysis's state between its passes and for its callers: alert texts and counts, bond counts,
// the unknown-type list and the partial-bond table. Each member's initialiser is its start value.
#include "model/Constants.h"
#include "model/ProgramState.h"
#include "model/Tables.h"
#include "model/YesNo.h"

#include <QString>

#include <array>
#include <vector>

namespace qb {

// What the last bond scan was given (atoms after the ordering by type, and the options it reads)
// and the table and counts it left. A later scan given exactly the same takes them instead of
// scanning again. Kept only for a scan that erased, moved and provisionally sized nothing and did
// not widen the table, and never for crystal data.
struct ScanRecord {
    bool valid = false;
    int numAtoms = 0, numMols = 0, lastA = 0, firstB = 0, lastB = 0;
    long ligAtoms = 0, ligSlots = 0;
    int fixH = 0, delTooClose = 0, delUnbonded = 0;
    double covRadAdj = 0, bondTol = 0, unitToAng = 0;
    QString delocDetect;
    std::vector<double> coords, radii;
    std::vector<int> types;
    std::vector<QString> syms;
    // What the scan left: partner rows (slots 0..ligSlots of atoms 1..numAtoms) and counts.
    std::vector<int> rows;
    int maxPartners = 0, numUnbonded = 0, numCoordErr = 0, count = 0;
};

struct AnalysisState {
    QString AlertMsg;
    QString AlertMsg2;
    int NumNoData = 0;
    QString NoDataTypes;
    int AnalysisDone = 0;
    // Set by any pass loop that stopped at AnalysePassCap, the nested repair analysis's included;
    // the outermost analysis logs it once and clears it.
    bool PassCapReached = false;
    int FixHLengths = 0;
    int NumBondEnds = 0;
    int NumBondsA = 0;
    int NumBondsAB = 0;
    QString DataAlert;
    int NumDataAlerts = 0;
    VbArray2<int> AlertPair{1, 2, 1, 2};
    double DelocIndex = 0;
    QString XrayAutoLog;
    QString SubStrMode;
    bool OverlapRestartRunning = false;
    VbArray3<int> TSBond;
    YesNo TSReviewed = Nay;
    // The work-table slot (row atom, partner, reference) that the decision of molecule m's
    // substitution-type centre wrote, index m (1 A, 2 B); atom 0: none written since the lists
    // were made.
    struct CentreSlot {
        int atom = 0, partner = 0;
        double ref = 0;
    };
    std::array<CentreSlot, 3> CentreSlots{};
    // Ring nitrogens made trigonal by the delocalisation analysis (a substituted azole donor),
    // since the last full pi-status reset: a later run of that analysis reads them as it found
    // them, tetrahedral donors.
    std::vector<int> RescuedDonors;
    ScanRecord LastScan;
    // false: every scan runs in full (the reference for the reuse).
    bool ReuseScans = true;
    int ScansReused = 0;
    // false: every bond angle and dihedral is taken by the written arc tangent form (the
    // reference for the polynomial one, which gives the same bits).
    bool FastAngles = true;
};

// Inline (forced, as EnergySt()): the angle and dihedral measures read it per call.
[[gnu::always_inline]] inline AnalysisState& AnalysisSt() { return ProgramState::Get<AnalysisState>(); }

} // namespace qb
