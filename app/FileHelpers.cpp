// File, name and element helpers.
#include "app/FileHelpers.h"
#include "analysis/Formula.h"
#include "app/AppState.h"
#include "model/PathNames.h"

#include "analysis/Analyse.h"
#include "app/Erase.h"
#include "model/FileCheck.h"
#include "model/AtomRecord.h"
#include "model/Globals.h"
#include "model/StartupState.h"
#include "dialogue/IOBoxControls.h"
#include "display/Position.h"
#include "app/LoadStructure.h"
#include "dialogue/NumberHelpers.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/RtError.h"
#include "platform/Text.h"

#include <algorithm>
#include <vector>

namespace qb {

void SourceTag(QString& title, const QString& path)
{
    if (path.isEmpty()) return;
    QString fileName, base;
    SplitFileName(path, fileName, base);
    title = fileName;
    if (!ReadSrcExt.isEmpty()) title = fileName + QStringLiteral(" from ") + base + ReadSrcExt;
}

void FindSourceFile()
{
    ReadSrcFile.clear();
    ReadSrcExt.clear();
    const QString file = CurMol >= MolFile.LBound() && CurMol <= MolFile.UBound() ? MolFile(CurMol) : QString();
    const QString ext3 = plat::LCase(plat::Right(file, 3));
    if (ext3.size() < 3 || !QStringLiteral("dxsxxs").contains(ext3)) return;
    const QString stem3 = file.left(file.size() - 3);
    const QString folder = FolderOf(file);
    bool found = false;
    // The file just converted is the source, though other foreign files of the same name (an
    // earlier conversion of a .mol beside this .pdb) may sort before it.
    const QString imported = AppSt().ImportedSource;
    const QString importedExt = plat::LCase(plat::Right(imported, 3));
    if (!imported.isEmpty() && plat::LCase(imported.left(imported.size() - 3)) == plat::LCase(stem3) &&
        ForeignExts.contains(importedExt) && plat::FileExists(imported)) {
        ReadSrcExt = QStringLiteral(".") + importedExt;
        ReadSrcFile = file.left(file.size() - 4) + ReadSrcExt;
        found = true;
    }
    try {
        // Beside the file: the first companion whose extension is a foreign one.
        for (const QString& name : found ? QStringList() : plat::DirList(stem3 + QStringLiteral("*"))) {
            const QString e = plat::LCase(plat::Right(name, 3));
            if (e.size() == 3 && ForeignExts.contains(e) && (folder + name).size() == file.size()) {
                ReadSrcExt = QStringLiteral(".") + e;
                ReadSrcFile = file.left(file.size() - 4) + ReadSrcExt;
                found = true;
                break;
            }
        }
    } catch (const plat::RtError&) {
    }
    if (!found) {
        QString fileName, base;
        SplitFileName(file, fileName, base);
        for (int k = 0; k <= ForeignExtLast && k <= ForeignExtList.UBound(); ++k) {
            const QString e = plat::Trim(ForeignExtList(k));
            if (e.isEmpty()) continue;
            QString sub = e;
            if (e == QLatin1String("cix")) sub = QStringLiteral("cif");
            else if (e == QLatin1String("ent")) sub = QStringLiteral("pdb");
            else if (e == QLatin1String("inp") || e.contains(QLatin1String("mm"))) sub = QStringLiteral("mmx");
            QString pattern = ProgDrive + ProgFolder + QStringLiteral("\\xray\\") + sub + QStringLiteral("\\") +
                              base + QStringLiteral(".*");
            QString yes;
            int ro = 0;
            ChkFileExists(pattern, yes, ro);
            if (yes == YeaStr) {
                ReadSrcFile = pattern;
                ReadSrcExt = QStringLiteral(".") + e;
                found = true;
                break;
            }
        }
    }
    if (found) {
        ForeignSource = Yea;
        SetCtlText(IOCtl::Label6, QStringLiteral("Read ") + plat::UCase(plat::Right(ReadSrcFile, 3)));
        SetBackColour(IOCtl::Label6, 65280);
        RefreshCtl(IOCtl::Label6);
    } else {
        ReadSrcFile.clear();
        SetCtlText(IOCtl::Label6, QStringLiteral("I/O BOX ->"));
    }
}

void AtomicWeight(const QString& sym, double& weight) { weight = ElementWeight(sym); }

void ElementIndex(QString& sym, int& idx)
{
    const bool noDefault = idx < 0;
    idx = 0;
    sym = plat::Trim(sym);
    if (sym.isEmpty()) {
        sym = ElemSymbolC;
        idx = 1;
        return;
    }
    sym = plat::UCase(sym.left(1)) + plat::LCase(sym.mid(1));
    if (sym.size() > 3) sym = sym.left(3);
    if (sym == QLatin1String("Lp")) sym = LonePairSym;
    else if (sym == QLatin1String("Le")) sym = LoneElecSym;
    const int n = ElemData.InBounds(0, 0) ? static_cast<int>(plat::RoundHalfEven(ElemData(0, 0))) : 0;
    for (int k = 1; k <= n && k <= ElemSym.UBound(); ++k)
        if (ElemSym(k) == sym) {
            idx = k;
            return;
        }
    if (!noDefault) {
        sym = ElemSymbolC;
        idx = 1;
    }
}

namespace {
// One atom as RelocateMolB moves it: its record and its partners (slots 1 to MaxLig).
struct MovedAtom {
    AtomRecord atom;
    std::vector<int> lig;
};

MovedAtom TakeMoved(int i)
{
    MovedAtom m{TakeAtom(i), std::vector<int>(static_cast<size_t>(MaxLig) + 1, 0)};
    for (int s = 1; s <= MaxLig; ++s) m.lig[static_cast<size_t>(s)] = Ligand(i, s);
    return m;
}

// The partner numbers move with the molecule by the shift.
void PutMoved(int i, const MovedAtom& m, int shift)
{
    PutAtom(i, m.atom);
    for (int s = 1; s <= MaxLig && s < static_cast<int>(m.lig.size()); ++s) {
        const int p = m.lig[static_cast<size_t>(s)];
        Ligand(i, s) = p != 0 ? p + shift : 0;
    }
}
} // namespace

void RelocateMolB()
{
    if (MolBNewFirst == 0) {
        NumAtoms = NumMols == 2 ? LastAtomB : LastAtomA;
        if (NumAtoms + 1 <= AtomDim) DelAtom(NumAtoms + 1);
        DelAtom(0);
        return;
    }
    if (NumMols < 2) {
        const int t = MolBNewFirst;
        FirstAtomB = t;
        NumAtoms = LastAtomA;
        MolBNewFirst = 0;
        if (t <= AtomDim) DelAtom(t);
        DelAtom(0);
        // The compaction counts B's place from A; the caller asked for this slot.
        FirstAtomB = t;
        return;
    }
    const int t = MolBNewFirst;
    const int f = FirstAtomB;
    // Judged before any growth of the tables: parking asks for the upper half as it is now.
    const bool movedDown = t < MaxAtoms;
    const int nB = LastAtomB - f + 1;
    std::vector<MovedAtom> saved;
    for (int i = f; i <= NumAtoms; ++i) {
        saved.push_back(TakeMoved(i));
        DelAtom(i);
    }
    // B keeps all its atoms: the tables must reach its last new slot before it is written.
    const int lastNew = t + nB - 1;
    if (lastNew > AtomDim) DimAtomArrays((lastNew + 1) / 2 + 1);
    for (int k = 0; k < nB && k < static_cast<int>(saved.size()); ++k)
        PutMoved(t + k, saved[static_cast<size_t>(k)], t - f);
    FirstAtomB = t;
    LastAtomB = lastNew;
    if (movedDown) {
        const int top = std::min(2 * MaxAtoms - 2, AtomDim);
        for (int i = LastAtomB + 1; i <= top; ++i)
            if (AtomType(i) > 0) DelAtom(i);
    }
    NumAtoms = LastAtomB;
    MolBNewFirst = 0;
    // The new first slot of B is the capacity asked for, raised so that B still fits behind it.
    int capacity = t;
    if (2 * std::max(capacity, 11) < LastAtomB) capacity = (LastAtomB + 1) / 2 + 1;
    DimAtomArrays(capacity);
    // B parked in the upper half stays there until its caller moves it back: the analysis would
    // compact the tables and bring it down again at once.
    if (movedDown) AnalyseStr(1);
}

} // namespace qb
