// Saving structures and the XYZ export.
#include "app/SaveStructure.h"

#include "analysis/Charges.h"
#include "dialogue/Ask.h"
#include "dialogue/CommandStack.h"
#include "app/FileHelpers.h"
#include "model/Globals.h"
#include "model/StartupState.h"
#include "dialogue/DialogueState.h"
#include "dialogue/IOBoxControls.h"
#include "app/LoadStructure.h"
#include "dialogue/NumberHelpers.h"
#include "dialogue/Prompt.h"
#include "app/StructureFile.h"
#include "energy/Energy.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "model/PathNames.h"

namespace qb {

QString XyzExportName(const QString& strPath)
{
    // The extension dot decides, so "mol.first.sxs" keeps its whole stem. Lower case, as the
    // format's own extension is written on the host.
    return ChangeExt(strPath, QStringLiteral("xyz"));
}

QString XyzLine(const QString& sym, double x, double y, double z)
{
    // The standard atom line, as other programs read it: the symbol and x, y, z in fixed notation
    // (Z mirrored into the file convention). Adding 0.0 turns a rounded -0 into 0.
    auto fixed = [](double v) { return QString::number(RoundedTo(v, 6) + 0.0, 'f', 6); };
    const QString blank = QStringLiteral(" ");
    return sym + blank + fixed(x) + blank + fixed(y) + blank + fixed(-z);
}

QStringList SaveStr(const QString& mode, int index)
{
    QStringList written;
    if (NumAtoms < 2) {
        if (NumAtoms == 1)
            SetCtlText(IOCtl::Label1, QStringLiteral("A single atom is not saved."));
        return written;
    }
    UpdateCmdStack(1, mode);
    int lastIndex = NumMols == 2 ? 3 : 1;
    if (mode == AsvMode) {
        if (index == 0) {
            LogBase.clear();
            SetLogName(0);
        } else {
            lastIndex = index;
        }
    } else if (mode == SvaMode) {
        LogBase.clear();
        SetLogName(0);
    } else {
        lastIndex = 0;
    }
    for (int i = 1; i <= lastIndex; ++i) {
        int k = i;
        if (WriteStrFile(k)) written << MolFile(i);
    }
    UpdateCmdStack(0, QString());
    return written;
}

bool AutoSaveWanted(double stored, double current, int trailerRead)
{
    if (current == 0) return false;
    if (stored == 0 && trailerRead == 0) return true;
    // The energy stored at the load is the one to beat, trailer or not: a file without one gets
    // its energy computed as it is read, and a minimised structure from it is saved like any other.
    return stored > current;
}

void AutoSaveChanged()
{
    if (NumAtoms == 0) return;
    if (LogoExt.isEmpty()) {
        LogoExt = QStringLiteral("nologo");
        MolSummaryView(QString());
        LogoExt.clear();
    }
    MolPairEnergies(1);
    auto wantsSave = [](int m) { return AutoSaveWanted(MolEnergy(m, 0), MolEnergy(m, 1), TrailerRead); };
    // A file written without a question is named where the user looks.
    const auto tell = [](int m) {
        SetCtlText(IOCtl::Label1, QStringLiteral("The lower energy was saved to ") + MolFile(m) + QStringLiteral("."));
    };
    if (NumMols >= 1 && MolFile(1) == LoadedMolInfo(1, 1) && FormulaA == LoadedMolInfo(2, 1) &&
        wantsSave(1)) {
        SaveStr(AsvMode, 1);
        tell(1);
    }
    if (NumMols == 2 && MolFile(2) == LoadedMolInfo(1, 2) && FormulaB == LoadedMolInfo(2, 2) &&
        wantsSave(2)) {
        SaveStr(AsvMode, 2);
        tell(2);
    }
}

void WriteXyzFile()
{
    UpdateCmdStack(1, QStringLiteral("WXYZ"));
    int sel = NumMols == 2 ? 3 : 1;
    QString molecule = MolName(sel);
    int first = -1, last = 0;
    SelectMolAB(sel, molecule, first, last, 0);
    if (first < 1) first = 1;
    CurMol = sel;
    const QString file = XyzExportName(MolFile(sel));
    // The export name can be the very file the structure was imported from (mol.xyz gives
    // mol.sxs, whose export is mol.xyz): an existing file is replaced only when the user says so.
    if (plat::FileExists(file) &&
        !ConfirmDataLoss(QStringLiteral("That structure data file already exists, over-write it?"), file)) {
        CurMol = 1;
        UpdateCmdStack(0, QString());
        return;
    }

    int count = 0;
    for (int i = first; i <= last; ++i)
        if (!LoneSyms.contains(AtomSym(i))) ++count;
    // The comment line names the structure as it is now called: the stem the export shares with
    // the structure file (a title read from the file may belong to a name it had before).
    const QString title = StemOf(FileNameOf(file));
    {
        plat::OpenFile out(file, plat::OpenMode::Replace);
        plat::Print(out, {LngStr(count)});
        plat::Print(out, {title});
        for (int i = first; i <= last; ++i) {
            if (LoneSyms.contains(AtomSym(i))) continue;  // lone pairs, lone electrons, erased slots
            QString sym = AtomSym(i);
            plat::Print(out, {XyzLine(StripPiMark(sym), AtomX(i), AtomY(i), AtomZ(i))});
        }
        out.Close();
    }
    CurMol = 1;
    sel = 1;
    molecule = MolName(1);
    first = -1;
    SelectMolAB(sel, molecule, first, last, 0);
    Ask({.line1 = QStringLiteral("The XYZ file has been stored."), .line2 = file});
    UpdateCmdStack(0, QString());
}

} // namespace qb
