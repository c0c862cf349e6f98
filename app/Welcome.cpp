#include "app/Welcome.h"

#include "dialogue/Answers.h"
#include "dialogue/CommandStack.h"
#include "app/Erase.h"
#include "model/Globals.h"
#include "model/RunStop.h"
#include "model/StartupState.h"
#include "dialogue/DialogueState.h"
#include "dialogue/IOBoxControls.h"
#include "app/LoadStructure.h"
#include "app/LoadSupport.h"
#include "dialogue/NumberHelpers.h"
#include "display/Redisplay.h"
#include "display/Rotate.h"
#include "display/Scale.h"
#include "energy/Energy.h"
#include "platform/Paths.h"
#include "platform/PictureBox.h"
#include "platform/Text.h"

#include <QCoreApplication>


namespace qb {

namespace {

constexpr QLatin1String kReady("- - - Corvane is ready to reggae! - - -");

QString VersionCaption()
{
    const QString v = QCoreApplication::applicationVersion();
    return QStringLiteral("Version ") + (v.isEmpty() ? QStringLiteral("1.0") : v);
}

QString ReadyText()
{
    return (UpdAvail >= 1 ? QStringLiteral("A new version of Corvane is available. ") : QString()) + kReady;
}

bool StopAsked(const RunStop& run) { return run.Stopped() || KeyAnswer == YeaStr; }

double ForceFieldEnergy()
{
    double e = 0;
    CalcMolEnergy(0, MolName(1), e);
    return e;
}

LogoEnergyFn& EnergySource()
{
    // Empty until a test plays its own force field: then the real one.
    LogoEnergyFn& source = AppSt().logoEnergySource;
    if (!source) source = ForceFieldEnergy;
    return source;
}

} // namespace

void SetLogoEnergySource(LogoEnergyFn source)
{
    EnergySource() = source ? std::move(source) : LogoEnergyFn(ForceFieldEnergy);
}

QString SelfTestVerdict(int problems)
{
    if (problems <= 0) return ReadyText();
    const QString detail = QStringLiteral("Fatal FPU calculation error.");
    return QStringLiteral("Halvex has encountered a problem. ") +
           (problems > 1 ? detail + QStringLiteral(" Energies will not be reliable.") : QStringLiteral("Non-") + detail) +
           plat::Str(problems);
}

void WelcomeFFTest()
{
    SetCommand1(WaitMode + QStringLiteral("..."), true);
    DisableMenus();
    UpdateCmdStack(1, QStringLiteral("RCl"));
    NumMols = 1;
    // A missing logo leaves nothing to show or test: the program is ready all the same.
    QString logo = ProgDrive + ProgFolder + QStringLiteral("\\") + LogoFile;
    const bool haveLogo = !LogoFile.isEmpty() && plat::FileExists(logo);
    if (haveLogo) GetStrCoords(logo);
    const QString welcome = QStringLiteral("Welcome to Molecular Modeling with Corvane ") + VersionCaption();
    SetLabel2(welcome);
    const bool testable = haveLogo && NumAtoms > 0 && XtalData == 0;
    // What the box shows last (the progress, then the verdict) is what the user is meant to read.
    QString shown;
    const auto show = [&shown](const QString& text) {
        shown = text;
        SetText2(text);
    };
    if (testable) show(PleaseWaitStr + QStringLiteral("..while we check The Halvex Force Field.."));
    RefreshMainWindow();
    UpdateCmdStack(1, QStringLiteral("VIEWY"));

    double previous = 0;
    int problems = 0;
    QString problemText;
    if (KeyAnswer == YeaStr) KeyAnswer.clear();
    int p = 0;
    int turned = 0;
    // The display is a run: its CONTINUE stops it, and the stop ends with it.
    const RunStop run;
    // The logo turns about the centre of its box; the redraw keeps that point up to date.
    if (NumAtoms > 0) StrExtents(MolName(1), 0);
    do {
        ++p;
        WaitForUser(NayStr, 200);
        if (p < 5) continue;
        if (NumAtoms > 0) {
            RotateMol(MolName(1), turned, CentrePt(1), 4.0);
            ReDisplay();
        }
        if (p == 11) {
            SetCommand1(ContinueStr, true);
            show(SelfTestVerdict(problemText.isEmpty() ? 0 : problems));
        } else if (testable) {
            const double e = EnergySource()();
            if (previous != 0) {
                double diff = e - previous;
                RoundTo(diff, 4);
                if (diff != 0) {
                    problemText = QStringLiteral("Halvex has encountered a problem. ");
                    ++problems;
                }
            }
            const QString dots(p + 5, QLatin1Char('.'));
            show(dots + QStringLiteral("Testing the Halvex Force Field") + dots);
            previous = e;
        }
    } while (!StopAsked(run) && p <= 10);

    LogoExt.clear();
    // The message-loop pass ends a wait the way a key would, and a key the user pressed to stop
    // the display has already done so: both empty the prompt lines and the box. The welcome line
    // and the last text of the display stay in view all the same.
    WaitForUser(NayStr, -1);
    SetLabel2(welcome);
    if (!shown.isEmpty()) SetText2(shown);
    if (NumAtoms > 0) EraseMolData(MolName(1));
    MainPicture().clear();
    UpdateCmdStack(0, QString());
    UpdateCmdStack(0, QString());
    SetMainCaption(ProgName);
    EnableMenus();
}

} // namespace qb
