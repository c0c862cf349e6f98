#pragma once
// The application's state: the main window, the file dialogue's folder and pending files, the
// structure reader's flags, the formulas of the loaded molecules, the recovery copy and the
// restart guards. Each member's initialiser is its start value.
#include "model/Constants.h"
#include "model/Tables.h"
#include "model/YesNo.h"

#include <QPointer>
#include <QString>

#include <functional>

namespace qb {

class QbForm1;

struct AppState {
    bool restartPending = false;
    bool restartRunning = false;
    QString SecondCopy;
    QString FilePick;
    YesNo ForeignSource = Nay;
    QString ReadSrcFile;
    QString ReadSrcExt;
    QString ImportedSource;  // the foreign file the last conversion read
    int ImportWaitLimitMs = 60000;
    // How long the modeller waits for a download before it gives up on it: a time-out, which the
    // wait scale leaves alone.
    int WebWaitLimitMs = 10000;
    QString BkupFormula;
    QString CurFormula;
    QString RecoveryPath;
    QString FormulaA;
    QString FormulaB;
    QPointer<QbForm1> theForm1;
    std::function<void(int code)> endHandler;
    std::function<void(const QString& message)> errorEndHandler;   // empty: the report's own ending
    std::function<double()> logoEnergySource;                      // empty: the force field
    bool StartUpActionsDone = false;
    bool SkipStartActions = false;
    YesNo TooManyAtoms = Nay;
    int TrailerRead = 0;
    QString RFactorText;
    // The parts of a converted library that the companion could not convert, as its error record
    // names them ("lib_2: ..."); empty when every part converted.
    QString LibraryFailures;
    // Why the companion refused the last single file, in its own words ("Line 3: unknown element
    // symbol Xx"); empty when it gave no reason.
    QString ImportFailure;
    // Commands running under TrapErrors: an energy failure inside one abandons the evaluation up
    // to there, where the structure is reloaded.
    int RecoveryBoundary = 0;
};

AppState& AppSt();

} // namespace qb
