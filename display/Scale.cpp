/*
 * Keeps the picture's half sizes PicHalfW and PicHalfH as a whole factor times the scale units and
 * hands them to the main picture; a larger factor spans more space and so draws the structure
 * smaller. SetPicScale makes the change, whether it comes from the automatic fit or from the
 * user's size dialogue. The fit alternates scale steps with StrExtents and steers by the
 * AutoFitMode it finds afterwards, while the dialogue ends each change in ReDisplay.
 */
#include "display/Scale.h"
#include "dialogue/Ask.h"
#include "display/DisplayState.h"

#include "dialogue/CommandStack.h"
#include "model/Globals.h"
#include "model/SettingsState.h"
#include "dialogue/DialogueState.h"
#include "dialogue/Prompt.h"
#include "display/DisplaySettings.h"
#include "display/Redisplay.h"
#include "platform/PictureBox.h"
#include "platform/Text.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qb {

namespace {

int ScaleRound(double v) { return static_cast<int>(std::nearbyint(v)); }

} // namespace

int FactorHolding(const QString& name)
{
    QString n = name;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0, zMax = 0, zMin = 0;
    int keep = 1;
    // The scale and fit mode are put back after measuring, so asking for a factor does not itself
    // change the view.
    const int keepW = PicHalfW, keepH = PicHalfH, keepMode = AutoFitMode;
    StrExtents(n, xMin, xMax, yMin, yMax, zMax, zMin, keep);
    PicHalfW = keepW;
    PicHalfH = keepH;
    AutoFitMode = keepMode;
    // The picture spans equal distances either side of the origin, so the farther edge decides: a
    // reach of 2.3 units needs factor 3.
    const double reachX = std::max(std::abs(xMin), std::abs(xMax)) / ScaleUnitW;
    const double reachY = std::max(std::abs(yMin), std::abs(yMax)) / ScaleUnitH;
    const double need = std::ceil(std::max(reachX, reachY));
    // Written as a negated test so that a NaN also takes the limit instead of reaching the integer
    // cast.
    if (!(need <= MaxTypedZoomFactor)) return MaxTypedZoomFactor;
    return std::max(2, static_cast<int>(need));
}

int CurrentZoomFactor() { return ScaleRound(PicHalfW / static_cast<double>(ScaleUnitW) + RoundNudge); }

void ApplyPicScale() { MainPicture().setScale(-PicHalfW, PicHalfH, PicHalfW, -PicHalfH); }

// k of 1 or -1 is a step from the current factor and comes back as the factor reached: at 5, a k
// of 1 returns 6. Other values are taken as the factor itself, with 0 standing for 8. With fewer
// than two atoms neither k nor the scale changes.
void SetPicScale(int& k)
{
    if (NumAtoms < 2) return;
    if (PicHalfW * PicHalfH == 0) {
        PicHalfW = ViewHalfW;
        PicHalfH = ViewHalfH;
    }
    int factor;
    if (std::abs(k) == 1) {
        factor = std::max(1, CurrentZoomFactor() + k);
        k = factor;
    } else if (k == 0) {
        factor = 8;
    } else {
        factor = k;
    }
    PicHalfW = ScaleUnitW * factor;
    PicHalfH = ScaleUnitH * factor;
    ApplyPicScale();
}

// Takes literals and constants; the factor reached by a step is not reported back.
void SetPicScale(const int& k)
{
    int v = k;
    SetPicScale(v);
}

