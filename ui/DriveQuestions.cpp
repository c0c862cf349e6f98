#include "ui/DriveQuestions.h"
#include "ui/MinQuestions.h"

#include "dialogue/Ask.h"
#include "dialogue/CommandStack.h"
#include "dialogue/NumberHelpers.h"
#include "energy/EnergyState.h"
#include "energy/Minimise.h"
#include "energy/RunObserver.h"
#include "model/Globals.h"
#include "model/RunStop.h"
#include "model/StartupState.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>

namespace qb {

namespace {

// A question of a run's settings. The user may act while it waits (type a setting, press STOP,
// move atoms): the force field reads afresh what it took before.
Reply AskSetting(const Question& q)
{
    const Reply r = Ask(q);
    OutsideTurn();
    return r;
}

QString TypedElseChosen(const Reply& r) { return r.typed.trimmed().isEmpty() ? r.choice : r.typed; }

ProfileOptions AskProfileOptions(AngleScanPanel& p)
{
    ProfileOptions o;
    const Reply store = AskSetting({.line1 = QStringLiteral("Store this ") + p.angleName +
                                             QStringLiteral(" energy profile in the molecule's .log file?"),
                                    .answers = {NoStr, YesStr}});
    o.store = store.choice == YesStr;
    const Reply quick = AskSetting({.line1 = QStringLiteral("Perform a very quick structure energy minimization on "
                                                            "each new conformer?"),
                                    .answers = {NoStr, YesStr}});
    if (quick.choice == YesStr) {
        o.quickMinimise = true;
        // The pre-minimisation check reads the short run's mark.
        ShortMinRun = 1;
        QString key = p.key;
        int f = 0, l = 0, m = 0;
        PreMinCheckHere(key, m, f, l, 0);
        o.molecule = m;
        if (StopReq == StopRequest::Yea)
            StopReq = StopRequest::Nay;
        EngFormUp = Nay;
    }
    const Reply unit = AskSetting({.line2 = WhatIsTheStr + QStringLiteral("desired INTEGRAL unit angle of rotation?"),
                                   .answers = {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")},
                                   .hint = QStringLiteral("10"),
                                   .mode = 1});
    int step = plat::CLng(plat::Val(TypedElseChosen(unit)));
    if (step == 0)
        step = 3;
    // A turn of more than half a circle gives no profile.
    if (std::abs(step) > 180)
        step = step > 0 ? 180 : -180;
    o.unitAngle = step;
    // Each conformer's short minimisation (of the molecule the scan takes, when its energy is ready)
    // would ask for its molecule: asked once, before the scan.
    int first = 1, last = 0;
    const int scanned = o.molecule > 0 ? o.molecule : std::max(MolIndexRange(p.key, first, last), 1);
    if (o.quickMinimise && MolEngReady(scanned) == Yea)
        o.minMolecule = MinMoleculeAnswer(BatchMode == Yea);
    return o;
}

// The closing drive of a distance profile to a target distance: the window's own drive when it has
// one, else a move to the target (above 0) or the walk down the energy (0).
void DriveDistTo(DockPanel& p, double target)
{
    if (p.driveTo)
        p.driveTo(target);
    else
        DriveDockSites(p, target > 0 ? QStringLiteral("D") : QStringLiteral("E"), target);
}

} // namespace

bool DriveDockSites(DockPanel& p, const QString& subMode, double target)
{
    if (DockAutoDrive(p, subMode, target))
        return true;
    AskSetting({.line1 = QStringLiteral("The molecule is too large for the energy tables:"),
                .line2 = QStringLiteral("the distance cannot be driven to the energy minimum."),
                .mode = -1});
    return false;
}

bool AskProfileReset(const QString& line1, const QString& line2, double minPos, double maxPos, double typedOffset,
                     double& target)
{
    const Reply r = AskSetting({.line1 = line1,
                                .line2 = line2,
                                .answers = {QStringLiteral("Min"), QStringLiteral("Max"), NoStr},
                                .mode = 1});
    QString answer = r.typed.trimmed();
    if (r.choice == NoStr)
        answer = QStringLiteral("0");
    const double typed = plat::Val(answer);
    if (typed == 0 && r.choice == NoStr)
        return false;
    target = 0;
    if (typed != 0)
        target = typed - typedOffset;
    else if (r.choice == QLatin1String("Min"))
        target = minPos;
    else if (r.choice == QLatin1String("Max"))
        target = maxPos;
    return true;
}

void DihedEngProf(AngleScanPanel& p, int ceilingFlag)
{
    ProfileOptions options;
    // The global dihedral command's profile runs without questions.
    options.forDriver = CurCmd == QLatin1String("MINMDH");
    BeginDihedProfile(p);
    if (!options.forDriver)
        options = AskProfileOptions(p);
    const ProfileOutcome out = ScanDihedProfile(p, ceilingFlag, options, Observer());

    const auto turnTo = [&p](double target) {
        if (p.driveTo)
            p.driveTo(target);
        else
            DriveToAngle(p, target, QStringLiteral("N"));
    };
    // The closing turn is a drive of its own: the stop that ended the profile does not end it.
    const RunStop closing(false);
    if (options.forDriver && out.halted) {
        // CONTINUE ended the global command: no closing question.
    } else if (out.logState == 2) {
        turnTo(out.minAngle);
    } else {
        double target = 0;
        if (AskProfileReset(QStringLiteral("Rotate the ") + p.angleName +
                                QStringLiteral(" into the current minimum, or maximum, energy position?"),
                            QStringLiteral("Or some other selected angle?"), out.minAngle, out.maxAngle, 0.0001, target))
            turnTo(target);
    }
    EndDihedProfile(p);
}

void SetUpDockSites(DockPanel& p)
{
    int sel = 0;
    DockMolecule chosen;
    chosen.first = p.first;
    SelectMolAB(sel, chosen.key, chosen.first, chosen.last, p.fixed);
    OutsideTurn();
    SetUpDockSites(p, chosen);
}

void DistEngProf(DockPanel& p)
{
    // A profile begins below its ceiling, also one refused below.
    EnergySt().CeilingHit = 0;
    DockDriveOptions options;
    const Reply store = AskSetting({.line1 = QStringLiteral("Store the distance/angle/energy data for the selected atoms in "
                                                            "the molecule's log file?"),
                                    .answers = {NoStr, YesStr}});
    options.store = store.choice == YesStr;
    const Reply unit = AskSetting({.line2 = WhatIsTheStr + QStringLiteral("unit distance change (in Angstroms) per cycle?"),
                                   .answers = {QStringLiteral("0.1"), QStringLiteral("0.05"), QStringLiteral("0.025")},
                                   .hint = QStringLiteral("0.015"),
                                   .mode = 1});
    options.unitDistance = plat::Val(TypedElseChosen(unit));
    if (options.unitDistance == 0)
        return;
    if (options.unitDistance < 0) {
        AskSetting({.line1 = QStringLiteral("The unit distance change must be a positive number of Angstroms."),
                    .line2 = QStringLiteral("The profile has not been run."),
                    .mode = -1});
        return;
    }
    const QString proposed = QString::number(static_cast<int>(std::floor(p.maxStart + 1)));
    const Reply start = AskSetting({.line2 = WhatIsTheStr + QStringLiteral("maximum starting inter-atomic distance desired "
                                                                           "(in Angstroms)?"),
                                    .answers = {proposed, QStringLiteral("2.5")},
                                    .hint = proposed,
                                    .mode = 1});
    options.startDistance = plat::Val(TypedElseChosen(start));
    // A start at or inside the minimum distance leaves no point to scan (and a start of 0 would
    // put the sites on one spot): refused before anything moves.
    if (options.startDistance <= p.minDist) {
        AskSetting({.line1 = QStringLiteral("The starting distance must be greater than the minimum distance,") +
                             NumToStr(p.minDist) + QStringLiteral(" Angstroms."),
                    .line2 = QStringLiteral("The profile has not been run."),
                    .mode = -1});
        return;
    }
    const DockProfileOutcome out = ScanDistProfile(p, options, Observer());
    // The closing reset runs after a stopped scan too; it is a drive of its own.
    const RunStop closing(false);
    if (options.store) {
        // A typed distance is used as typed.
        double target = 0;
        if (AskProfileReset(QStringLiteral("Reset the inter-atomic distance to the current minimum, or maximim, energy "
                                           "position?"),
                            QStringLiteral("Or some other selected distance?"), out.minPos, out.maxPos, 0, target))
            DriveDistTo(p, target);
    } else {
        const RunObserver& o = Observer();
        o.Progress(1, QStringLiteral("Now resetting the inter-atomic distance to the current minimum energy position."));
        o.Pause(1000);
        // From the lowest point of the scan the energy drive has only that point's valley to walk.
        p.setDist = out.minPos;
        PlaceSites(p, out.minPos);
        DriveDistTo(p, 0);
    }
    p.step = 0.001;
}

} // namespace qb
