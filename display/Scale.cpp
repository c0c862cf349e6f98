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

// Atom range of a molecule name, as the tables hold them.
void MolRangeOf(const QString& name, int& first, int& last)
{
    first = 1;
    last = NumAtoms;
    MolIndexRange(name, first, last);
}

} // namespace

int FactorHolding(const QString& name)
{
    QString n = name;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0, zMax = 0, zMin = 0;
    int keep = 1;
    const int keepW = PicHalfW, keepH = PicHalfH, keepMode = AutoFitMode;
    StrExtents(n, xMin, xMax, yMin, yMax, zMax, zMin, keep);
    PicHalfW = keepW;
    PicHalfH = keepH;
    AutoFitMode = keepMode;
    const double reachX = std::max(std::abs(xMin), std::abs(xMax)) / ScaleUnitW;
    const double reachY = std::max(std::abs(yMin), std::abs(yMax)) / ScaleUnitH;
    const double need = std::ceil(std::max(reachX, reachY));
    if (!(need <= MaxTypedZoomFactor)) return MaxTypedZoomFactor;
    return std::max(2, static_cast<int>(need));
}

int CurrentZoomFactor() { return ScaleRound(PicHalfW / static_cast<double>(ScaleUnitW) + RoundNudge); }

void ApplyPicScale() { MainPicture().setScale(-PicHalfW, PicHalfH, PicHalfW, -PicHalfH); }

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

void SetPicScale(const int& k)
{
    int v = k;
    SetPicScale(v);
}

void StrExtents(QString& name, double& xMin, double& xMax, double& yMin, double& yMax, double& zMax, double& zMin,
                int& keep)
{
    int first = 0, last = 0;
    MolRangeOf(name, first, last);
    // The box starts empty: a fixed start of +-10000 took a molecule lying beyond 10000 Angstrom
    // (a file in a far frame) for one reaching back to 10000, so it was never centred and was
    // drawn as a dot. Without atoms the bounds stay at those values.
    const bool any = first <= last;
    xMin = yMin = zMin = any ? std::numeric_limits<double>::infinity() : 10000;
    xMax = yMax = zMax = any ? -std::numeric_limits<double>::infinity() : -10000;
    // Every atom is measured, whatever the size: a fit on every second atom left end atoms of a
    // large structure outside the picture, and one pass over the coordinates is cheap.
    for (int i = first; i <= last; ++i) {
        xMin = std::min(xMin, AtomX(i));
        xMax = std::max(xMax, AtomX(i));
        yMin = std::min(yMin, AtomY(i));
        yMax = std::max(yMax, AtomY(i));
        zMin = std::min(zMin, AtomZ(i));
        zMax = std::max(zMax, AtomZ(i));
    }
    // Halves first: the sum of two huge coordinates would overflow and move every atom to infinity.
    const double cx = xMin / 2 + xMax / 2, cy = yMin / 2 + yMax / 2, cz = zMax / 2 + zMin / 2;
    if (keep == 0) {
        for (int k = 1; k <= 3; ++k) {
            if (name == MolName(k)) {
                const int c = CentrePt(k);
                AtomX(c) = cx;
                AtomY(c) = cy;
                AtomZ(c) = cz;
                break;
            }
        }
    }
    xMin -= 0.5;
    yMin -= 0.5;
    zMin -= 0.5;
    xMax += 0.5;
    yMax += 0.5;
    zMax += 0.5;
    if (name == MolName(1)) MolAXMax = xMax;
    if (NumMols == 1)
        MolBHalfWidth = 0;
    else if (name == MolName(2))
        MolBHalfWidth = cx - xMin;
    const double width = xMax - xMin, height = yMax - yMin;
    // A box that reaches beyond the picture is never "small": a small structure lying off the
    // centre must be re-centred, not shrunk for ever. And at factor 1 nothing smaller exists.
    const bool outside = yMax > PicHalfH || xMin < -PicHalfW || xMax > PicHalfW || yMin < -PicHalfH;
    if (outside)
        AutoFitMode = 1;
    else if (ScaleRound(std::abs(PicHalfW * 0.5)) > width && ScaleRound(std::abs(PicHalfH * 0.5)) > height &&
             std::abs(PicHalfW) > ScaleUnitW)
        AutoFitMode = 2;
    else
        AutoFitMode = 0;
    keep = 0;
}

void StrExtents(const QString& name, int keep)
{
    QString n = name;
    double a, b, c, d, e, f;
    StrExtents(n, a, b, c, d, e, f, keep);
}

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
        ZoomFactor = k;
        QString save = QStringLiteral("Save");
        SetDisplayOption(save);
        k = 0;
    }
}

bool SizeFactorOf(const QString& text, int& k)
{
    double v = 0;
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

bool ExtentDrawable(QString& notice)
{
    double lo[2] = {0, 0}, hi[2] = {0, 0};
    for (int i = 1; i <= NumAtoms; ++i) {
        const double v[2] = {AtomX(i), AtomY(i)};
        if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(AtomZ(i))) {
            notice = QStringLiteral("Atom ") + QString::number(i) + QStringLiteral(" has a coordinate that is not a number.");
            return false;
        }
        for (int k = 0; k < 2; ++k) {
            lo[k] = i == 1 ? v[k] : std::min(lo[k], v[k]);
            hi[k] = i == 1 ? v[k] : std::max(hi[k], v[k]);
        }
    }
    // Halves first: the difference of two opposite huge values would overflow.
    const double span = 2 * std::max(hi[0] / 2 - lo[0] / 2, hi[1] / 2 - lo[1] / 2);
    if (span <= MaxDrawableExtent) return true;
    notice = QStringLiteral("The atoms lie ") + QString::number(span, 'g', 3) +
             QStringLiteral(" units apart, more than the picture can hold (") +
             QString::number(MaxDrawableExtent, 'f', 0) + QStringLiteral(").");
    return false;
}

bool ExtentDrawable()
{
    QString notice;
    return ExtentDrawable(notice);
}

} // namespace qb
