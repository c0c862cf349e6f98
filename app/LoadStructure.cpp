#include "app/LoadStructure.h"
#include "app/UnsavedChanges.h"
#include "platform/MsgBox.h"
#include "analysis/Formula.h"
#include "app/AppState.h"
#include "app/BatchMinimise.h"

#include "analysis/Analyse.h"
#include "analysis/Connectivity.h"
#include "analysis/Delocalisation.h"
#include "construct/Construction.h"
#include "dialogue/Ask.h"
#include "dialogue/CommandStack.h"
#include "app/CrystalFile.h"
#include "app/ErrorReport.h"
#include "model/FileCheck.h"
#include "app/FileDialogue.h"
#include "app/FileHelpers.h"
#include "app/ForeignImport.h"
#include "model/AtomData.h"
#include "model/Globals.h"
#include "model/SettingsState.h"
#include "model/StartupState.h"
#include "display/DisplayState.h"
#include "dialogue/DialogueState.h"
#include "app/LoadSupport.h"
#include "dialogue/NumberHelpers.h"
#include "dialogue/Prompt.h"
#include "app/SaveStructure.h"
#include "app/ShutDown.h"
#include "app/StructureFile.h"
#include "display/Redisplay.h"
#include "energy/Energy.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "model/PathNames.h"

#include <algorithm>

