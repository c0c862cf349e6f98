/*
 * Asks which molecule a command should act on and turns numbers into text. SelectMolAB leaves the
 * choice to SettleMolecule and hands it AskMolecule and a message box as callbacks, through which
 * it can reach the user.
 */
#include "dialogue/NumberHelpers.h"

#include "dialogue/CommandStack.h"
#include "model/Globals.h"
#include "model/StartupState.h"
#include "dialogue/DialogueState.h"
#include "dialogue/Prompt.h"
#include "model/SettleMolecule.h"
#include "platform/Text.h"

#include <array>
#include <cmath>

namespace qb {

// An empty request, or any under "QMEZ", offers A or B only. Other commands also offer both, even
// for a "C1" request; only a code containing "MINM" keeps the request as passed.
QString AskMolecule(QString request)
{
    if (request.isEmpty() || CurCmd == QLatin1String("QMEZ"))
        request = QStringLiteral("C1");
    else if (!CurCmd.contains(QLatin1String("MINM")))
        request = QStringLiteral("C2");
    return AskWhichMolecule(request == QLatin1String("C2"));
}

QString AskWhichMolecule(bool offerPair)
{
    QString suffix;
    if (offerPair) {
        Prompt(5) = QStringLiteral("A_+_B");
        suffix = QStringLiteral(", or both (A_+_B)?");
    } else {
        // Without this, a label left from an earlier prompt would stay in the table as a further
        // answer.
        Prompt(5).clear();
    }
    Prompt(1) = QStringLiteral("Select molecule A, or B") + suffix;
    Prompt(3) = QStringLiteral("A");
    Prompt(4) = QStringLiteral("B");
    DataIO(0, 1);
    return IOChoice;
}

void SelectMolAB(int& sel, QString& molecule, int& first, int& last, int atom)
{
    // The quick measuring command turns a molecule about an atom of either: it takes A's range
    // without asking.
    SettleMolecule(sel, molecule, first, last, atom, CurCmd == QLatin1String("MINQMS"), AskMolecule,
                   [](const QString& text) { InfoBox(text); });
}

QString LngStr(int n)
{
    return plat::Trim(plat::Str(n));
}

} // namespace qb
