#pragma once
// The analysis's state between its passes and for its callers: alert texts and counts, bond counts,
// the unknown-type list and the partial-bond table. Each member's initialiser is its start value.
#include "model/Constants.h"
#include "model/Tables.h"

#include <QString>

namespace qb {

struct AnalysisState {
    QString AlertMsg;
    QString AlertMsg2;
    int NumNoData = 0;
    QString NoDataTypes;
    int AnalysisDone = 0;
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
    QString TSReviewed = NayStr;
};

AnalysisState& AnalysisSt();

} // namespace qb