namespace qb {

using plat::InStr;
using plat::LCase;
using plat::Left;
using plat::Len;
using plat::Mid;
using plat::Right;
using plat::Trim;
using plat::UCase;

namespace {

constexpr QLatin1String kDefault("default");

void CallDelocWarn()
{
    QString mode = kDefault;
    DelocWarn(mode);
}

// A notice of the load, waiting for O K; a batch run has nobody to read it and goes on at once
// with the first line in the status line.
void InfoPrompt(const QString& line1, const QString& line2)
{
    if (BatchMode == Yea) {
        SetLabel1(line1);
        // Without a window the error stream is where the run can say why it ends.
        plat::ErrorStreamNote(QStringLiteral("Corvane - Information"), plat::Trim(line1 + QStringLiteral(" ") + line2));
        return;
    }
    Ask({.line1 = line1, .line2 = line2, .hint = QString()});
}

// A file that cannot be loaded is told.
void LoadFailurePrompt(const QString& line1)
{
    InfoPrompt(line1, QStringLiteral("Check the coordinate data source file."));
}

void Mirror(const QString& name)
{
    if (NumAtoms > 0) Enantiomerize(name, 0);
}

QString LoadedName() { return NumMols == 2 ? MolName(3) : MolName(1); }

// Reads the molecule's file into the tables after atom `counter`. A file that cannot be read
// (missing, damaged, unreachable) is told in the I/O BOX and reads as no atoms; the tables are
// left as they were.
void ReadMolecule(int& counter, QString& molName, QString& path)
{
    const QString file = MolFile(CurMol);
    const QString lc = LCase(file);
    try {
        if (lc.endsWith(QStringLiteral("lc")) || lc.endsWith(QStringLiteral("cc"))) {
            QString ext = QStringLiteral(".x") + Right(lc, 2);
            XrayCoords(counter, ext, path);
            ForeignSource = Yea;
            CountRun();
        } else {
            ReadStrFile(counter, molName);
        }
    } catch (const plat::RtError& e) {
        LoadFailurePrompt(ErrMessage(e.number(), file));
        return;
    }
    FindSourceFile();
}

// Atoms from..to whose symbol has no atom data row; their symbols, each once, joined by two blanks.
int CountUnknownAtoms(int from, int to, QString& symbols)
{
    int n = 0;
    QStringList seen;
    for (int i = from; i <= to; ++i) {
        const QString& sym = AtomSym(i);
        if (sym.isEmpty() || AtomDataRow(sym) != 0) continue;
        ++n;
        if (!seen.contains(sym)) seen << sym;
    }
    symbols = seen.join(QStringLiteral("  "));
    return n;
}

QString UnknownAtomsText(int count, const QString& symbols)
{
    return plat::Str(count) + (count == 1 ? QStringLiteral(" atom was") : QStringLiteral(" atoms were")) +
           QStringLiteral(" not recognised: ") + symbols;
}

} // namespace

QString TempBackupFile() { return ProgDrive + ProgFolder + QStringLiteral("\\data\\tempdatabkup.sxs"); }
QString PrevBackupFile() { return ProgDrive + ProgFolder + QStringLiteral("\\temp\\tempdatabkup.sxs"); }

QString FormulaOfRange(int first, int last) { return FormulaOf(first, last); }

void MolSummaryView(const QString& axis)
{
    if (NumAtoms < 2) return;
    UpdateCmdStack(1, CurCmd == QStringLiteral("RCg") ? QStringLiteral("MFRCg") : QStringLiteral("MF"));
    FormulaA = FormulaOfRange(1, LastAtomA);
    const QString labelA = MolFile(1).contains(QStringLiteral("\\")) ? UCase(FileNameOf(MolFile(1))) : QString();
    QString labelB;
    if (NumMols == 2) {
        FormulaB = FormulaOfRange(FirstAtomB, LastAtomB);
        labelB = MolFile(2).contains(QStringLiteral("\\")) ? UCase(FileNameOf(MolFile(2))) : QString();
    } else {
        FormulaB.clear();
    }
    if (LogoExt.isEmpty() && axis != ExitStr) {
        QString l1 = QStringLiteral("Molecule ") + QStringLiteral(" ") + QStringLiteral("A ->") + QStringLiteral(" ") +
                     labelA + QStringLiteral(" - ") + FormulaA + MidDotStr;
        if (NumMols == 2)
            l1 += Blank4Str + QStringLiteral("Molecule ") + QStringLiteral(" ") + QStringLiteral("B ->") +
                  QStringLiteral(" ") + labelB + QStringLiteral(" - ") + FormulaB + MidDotStr;
        const bool lp = FormulaA.contains(LonePairSym) || FormulaB.contains(LonePairSym);
        const QString l2 = plat::Str(NumAtoms) + QStringLiteral(" ") + QStringLiteral("Atoms") + QStringLiteral(" ") +
                           (lp ? QStringLiteral("and Lone Electron/pairs") : QString()) + QStringLiteral(" ") +
                           QStringLiteral("in") + plat::Str(NumMols) + QStringLiteral(" ") +
                           (NumMols == 2 ? QStringLiteral("logical structures.") : QStringLiteral("logical structure."));
        const bool batch = CmdArgs(2) == QStringLiteral("invnt") || CmdArgs(2) == QStringLiteral("minx");
        ShowPrompt2(l1, l2, batch ? 2 : 1);
    }
    UpdateCmdStack(0, QString());
}

namespace {

// The formula of the molecules in memory, A's and then B's, as the backup formula is kept.
QString FormulaInMemory()
{
    QString f = Trim(FormulaOfRange(1, LastAtomA));
    if (NumMols == 2) f += QStringLiteral("  ") + Trim(FormulaOfRange(FirstAtomB, LastAtomB));
    return f;
}

} // namespace

void TempBkupChk()
{
    CurFormula = FormulaInMemory();
    if (!Trim(BkupFormula).isEmpty() && !CurFormula.isEmpty()) {
        // Both sides are built the same way, so an unchanged structure compares equal.
        if (Trim(BkupFormula) != CurFormula || MolChanged(2) != 0) {
            StrUnsaved = 1;
        } else if (MolChanged(1) != 0 || StructureChangedSinceSaved()) {
            // A minimisation changes no formula and sets no flag: the geometry itself tells.
            if (XtalData == 0) {
                AutoSaveChanged();
                TempBkupStr(0);
            } else if (MolFile(1).contains(QStringLiteral("xxs")) && XrayHLpOnly == 1) {
                XrayHLpOnly = 2;
            }
            MolChanged(1) = 0;
        }
    }
    // A structure whose rename was declined is not asked again by the idle check.
    if (StrUnsaved == 1) TempBkupStr(1);
}

void TempBkupStr(int ask)
{
    if (AutoTempFile == Nay || NumMols == 0 || NumAtoms == 0) return;
    const int entryMol = CurMol;
    UpdateCmdStack(1, AsvMode);
    const int index = NumMols == 2 ? 3 : 1;
    const QString data = TempBackupFile();
    const QString prev = PrevBackupFile();
    const QString file = MolFile(index);
    if (plat::FileExists(data))
        CopyFileOver(data, prev);
    else if (!file.isEmpty() && plat::FileExists(file))
        CopyFileOver(file, prev);
    MolFile(0) = file;
    if (!file.isEmpty() && LCase(file) != LCase(data) && plat::FileExists(file)) CopyFileOver(file, data);
    UpdateCmdStack(0, QString());

    if (Elaborated(index) == NayStr) {
        MolEnergy(index, 0) = 0;
        MolEnergy(index, 1) = 0;
    }
    if (ask != 0 && StrUnsaved != 0) {
        // The question shows the structure as it is now (a structure built since the last check
        // has had no formula taken yet).
        CurFormula = FormulaInMemory();
        LogBase.clear();
        SetLogName(index);
        MolTitle(index).clear();
        SetLogName(index);
        const Reply rename = Ask(
            {.line1 = QStringLiteral("The molecular structure was changed.") + QStringLiteral("  ") + CurFormula +
                      QStringLiteral("  ") + BkupFormula,
             .line2 = QStringLiteral("The current name might be invalid. Rename and save the structure temporarily now?"),
             .answers = {YesStr, NoStr},
             .hint = NumMols == 2 ? QStringLiteral("Each structure will be saved, and then the pair together.") : QString()});
        if (rename.choice == YesStr) {
            UpdateCmdStack(1, QStringLiteral("SVAST"));
            for (int i = 1; i <= index; ++i) {
                int k = i;
                WriteStrFile(k);
                if (!TempCopyName(i).isEmpty() && LCase(TempCopyName(i)) != LCase(MolFile(i)) &&
                    plat::FileExists(MolFile(i)))
                    CopyFileOver(MolFile(i), TempCopyName(i));
            }
            UpdateCmdStack(0, QString());
        }
        // Asked once: the answer stands until the structure changes again. "No" renames nothing
        // and writes nothing, so the changes stay unsaved (and Exit still asks about them).
        MolChanged(1) = 0;
        MolChanged(2) = 0;
        BkupFormula = CurFormula;
        if (rename.choice != YesStr) {
            StrUnsaved = UnsavedRenameDeclined;
            // Left without a word, "No" looked like nothing at all; it kept the name and saved
            // nothing, and the user is told so and how to save.
            SetLabel1(QStringLiteral("Nothing was saved: the changed structure keeps the name ") + StrName +
                      QStringLiteral(". Structure > Save As saves it under a new name."));
        }
    }
    CurMol = entryMol;
}

void LoadStr()
{
    UpdateCmdStack(1, QStringLiteral("RC"));
    StoreDiheds = Yea;
    DihedScanOn = Nay;
    CallDelocWarn();
    DisableMenus();
    if (StrUnsaved != 0) TempBkupStr(1);
    if (NumMols == 0 || NumAtoms == 0) NumMols = 1;

    BatchMode = Nay;
    const QString keyword = CmdArgs(2);
    if (keyword == QStringLiteral("limit")) QuietAnalysis = Yea;
    if (!keyword.isEmpty() && InStr(QStringLiteral("invntminxshow"), keyword) > 0) {
        BatchMode = Yea;
        NoTidy = 1;
    }
    QString file = Len(CmdArgs(1)) >= 2 ? CmdArgs(1) : QString();

    SetCommand2Caption(WaitMode);
    GetStrCoords(file);
    SetCommand2Caption(OKStr);

    if (NumAtoms > 0) {
        StrLoaded = 1;
    } else {
        NumMols = 0;
        StrLoaded = 0;
    }
    // A batch run ends here even when its file could not be loaded: the program that started it
    // waits for it to end.
    if (keyword == QStringLiteral("minx")) {
        if (NumAtoms > 0)
            BatchMinLog();
        else
            ExitProg();
    }
    if (keyword == QStringLiteral("invnt")) {
        if (NumAtoms > 0) WriteMolLogRecord();
        ExitProg();
    }
    SetDihedArray(QStringLiteral("none"));
    UpdateCmdStack(0, QString());
    EnableMenus();
}

namespace {

// The molecule a load fills: A into empty memory, B beside a held A; with two held, the one the
// user replaces (none when the user leaves).
QString MoleculeToFill()
{
    QString molName;
    if (LastAtomA == 0 && NumMols == 1) {
        molName = MolName(1);
        CurMol = 1;
    } else if (LastAtomA > 0 && NumMols == 1) {
        molName = MolName(2);
    } else if (NumMols == 2) {
        // With changes not yet saved, replacing a molecule drops them: the lit first answer, which
        // O K or Enter alone takes, is then the one that keeps them.
        std::vector<QString> answers = {MolName(1), MolName(2), ExitStr};
        if (StrUnsaved != 0 || StructureChangedSinceSaved()) answers = {ExitStr, MolName(1), MolName(2)};
        const QString replaced = Ask({.line1 = QStringLiteral("Replace molecule A or B, or exit, no change, (EXIT)"),
                                      .answers = answers,
                                      .hint = QString()})
                                     .choice;
        if (replaced == MolName(1) || replaced == MolName(2)) {
            molName = replaced;
            MolFile(3).clear();
        }
    }
    return molName;
}

// No file came: a missing or refused one is told; the molecules in memory stay as they were.
void KeepMemoryWithoutFile(QString& path, int slot, const QString& prevFile, int prevNumMols, bool memoryEmpty,
                           int entryMol)
{
    const QString tested = MolFile(slot);
    bool told = false;
    if (!tested.isEmpty() && !plat::FileExists(tested)) {
        LoadFailurePrompt(QStringLiteral("Datafile ") + tested + QStringLiteral(" is missing"));
        told = true;
    } else if (!tested.isEmpty()) {
        // Found but refused by the plausibility test: the user learns why.
        const QString reason = ImplausibleReason(tested);
        if (!reason.isEmpty()) {
            LoadFailurePrompt(QStringLiteral("Datafile ") + tested + QStringLiteral(" ") + reason);
            told = true;
        }
    }
    MolFile(slot) = prevFile;
    path = prevFile;
    if (memoryEmpty) {
        NumMols = prevNumMols;
        // Back to idle: nothing of the request stays in the status lines.
        if (told) {
            SetLabel1(QString());
            SetLabel2(QString());
        }
        return;
    }
    // Nothing changed: the current molecule is the one it was.
    CurMol = entryMol;
    ReDisplay();
}

// The reading begins: its command and caption; what the last load left is cleared.
void BeginReading()
{
    UpdateCmdStack(1, QStringLiteral("RCg"));
    SetText2(QStringLiteral("Getting Structure Coordinate Data.."));
    PendingMsg(1).clear();
    PendingMsg(2).clear();
    DelocDetect = DelocDetectDef;
    ForeignSource = Nay;
    ReadSrcFile.clear();
    ReadSrcExt.clear();
    RFactorText.clear();
    MolLogDesc.clear();
    SettingsSt().MolLogMol = 0;
    SetLabel6(QStringLiteral("I/O BOX ->"));
    PlusAtoms.Fill(0);
    MolChanged(1) = 1;
    // A stop asked of earlier work (clearing the memory ends with one) does not hold for the
    // structure now read: left standing, it turned the next minimisation away without a word.
    if (StopReq == StopRequest::Yea) StopReq = StopRequest::Nay;
}

// A library unpacked by the companion: abc_cif.lib is read as abc.cif.
void ReadLibraryAsItsFile(QString& file)
{
    if (LCase(file).endsWith(QStringLiteral(".lib"))) {
        const QString s = Left(file, Len(file) - 4);
        const int p = plat::InStrRev(s, QStringLiteral("_"));
        if (p >= 4) {
            const QString target = Left(s, p - 1) + QStringLiteral(".") + Mid(s, p + 1);
            if (!plat::FileExists(target)) CopyFileOver(file, target);
            MolFile(CurMol) = target;
            file = target;
        }
    }
}

// The library's parts: the library goes to the x-ray folder, and the user is told where its parts
// are and which failed.
void NoteUnpackedLibrary(const QString& source, int libCount)
{
    const int dot = ExtDotPos(source);
    const QString lib = (dot > 0 ? Left(source, dot - 1) : source) + QStringLiteral("_") +
                        Right(source, 3) + QStringLiteral(".lib");
    const QString xray = ProgDrive + ProgFolder + QStringLiteral("\\xray\\");
    if (plat::FileExists(lib) && LCase(FolderOf(lib)) != LCase(xray)) {
        const QString target = xray + FileNameOf(lib);
        // Never over a file that is already there.
        if (!plat::FileExists(target)) {
            plat::FileCopy(lib, target);
            plat::Kill(lib);
        }
    }
    QString folder = FolderOf(source);
    // The parts are named by what they were converted into (a PDB library gives
    // .xxs files, a CIF one .xcc files).
    const QString converted = MolFile(CurMol);
    const int partDot = ExtDotPos(converted);
    const QString partExt = partDot > 0 ? LCase(Mid(converted, partDot + 1)) : QStringLiteral("xcc");
    const QString& failures = AppSt().LibraryFailures;
    PendingMsg(1) = QStringLiteral("The library of") + plat::Str(libCount) +
                    QStringLiteral(" files has been unpacked into .") + UCase(partExt) + QStringLiteral(" files,");
    PendingMsg(2) = QStringLiteral("in folder ") + Left(folder, std::max(0, Len(folder) - 1)) +
                    QStringLiteral(".") +
                    (failures.isEmpty() ? QStringLiteral(" The first file is displayed.")
                                        : QStringLiteral(" The first converted file is displayed. Not converted: ") +
                                              failures);
    PendingFile = folder + QStringLiteral("*.") + partExt;
}

// The user's own file under the conversion's name stays as it was; the next Load lists it beside
// the new one.
void NoteKeptConversion(const QString& source)
{
    const QString kept = FileNameOf(AppSt().ConversionKept);
    PendingMsg(1) = kept + QStringLiteral(" is kept as it was: the conversion of ") + FileNameOf(source) +
                    QStringLiteral(" was written to ") + FileNameOf(AppSt().ConversionWritten) +
                    QStringLiteral(",");
    PendingMsg(2) = QStringLiteral("which is displayed. The next Load lists both.");
    const QString& keptPath = AppSt().ConversionKept;
    const int keptDot = ExtDotPos(keptPath);
    PendingFile = keptDot > 0 ? Left(keptPath, keptDot - 1) + QStringLiteral("*") + Mid(keptPath, keptDot)
                              : keptPath;
}

// Foreign formats go through the companion program; the converted file is then the one read.
// False when nothing came of it.
bool ConvertIfForeign(QString& file, QString& path)
{
    QString convertedExt;
    // The whole extension decides first: an Alchemy ".alc" file ends like a crystal ".xlc" one.
    const int extDot = ExtDotPos(file);
    const QString fileExt = extDot > 0 ? LCase(Mid(file, extDot + 1)) : QString();
    const bool foreignExt = !fileExt.isEmpty() && ForeignExts.split(u' ', Qt::SkipEmptyParts).contains(fileExt);
    if (foreignExt || InStr(QStringLiteral("xslcc"), LCase(Right(file, 2))) == 0) {
        ForeignSource = Yea;
        int libCount = 0;
        QString mark, status;
        const QString source = file;
        AppSt().ImportedSource = source;
        ImportForeign(convertedExt, mark, status, libCount);
        if (Len(status) < 5) {
            path = MolFile(CurMol);
            int attr2 = 0;
            // A batch run takes the converted file as it is: nobody is there to confirm it in the
            // file window.
            int mode2 = BatchMode != Yea && ((BeginnerMode != Nay && LogoExt.isEmpty()) || ExplorerFirst == 1) ? 0 : 1;
            GetDataFile(path, attr2, mode2);
            SecondCopy.clear();
            FindSourceFile();
            if (libCount >= 2) {
                NoteUnpackedLibrary(source, libCount);
            } else if (!AppSt().ConversionKept.isEmpty()) {
                NoteKeptConversion(source);
            }
            file = MolFile(CurMol);
            if (file.isEmpty() || path.isEmpty()) return false;
        } else {
            // A user who answered "No" to the incompatibility question has been told all there is:
            // the file is there and unread, not missing, and nothing is opened for viewing.
            // The companion's own reason is the line the user needs; the file itself is not
            // opened: a viewer the user did not ask for is an editor where it can be changed.
            if (BatchMode != Yea && status != QLatin1String("userabort")) {
                const QString reason = status.startsWith(QStringLiteral("filerror")) ? AppSt().ImportFailure : QString();
                InfoPrompt(status.startsWith(QStringLiteral("filerror")) ? QStringLiteral("Content or Format Errors.")
                                                                         : QStringLiteral("The working file is missing."),
                           reason.isEmpty() ? QStringLiteral("Check the coordinate data source file.") : reason);
            }
            AppSt().ImportFailure.clear();
            return false;
        }
    }
    return true;
}

// Nothing read: the molecules in memory go back to their places and names.
void KeepMemoryAsItWas(QString& path, bool movedB, bool loadB, bool memoryEmpty, int slot, const QString& prevFile)
{
    if (movedB) {
        MolBNewFirst = LastAtomA + 1;
        RelocateMolB();
    }
    if (loadB) {
        NumMols = 1;
        FirstAtomB = LastAtomA + 1;
    }
    if (memoryEmpty) {
        LastAtomA = 0;
        NumMols = 0;
        NumAtoms = 0;
        SetLabel1(QString());
        SetLabel2(QString());
        MolFile(slot).clear();
        CurMol = slot;
        path.clear();
        UpdateCmdStack(0, QString());
        return;
    }
    Mirror(LoadedName());
    MolFile(slot) = prevFile;
    path = prevFile;
    SetLogName(loadB ? 1 : 0);
    AutoFitDone = 0;
    ReDisplay();
    UpdateCmdStack(0, QString());
    return;
}

// The counters and file names by the molecule that was read: A, B or the pair. Returns its index.
int BookReadMolecule(const QString& molName, int counter, bool loadB, bool structureFile)
{
    int index = 1;
    if (molName == MolName(1) && NumMols <= 1) {
        LastAtomA = counter;
        NumAtoms = counter;
        FirstAtomB = counter + 1;
        LastAtomB = 0;
        NumMols = 1;
        if (structureFile) PlaceMol(MolName(1), 4);
        MolFile(2).clear();
        MolFile(3).clear();
    } else if (molName == MolName(1)) {
        LastAtomA = counter;
        MolBNewFirst = counter + 1;
        RelocateMolB();
        PlaceMol(MolName(1), 2);
    } else if (molName == MolName(2)) {
        NumMols = 2;
        LastAtomB = counter;
        NumAtoms = counter;
        PlaceMol(MolName(2), 3);
        // B's file beside A's, so that the pair can be saved together; never over another file.
        const QString besideA = FolderOf(MolFile(1)) + FileNameOf(MolFile(2));
        if (!FolderOf(MolFile(1)).isEmpty() && !plat::FileExists(besideA) && plat::FileExists(MolFile(2)))
            XCopyFile(MolFile(2), besideA);
        MolFile(3).clear();
        index = 2;
    } else if (molName == MolName(3)) {
        LastAtomB = counter;
        NumAtoms = counter;
        LastAtomA = FirstAtomB - 1;
        NumMols = 2;
        if (loadB) MolFile(1) = MolFile(2);
        MolFile(2).clear();
        MolFile(3).clear();
        SplitPairName();
        index = 3;
    }
    return index;
}

// Crystal data keep their atoms as read; a structure file has its unbonded and too close atoms
// deleted.
void SetCrystalData()
{
    if (InStr(QStringLiteral("XXSXCCXLC"), UCase(Right(MolFile(CurMol), 3))) > 0) {
        XtalData = 1;
        XrayHLpOnly = 1;
        DelUnbondedSet = 0;
        DelTooCloseSet = 0;
    } else {
        XtalData = 0;
        XrayHLpOnly = 0;
        DelUnbondedSet = 1;
        DelTooCloseSet = 1;
        CallDelocWarn();
    }
}

// The energies, picture, caption, backup and summary of what was loaded; a molecule of fewer than
// two atoms, which the analysis erased, is told.
void FinishLoad(QString& path, int index, bool changedBefore, int unknown, const QString& unknownSyms)
{
    if (NumAtoms > 0) {
        // Transition-state bonds settle only in a second analysis.
        if (NumAtoms <= MaxEngAtoms &&
            (TransitionBondsInUse(1) || TransitionBondsInUse(2) || TransitionBondsInUse(3)))
            AnalyseStr(NumAtoms);
        MolPairEnergies(0);
        const YesNo keepAutoSize = AutoSize;
        AutoSize = Yea;
        AutoFitDone = 0;
        ReDisplay();
        AutoSize = keepAutoSize;
        SetMainCaption(ProgName + QStringLiteral(" - ") + StrName);
        SetText2(MolFile(1) + Blank4Str + MolFile(2));

        int sel = 0, first = 0, last = 0;
        QString which = NumMols == 2 ? MolName(3) : MolName(1);
        SelectMolAB(sel, which, first, last, 0);
        SetLogName(NumMols == 2 ? 3 : 1);
        SourceTag(MolTitle(CurMol), MolFile(CurMol));
        MolEngError(CurMol) = Nay;
        RecoveryPath.clear();

        KillFiles(ProgDrive + ProgFolder + QStringLiteral("\\data\\tempdatabkup*.*"));
        TempBkupStr(0);
        if (!changedBefore) NoteSavedStructure();
        AddRecentFile();
        if (!CmdHas(QStringLiteral("MINM"))) {
            MolSummaryView(XExtentLarger(index == 2 ? 2 : 1) ? QStringLiteral("X") : QStringLiteral("Y"));
            LoadedMolInfo(1, 1) = MolFile(1);
            LoadedMolInfo(1, 2) = MolFile(2);
            LoadedMolInfo(2, 1) = FormulaA;
            LoadedMolInfo(2, 2) = FormulaB;
        }
        BkupFormula = Trim(FormulaA) + (NumMols == 2 ? QStringLiteral("  ") + Trim(FormulaB) : QString());
        if (LogoExt.isEmpty() && NewStrImage != 0) ExportPictureWhenMissing(MolFile(CurMol));
        // The energy data of the earlier structure do not describe this one.
        if (FormActive(7) == 1) CloseWindow(QStringLiteral("QbForm7"));
        if (LCase(Right(MolFile(CurMol), 4)) == QStringLiteral(".cix") &&
            LCase(plat::Right(ReadSrcExt, 4)) == QStringLiteral(".cif"))
            InfoPrompt(QStringLiteral("The asymmetric unit is a fragment of the molecular structure."), QString());
        if (unknown > 0)
            InfoPrompt(UnknownAtomsText(unknown, unknownSyms),
                       QStringLiteral("The atom data file holds no entry for these symbols."));
        if (LogoExt.isEmpty() && (NumUnbonded > 0 || NumCoordErr > 0) && BeginnerMode == Yea)
            InfoPrompt(QStringLiteral("Structure importation can be set to keep or delete, unbonded or"),
                       QStringLiteral("mis-sited, atoms. Use STRUCTURE - LOAD - REVIEW STRUCTURE DATA"));
        path = MolFile(CurMol);
    } else {
        // The analysis erases a molecule of fewer than two atoms; the user is told, not left with
        // its progress text as if it were still working.
        LastAtomA = 0;
        NumMols = 0;
        LoadFailurePrompt(QStringLiteral("The structure has fewer than two atoms; nothing was loaded."));
    }
}

} // namespace

void GetStrCoords(QString& path)
{
    const int entryMol = CurMol;
    // Changes to the molecule already in memory stay unsaved when a second one is loaded beside it.
    // A recovery copy holds changes its file has not seen.
    const bool changedBefore = (NumAtoms > 0 && StructureChangedSinceSaved()) || !RecoveryPath.isEmpty();
    // 1. The molecule to fill.
    QString molName = MoleculeToFill();
    if (molName.isEmpty()) {
        path = NumMols == 2 ? MolFile(3) : MolFile(1);
        return;
    }
    const bool loadB = molName == MolName(2);
    // The molecule's own slot: the reading and the prompts on the way may change CurMol.
    const int slot = loadB ? 2 : 1;
    CurMol = slot;
    const QString prevFile = MolFile(slot);
    const int prevNumMols = NumMols;
    const bool memoryEmpty = NumAtoms == 0;

    // 2. The file.
    int attr = 0, mode = 0;
    GetDataFile(path, attr, mode);
    // The file window names a second copy for every file it resolves; for a load it names none
    // to write. Left set, the next save that asks for no name (Save, an auto-save) wrote A, or
    // the pair, into the data folder under B's name.
    SecondCopy.clear();
    if (MolFile(slot).isEmpty() || path.isEmpty()) {
        KeepMemoryWithoutFile(path, slot, prevFile, prevNumMols, memoryEmpty, entryMol);
        return;
    }

    // 3. Reading starts.
    BeginReading();
    auto giveUp = [&]() {
        MolFile(slot) = memoryEmpty ? QString() : prevFile;
        CurMol = slot;
        path = MolFile(slot);
        UpdateCmdStack(0, QString());
    };

    // 4. A library unpacked by the companion: abc_cif.lib is read as abc.cif.
    QString file = MolFile(CurMol);
    ReadLibraryAsItsFile(file);

    // 5. Foreign formats go through the companion program.
    if (!ConvertIfForeign(file, path)) {
        giveUp();
        return;
    }

    // 6. Display preparation: the molecules in memory go to their pair positions and into the
    // files' mirror convention while the new one is read.
    const bool structureFile = !(LCase(file).endsWith(QStringLiteral("lc")) || LCase(file).endsWith(QStringLiteral("cc")));
    const QString before = LoadedName();
    if (NumAtoms > 0) {
        PicScaleReset();
        if (structureFile) {
            PlaceMol(MolName(1), 2);
            if (NumMols == 2) PlaceMol(MolName(2), 3);
        }
        Mirror(before);
    } else {
        StoreScaleReference();
    }

    // 7. Where the new atoms go.
    DimAtomArrays(AtomCapacity);
    int counter = 0;
    bool movedB = false;
    if (loadB) {
        FirstAtomB = LastAtomA + 1;
        counter = LastAtomA;
    } else if (!(LastAtomA == 0 && NumMols == 1)) {
        MolBNewFirst = MaxAtoms;
        RelocateMolB();
        movedB = true;
    }
    const int startCounter = counter;
    const QString askedFor = molName;

    // 8. Read.
    ReadMolecule(counter, molName, path);

    // Atoms whose symbol the atom data do not know are told, by count and symbol. A file of
    // nothing else loads nothing: it counts as read empty.
    const int firstRead = molName == askedFor ? startCounter + 1 : 1;
    QString unknownSyms;
    const int unknown = CountUnknownAtoms(firstRead, counter, unknownSyms);
    const bool allUnknown = unknown > 0 && unknown == counter - firstRead + 1;
    if (allUnknown && molName == askedFor) {
        InfoPrompt(UnknownAtomsText(unknown, unknownSyms), QStringLiteral("Nothing was loaded."));
        counter = startCounter;
    }

    // 9. Nothing read: the molecules in memory stay as they were. A pair file read in place of B
    // restarts the counter from atom 1, so an unchanged counter alone does not mean nothing came.
    if (counter == startCounter && molName == askedFor) {
        KeepMemoryAsItWas(path, movedB, loadB, memoryEmpty, slot, prevFile);
        return;
    }

    // 10. No automatic zoom while the molecules are placed.
    const bool zoom = DispMode(0) == QStringLiteral("Zoom");
    if (zoom) DispMode(0) = QStringLiteral("NoZoom");

    // 11. Bookkeeping by the molecule that was read.
    const int index = BookReadMolecule(molName, counter, loadB, structureFile);
    CurMol = index;
    SettingsSt().MolLogMol = index;

    // 12. Names.
    SetLogName(index);
    for (int i = 1; i <= NumAtoms; ++i) PiSymbol(i) = 0;

    // 13. Crystal data.
    SetCrystalData();

    // 14. Back into the tables' convention, then the analysis.
    if (zoom) DispMode(0) = QStringLiteral("Zoom");
    Mirror(LoadedName());
    FixHLengths = 1;
    const int atomsA = LastAtomA;
    const int atomsB = NumMols == 2 ? LastAtomB - FirstAtomB + 1 : 0;
    DimAtomArrays(std::max(atomsA, atomsB) + 1);
    OneElecMode = 0;
    NumNoData = 0;
    NoDataTypes.clear();
    BkupFormula.clear();
    BondTol = BondTolSet;
    AnalyseStr(NumAtoms);

    // 15. Energies, picture, caption, backup, summary.
    FinishLoad(path, index, changedBefore, unknown, unknownSyms);
    UpdateCmdStack(0, QString());
}

} // namespace qb