// Starts at factor 8 and steps down until AutoFitMode becomes 1, then up until it returns to 0. If
// 5 is the first factor to give 1, the same pass tries 6 and ends there if the mode clears.
void AutoFitLoop()
{
    QString name = NumMols == 2 ? MolName(3) : MolName(1);
    SetPicScale(0);
    ZoomFactor = 1;
    bool done = false;
    // A safety net besides the factor limits: the walk takes at most 26 steps down or up.
    for (int guard = 0; AutoFitDone <= 0 && guard < 4 * MaxZoomFactor; ++guard) {
        if (AutoFitMode != 1) {
            int step = PicHalfW <= 100 ? -1 : 8;
            SetPicScale(step);
            StrExtents(name, 1);
            if (AutoFitMode == 2) AutoFitMode = 0;
            // SetPicScale goes no lower than 1 by steps, so there is nothing further to try.
            if (AutoFitMode == 0 && CurrentZoomFactor() == 1) done = true;
        }
        if (!done && AutoFitMode == 1) {
            if (CurrentZoomFactor() >= MaxZoomFactor) {
                // Beyond the stepped factors (a long chain of a few thousand atoms): the factor
                // that holds the whole box is taken at once.
                int k = FactorHolding(name);
                SetPicScale(k);
                StrExtents(name, 1);
                done = true;
            } else {
                int step = 1;
                SetPicScale(step);
                StrExtents(name, 1);
                done = AutoFitMode == 0;
            }
        }
        MainPicture().endDrawing();
        // Event handlers can run here in mid-fit, so ZoomFactor is taken from the scale
        // afterwards.
        QCoreApplication::processEvents();
        ZoomFactor = CurrentZoomFactor();
        if (done) {
            StrExtents(name, 0);
            break;
        }
    }
}

void StepStrSize(int& k, QString& choice)
{
    if (choice == QLatin1String("AutoSZ")) {
        AutoSize = Yea;
        AutoFitDone = 0;
        ReDisplay();
        return;
    }
    if (choice == QLatin1String("Smaller"))
        k = 1;
    else if (choice == QLatin1String("Larger"))
        k = -1;
    if (k != 0) {
        AutoSize = Nay;
        SetPicScale(k);
        ReDisplay();
        // k now holds the factor reached, not the step.
        ZoomFactor = k;
        QString save = QStringLiteral("Save");
        SetDisplayOption(save);
        // Zero makes the loop in AdjustStrSize ask again.
        k = 0;
    }
}

bool SizeFactorOf(const QString& text, int& k)
{
    double v = 0;
    // k is written only on success; the negated comparison also rejects NaN.
    if (!plat::TryVal(text.trimmed(), v) || !(std::fabs(v) <= MaxTypedZoomFactor)) return false;
    k = static_cast<int>(std::nearbyint(v));
    return true;
}

void AdjustStrSize()
{
    UpdateCmdStack(1, QStringLiteral("SZ"));
    DisableMenus();
    AutoFitDone = 0;
    ReDisplay();
    AutoSize = Nay;
    int k = 0;
    // A usable factor in the command is applied before the first question; otherwise the dialogue
    // opens at once.
    if (!SizeFactorOf(CmdArgs(2), k)) k = 0;
    for (;;) {
        QString choice;
        if (k == 0) {
            ReDisplay();
            IOChoice.clear();
            choice = Ask({.line1 = QStringLiteral("Adjust the structure size by clicking on the appropriate label."),
                 .answers = {QStringLiteral("AutoSZ"), QStringLiteral("Larger"), QStringLiteral("Smaller")},
                 .hint = QStringLiteral("Exit"),
                 .mode = 1}).choice;
            if (!SizeFactorOf(IOAnswer, k)) {
                // A factor that large would put the picture's scale beyond its whole-number range.
                Ask({.line1 = QStringLiteral("A typed size factor lies between -") + QString::number(MaxTypedZoomFactor) +
                              QStringLiteral(" and ") + QString::number(MaxTypedZoomFactor) + QStringLiteral(".")});
                k = 0;
                continue;
            }
        }
        if (choice == QLatin1String("Exit") || (choice.isEmpty() && k == 0)) break;
        StepStrSize(k, choice);
    }
    UpdateCmdStack(0, QStringLiteral(""));
    EnableMenus();
}

} // namespace qb
