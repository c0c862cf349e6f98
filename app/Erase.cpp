#include "app/Erase.h"

#include "analysis/Analyse.h"
#include "dialogue/Ask.h"
#include "dialogue/CommandStack.h"
#include "app/ErrorReport.h"
#include "app/FileHelpers.h"
#include "model/Globals.h"
#include "model/SettingsState.h"
#include "model/StartupState.h"
#include "display/DisplayState.h"
#include "dialogue/DialogueState.h"
#include "app/LoadStructure.h"
#include "app/LoadSupport.h"
#include "dialogue/NumberHelpers.h"
#include "display/Redisplay.h"
#include "platform/PictureBox.h"


namespace qb {

void EraseMol()
{
    UpdateCmdStack(1, QStringLiteral("ES"));
    if (StrUnsaved != 0) TempBkupStr(5);
    // With a pair the user picks the molecule that goes. The way out is offered first, so that
    // O K or Enter alone (and Escape) erases nothing; only a chosen A or B is erased.
    QString molecule;
    if (NumMols == 2 && BatchMode != Yea) {
        molecule = Ask({.line1 = QStringLiteral("Select molecule A, or B"),
                        .line2 = QStringLiteral("The molecule chosen is erased; Exit erases neither."),
                        .answers = {ExitStr, MolName(1), MolName(2)},
                        .hint = QString()})
                       .choice;
        if (molecule != MolName(1) && molecule != MolName(2)) {
            UpdateCmdStack(0, QString());
            return;
        }
    }
    EraseMolData(molecule);
    MainPicture().clear();
    if (NumMols == 1 && NumAtoms > 0) {
        PlaceSingleMolecule();
        AutoSize = Yea;
        AutoFitDone = 0;
        ReDisplay();
    }
    UpdateCmdStack(0, QString());
    if (NumAtoms > 0) {
        // The names follow the molecule that is left (B's file when A was erased).
        LogBase.clear();
        SetLogName(1);
        SetMainCaption(ProgName + QStringLiteral(" - ") + StrName);
    } else {
        ClearMem(QStringLiteral("ReNew"));
    }
}

void EraseAllData()
{
    MolFile.Erase();
    ElemSym.Erase();
    AtomSym.Erase();
    CmdArgs.Erase();
    DispMode.Erase();
    Elaborated.Erase();
    CmdStack.Erase();
    SubStrAtoms.Erase();
    AtomType.Erase();
    AtomX.Erase();
    AtomY.Erase();
    AtomZ.Erase();
    Ligand.Erase();
    SubStrSlot.Erase();
    SubStrPi.Erase();
    PiSymbol.Erase();
    PiStatus.Erase();
    DihedAtoms.Erase();
    SelAtoms.Erase();
    SideList.Erase();
    FixSp3Atoms.Erase();
    MeasDetail.Erase();
    NonBondAtoms.Erase();
    ElemData.Erase();
    ENegFlag.Erase();
    AtomRad.Erase();
    MarkAtoms.Erase();
    AtomEngDetail.Erase();
    MovList.Erase();
    AtomNbrCache.Erase();
    DockAtoms.Erase();
    EngCharge.Erase();
    AromRingSize.Erase();
    EngTable.Erase();
    RingAtoms.Erase();
    AromIdx.Erase();
    SubStrMatch.Erase();
    DihedTab.Erase();
    XferVals.Erase();
    RefAtom.Erase();
    RecentFiles.Erase();
    CloseEveryWindow();
}

} // namespace qb
