#include "analysis/Analyse.h"

namespace qb {

QString AlertMsg, AlertMsg2;
int NumNoData = 0;
QString NoDataTypes;
int AnalysisDone = 0;

void AnalyseStr(int) {}
void SetAtomParams(int&) {}
void CalibBondTol() {}

void DihedSweepAdj(double start, double theta, double& prev, double& outAngle)
{
    const double p = prev;
    prev = theta;
    if (start > 0) {
        if (theta > p && 180 - start > p) outAngle = theta;
        else if (theta > p && 180 - start < p) outAngle = 360 - theta;
        else if (theta < p && 180 - start < p) outAngle = 360 - theta;
        else if (theta < p && p > start) outAngle = 360 - theta;
        else if (theta < p && p < start) outAngle = theta;
    } else {
        if (theta > p && 180 + start > p) outAngle = 360 - theta;
        else if (theta > p && 180 + start < p) outAngle = theta;
        else if (theta < p && 180 - start < p) outAngle = theta;
        else if (theta < p && p > start) outAngle = theta;
        else if (theta < p && p < start) outAngle = 360 - theta;
    }
}

} // namespace qb
