// Structure data file reader and writer.
#include "app/StructureFile.h"
#include "dialogue/Ask.h"
#include "app/AppState.h"

#include "analysis/Charges.h"
#include "analysis/PartialBonds.h"
#include "dialogue/CommandStack.h"
#include "app/Erase.h"
#include "model/FileCheck.h"
#include "app/FileDialogue.h"
#include "app/FileHelpers.h"
#include "model/Globals.h"
#include "model/StartupState.h"
#include "dialogue/IOBoxControls.h"
#include "app/UnsavedChanges.h"
#include "app/LoadStructure.h"
#include "app/QbForm1.h"
#include "dialogue/Answers.h"
#include "dialogue/NumberHelpers.h"
#include "dialogue/Prompt.h"
#include "app/ShutDown.h"
#include "model/AtomRecord.h"
#include "display/ImageExport.h"
#include "energy/Energy.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/RtError.h"
#include "platform/Text.h"
#include "model/PathNames.h"

#include <QCursor>
#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <vector>

namespace qb {

namespace {

constexpr double kJPerKcal = 4.184083;

struct AtomLine {
    double x = 0, y = 0, z = 0;
    QString sym;
    double n = 0;
};

// What one reading of the file yields: the atom records the loading pass stores, the trailer
// (when met) and the counts of the counting pass.
struct ParsedFile {
    std::vector<AtomLine> atoms;
    bool hasTrailer = false;
    AtomLine trailer;
    int atomLines = 0;
    int heavyAtoms = 0;
};

bool EndsCounting(const QString& sym)
{
    return sym.startsWith(QLatin1Char('#')) || sym.size() >= 3;
}

// A symbol written padded to a fixed width ("Cl ", "H  ") is the element it names: with its
// blanks it read as a title of three characters, which ended the atom list there and silently
// dropped every atom after it. A title ("#...") keeps its text as written.
QString BareSymbol(const QString& sym)
{
    const QString bare = sym.trimmed();
    if (bare.isEmpty() || bare.startsWith(QLatin1Char('#'))) return sym;
    return bare;
}

bool IsAtomSymbol(const QString& sym)
{
    return !sym.startsWith(QLatin1Char('#')) && sym.size() >= 1 && sym.size() <= 3;
}

// Reads the records the counting and loading passes look at. The whole record set is read before
// the tables are touched, so a damaged file changes nothing.
ParsedFile ParseStructureFile(const QString& readPath, const QString& shownPath)
{
    ParsedFile p;
    try {
        plat::OpenFile f(readPath, plat::OpenMode::Input);
        bool countingDone = false;
        while (!plat::Eof(f)) {
            AtomLine r;
            plat::Input(f.No(), r.x, r.y, r.z, r.sym, r.n);
            r.sym = BareSymbol(r.sym);
            if (!countingDone) {
                if (r.sym != LonePairSym && r.sym != ElemSymbolH && r.sym.size() <= 3) ++p.heavyAtoms;
                if (EndsCounting(r.sym)) countingDone = true;
                else ++p.atomLines;
            }
            // After the counted atom lines the next record is the trailer, whatever its symbol.
            const bool countedAllStored =
                countingDone && p.atomLines > 1 && static_cast<int>(p.atoms.size()) == p.atomLines;
            if (countedAllStored || !IsAtomSymbol(r.sym)) {
                p.trailer = r;
                p.hasTrailer = true;
                break;
            }
            // A molecule marker is a whole number of the runtime's Long range; one beyond it is
            // damage, found here before a table is touched.
            if (!plat::FitsLong(r.n)) plat::RaiseRt(62, QStringLiteral("ReadStrFile"));
            p.atoms.push_back(r);
        }
    } catch (const plat::RtError& e) {
        if (e.number() == 53 || e.number() == 76 || e.number() == 75) throw;
        plat::RaiseRt(62, QStringLiteral("ReadStrFile"), BadFormatMsg(shownPath));
    }
    // Nothing but blanks: no record at all is as damaged as a broken one.
    if (p.atoms.empty() && !p.hasTrailer)
        plat::RaiseRt(62, QStringLiteral("ReadStrFile"), BadFormatMsg(shownPath));
    return p;
}

// Field 1 of the trailer, the energy unit (a Long: 1 kcal/mol, 2 kJ/mol; converters write 0).
// A value beyond the Long range names no unit. 0 without a trailer.
int TrailerUnit(const ParsedFile& p)
{
    if (!p.hasTrailer || !plat::FitsLong(p.trailer.x)) return 0;
    return plat::CLng(p.trailer.x);
}

void ShowStatus(const QString& text)
{
    SetCtlText(IOCtl::Label1, text);
    RefreshCtl(IOCtl::Label1);
}

void SetBusyPointer(bool busy)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    if (busy) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else QGuiApplication::restoreOverrideCursor();
}

// Sizes the tables for the structure about to be installed after atom `counter`. Returns false
// when it cannot be held.
bool SizeTablesFor(const StructureFileFacts& facts, int atoms, int counter, const QString& path)
{
    const int need = 3 * facts.heavyAtoms + 10;
    if (!path.contains(QLatin1String("qblogo"))) PeakAtomNeed = std::max(PeakAtomNeed, need);
    if (facts.heavyAtoms > MaxAtomCap) {
        TooManyAtomsMsg();
        return false;
    }
    TooManyAtoms = YesNo::Of(PeakAtomNeed > MaxAtomCap);
    // Every atom record must find a slot: the structure is refused rather than cut short.
    const int required = counter + atoms + 1;
    return EnsureAtomRoom(std::max(std::min(PeakAtomNeed, MaxAtomCap), required));
}

// The R-factor line of a crystal structure: the first line naming an R factor or a resolution,
// as found.
void FindRFactor(const QString& readPath, StructureFileFacts& facts)
{
    const QStringList lines = plat::ReadAllLines(readPath);
    for (const QString& raw : lines) {
        const QString line = plat::Trim(raw);
        const int r = plat::InStr(line, QStringLiteral("R_Factor ="));
        const int h = plat::InStr(line, QStringLiteral("Resolution_High ="));
        if (r > 0) facts.rFactor = plat::Left(plat::Mid(line, r), 20);
        if (h > 0) facts.rFactor = plat::Left(plat::Mid(line, h), 27);
        if (r > 0 || h > 0) {
            facts.rFactorFound = true;
            break;
        }
    }
}

} // namespace

QString RecordSafeText(const QString& s)
{
    QString t = s;
    t.replace(QLatin1Char('"'), QLatin1Char('\''));
    return t;
}

QString BadFormatMsg(const QString& path)
{
    return QStringLiteral("The structure data file has blank lines or bad format - ") + path;
}

QString CleanedCopyPath(const QString& strPath)
{
    return ProgDrive + ProgFolder + QStringLiteral("\\data\\rewrifile") + plat::Right(strPath, 4);
}

QByteArray CleanStructureText(const QByteArray& raw, bool& changed)
{
    changed = false;
    QByteArray out;
    out.reserve(raw.size() + raw.size() / 16 + 2);
    const qsizetype n = raw.size();
    const char* data = raw.constData();
    qsizetype i = 0;
    QByteArray edited;
    while (i < n) {
        // A line runs to its CR, LF or CR LF (a lone CR ends a line as well; gluing such lines
        // would join their records), or to the end of the data.
        qsizetype e = i;
        bool marks = false;  // a tab (kept as a blank, to keep two fields apart) or a backspace
        while (e < n && data[e] != '\n' && data[e] != '\r') {
            marks = marks || data[e] == '\t' || data[e] == '\b';
            ++e;
        }
        QByteArrayView text(data + i, e - i);
        if (marks) {
            edited.clear();
            for (const char c : text)
                if (c != '\b') edited += c == '\t' ? ' ' : c;
            text = edited;
        }
        const bool crlf = e + 1 < n && data[e] == '\r' && data[e + 1] == '\n';
        i = e + (crlf ? 2 : (e < n ? 1 : 0));
        // Each test stands on its own, so a file reads the same whatever its line ends.
        if (marks || !crlf || text.isEmpty()) changed = true;
        const bool leaveOut = text.contains(QByteArrayView("0,0,0,\"\""));
        if (leaveOut) changed = true;
        const bool blank = text.trimmed().isEmpty();
        if (!blank && !leaveOut) {
            out += text;
            out += "\r\n";
        } else if (blank && !text.isEmpty()) {
            changed = true;
        }
    }
    return out;
}

bool EnsureAtomRoom(int required)
{
    if (required > MaxAtomCap) {
        TooManyAtomsMsg();
        return false;
    }
    if (required > AtomCapacity || required > MaxAtoms) {
        SetBusyPointer(true);
        ShowStatus(QStringLiteral("Redimensioning the data arrays to accommodate the structure."));
        AtomCapacity = std::max(AtomCapacity, required);
        DimAtomArrays(AtomCapacity);
        SetBusyPointer(false);
    }
    return true;
}

CleanedFile::CleanedFile(const QString& path) : readPath_(path)
{
    const QByteArray raw = plat::ReadAllBytes(path);
    bool changed = false;
    const QByteArray clean = CleanStructureText(raw, changed);
    if (!changed) return;
    const QString copy = CleanedCopyPath(path);
    plat::MakeFolderChain(FolderOf(copy).chopped(1));
    plat::WriteAllBytes(copy, clean);
    readPath_ = copy;
    copyMade_ = true;
}

CleanedFile::~CleanedFile()
{
    if (!copyMade_) return;
    try {
        if (plat::FileExists(readPath_)) plat::Kill(readPath_);
    } catch (const plat::RtError&) {
        // A copy that cannot be removed now is removed before the next read.
    }
}

bool TransitionBondsInUse(int index)
{
    return TSBond.InBounds(index, 0, 0) && TSBond(index, 0, 0) == 1;
}

Structure ReadStructureFile(const QString& path, StructureFileFacts& facts)
{
    facts = StructureFileFacts{};
    // Cleaning pass: a file that needs it is cleaned into a temporary copy and the copy is read.
    const CleanedFile cleanedFile(path);
    const QString& readPath = cleanedFile.ReadPath();
    const ParsedFile parsed = ParseStructureFile(readPath, path);
    if (plat::LCase(plat::Right(path, 3)) == QLatin1String("xxs")) FindRFactor(readPath, facts);

    Structure read;
    const int atoms = static_cast<int>(parsed.atoms.size());
    read.SizeAtomTables(atoms, LigSlotCap);
    for (int i = 1; i <= atoms; ++i) {
        const AtomLine& r = parsed.atoms[static_cast<std::size_t>(i - 1)];
        AtomRecord a;
        a.x = r.x;
        a.y = r.y;
        a.z = r.z;
        a.sym = r.sym;
        PutAtom(read, i, a);
        if (i == 1) facts.firstMarker = plat::CLng(r.n);
        else if (plat::CLng(r.n) != facts.firstMarker) facts.sameMarker = false;
    }
    facts.heavyAtoms = parsed.heavyAtoms;
    facts.hasTrailer = parsed.hasTrailer;
    facts.unit = TrailerUnit(parsed);
    if (parsed.hasTrailer) facts.energyField = parsed.trailer.n;

    // A pair file is one the modeller wrote (unit 1 or 2) whose every atom carries the same
    // marker, the first atom of B, between 2 and the atom count. Converters write serial numbers
    // there, which never make a pair.
    int marker = 1;
    if (facts.sameMarker && (facts.unit == 1 || facts.unit == 2) && facts.firstMarker >= 2 &&
        facts.firstMarker <= atoms)
        marker = facts.firstMarker;
    read.NumAtoms = atoms;
    read.NumMols = marker > 1 ? 2 : 1;
    read.A = {1, marker > 1 ? marker - 1 : atoms};
    read.B = marker > 1 ? AtomRange{marker, atoms} : AtomRange{atoms + 1, 0};
    const int index = marker > 1 ? 3 : 1;
    read.Mols.MolFile(index) = path;
    if (parsed.hasTrailer) {
        const QString& t = parsed.trailer.sym;
        read.Mols.MolTitle(1) = t.startsWith(QLatin1Char('#')) ? t.mid(1) : t;
        if (marker > 1) read.Mols.MolTitle(2) = read.Mols.MolTitle(1);
        read.Mols.MolEnergy(index, 0) = facts.energyField;
    }
    return read;
}

Structure ReadStructureFile(const QString& path)
{
    StructureFileFacts facts;
    return ReadStructureFile(path, facts);
}

int InstallStructure(const Structure& read, int after)
{
    int n = after;
    for (int i = 1; i <= read.NumAtoms; ++i) {
        ++n;
        ClearAtomSlot(n);
        PutAtom(n, TakeAtom(read, i));
    }
    return n;
}

void ReadStrFile(int& counter, QString& molName)
{
    TooManyAtoms = Nay;
    const QString cleaned = CleanedCopyPath(MolFile(CurMol));
    KillFiles(cleaned);
    QString path = MolFile(CurMol);
    QString found;
    int readOnly = 0;
    ChkFileExists(path, found, readOnly);
    MolFile(CurMol) = path;
    // A read-only file is read like any other: the reader never writes to it.
    if (found != YeaStr) return;

    ShowStatus(QStringLiteral("Processing the data from - ") + path);
    StructureFileFacts facts;
    const Structure read = ReadStructureFile(path, facts);

    // R-factor line of a crystal structure, after the trailer.
    if (plat::LCase(plat::Right(path, 3)) == QLatin1String("xxs")) {
        if (facts.rFactorFound) RFactorText = facts.rFactor;
        // A quoted line from the converters keeps no closing quote.
        if (RFactorText.endsWith(QLatin1Char('"'))) RFactorText.chop(1);
    }

    const int titleSlotStart = CurMol;
    int titleSlot = titleSlotStart;
    for (int cycle = 1; cycle <= 2; ++cycle) {
        if (cycle == 2) ShowStatus(QStringLiteral("Processing the data from - ") + path);
        if (!SizeTablesFor(facts, read.NumAtoms, counter, path)) return;
        // A new molecule A must not run into a molecule B parked above it: B moves further up.
        const int lastNew = counter + read.NumAtoms;
        if (molName == MolName(1) && NumMols == 2 && LastAtomB >= FirstAtomB && FirstAtomB > counter &&
            lastNew >= FirstAtomB) {
            MolBNewFirst = std::max(MaxAtoms, lastNew + 1);
            RelocateMolB();
        }

        WaitForUser(QStringLiteral("NAY"), 100);
        ShowStatus(QStringLiteral("Loading - ") + path);
        int idx = 0;
        WhichMol(0, 0, molName, idx);
        if (idx < 1 || idx > 3) idx = CurMol >= 1 && CurMol <= 3 ? CurMol : 1;
        MolEnergy(idx, 0) = 0;
        MolTitle(titleSlot).clear();
        TrailerRead = 0;

        const int startCounter = counter;
        counter = InstallStructure(read, counter);
        const int atomsRead = counter - startCounter;

        if (facts.hasTrailer) {
            double e = facts.energyField;
            // Counts and markers the converters put in the energy field are not energies.
            if (e == counter || e == counter + 1 || e == atomsRead || e == atomsRead + 1 || e == 1 ||
                e == facts.firstMarker)
                e = 0;
            const int unit = facts.unit;
            if (EngUnitFactor == 1.0 && unit == 2) e = e / kJPerKcal;
            else if (EngUnitFactor != 1.0 && unit <= 1) e = e * kJPerKcal;
            MolEnergy(idx, 0) = e;
            MolTitle(titleSlot) = read.Mols.MolTitle(1);
            TrailerRead = 1;
        }
        WaitForUser(QStringLiteral("NAY"), 100);

        const int marker = read.NumMols == 2 ? read.B.first : 1;
        if (marker == 1) {
            if (molName == MolName(3)) {
                molName = MolName(1);
                NumMols = 1;
            }
            return;
        }
        if (molName == MolName(3)) {
            FirstAtomB = marker;
            MolTitle(2) = MolTitle(1);
            return;
        }
        molName = MolName(3);
        titleSlot = 2;
        counter = 0;
    }
}

bool WriteStrFile(int& index)
{
    // The structure counts as saved only once its file is written: a cancelled name, a refused
    // target or a failed write leave it as unsaved as it was.
    struct UnsavedUnlessWritten {
        int before = StrUnsaved;
        bool written = false;
        ~UnsavedUnlessWritten()
        {
            if (!written) StrUnsaved = before;
        }
    } unsaved;
    StrUnsaved = 0;
    const int oldCurMol = CurMol;
    CurMol = index;
    if (index == 3) MolTitle(3).clear();
    MolPairEnergies(1);
    if (LogBase.isEmpty()) SetLogName(index);
    // The energy refresh chooses each molecule in turn; the file dialogue below names the
    // molecule being written, so that a save-as of B or of the pair never renames A.
    CurMol = index;

    int attr = 0;
    bool ranDialogue = false;
    // The names as they were: a write that fails puts them back, so the molecule is never left
    // named after a file that was not written.
    const std::array<QString, 3> namesBefore{MolFile(1), MolFile(2), MolFile(3)};
    if (CmdIn(QStringLiteral("SVASTRB"))) {
        const QString remembered = MolFile(index);
        QString chosen = MolFile(index);
        int mode = 0;
        GetDataFile(chosen, attr, mode);
        ranDialogue = true;
        if (chosen.isEmpty()) {
            MolFile(index) = remembered;
            index = oldCurMol;
            CurMol = oldCurMol;
            return false;
        }
        // A title that only named the old file names the new one: a structure saved under a new
        // name must not carry the old name in its title line.
        QString oldTag;
        SourceTag(oldTag, remembered);
        if (!oldTag.isEmpty() && MolTitle(index).compare(oldTag, Qt::CaseInsensitive) == 0 &&
            !SameFile(remembered, chosen))
            MolTitle(index).clear();
        MolFile(index) = chosen;
        if (index == 1) SplitPairName();
    } else if (CurCmd == AsvMode) {
        const QString templates = plat::LCase(ProgDrive + ProgFolder + QStringLiteral("\\templates\\"));
        const QString file = MolFile(index);
        if (plat::LCase(file).startsWith(templates)) {
            // A template is never overwritten by an auto-save: the copy goes to the data folder.
            MolFile(index) = ProgDrive + ProgFolder + QStringLiteral("\\data\\") + file.mid(templates.size());
        }
    }

    int sel = index;
    QString molecule;
    int first = -1, last = 0;
    SelectMolAB(sel, molecule, first, last, 0);
    if (first < 1) first = 1;

    QString file = MolFile(index);
    if (plat::LCase(file).contains(QLatin1String(".xcc")) ||
        plat::LCase(SecondCopy).contains(QLatin1String(".xcc")))
        return false;  // crystal coordinate files are written by the crystal file routine only

    if (ranDialogue && attr > 0) {
        if (!ConfirmDataLoss(QStringLiteral("File -") + QStringLiteral(" ") + file + QStringLiteral(" ") +
                                 QStringLiteral("- is write protected."),
                             QStringLiteral("Change it's status back to read/write?")))
            return false;
        try {
            plat::SetAttr(file, plat::AttrNormal);
        } catch (const plat::RtError&) {
        }
    }

    if (!file.contains(QLatin1String("tempdatabkup.sxs")) && MolTitle(index).isEmpty())
        SourceTag(MolTitle(index), file);

    const QString ext3 = plat::LCase(plat::Right(file, 3));
    if (ext3 == QLatin1String("sxs") && TransitionBondsInUse(index)) {
        file = ChangeExt(file, QStringLiteral("txs"));
    } else if (ext3 == QLatin1String("xxs") && XrayHLpOnly == 2) {
        file = ChangeExt(file, QStringLiteral("dxs"));
    } else if (ext3.endsWith(QLatin1String("xs")) && ext3.size() == 3 &&
               !QStringLiteral("xxstxsxsrxsdxs").contains(ext3)) {
        file = ChangeExt(file, QStringLiteral("ixs"));
    }
    // A protected file is not written over: the user is told, and no name changes, so the title,
    // the formula line and the file name keep agreeing.
    if (plat::FileExists(file) && (plat::GetAttr(file) & plat::AttrReadOnly)) {
        for (int i = 1; i <= 3; ++i) MolFile(i) = namesBefore[static_cast<std::size_t>(i - 1)];
        index = oldCurMol;
        CurMol = oldCurMol;
        Ask({.line1 = file + QStringLiteral(" is protected (read-only); unprotect it or use Save As")});
        return false;
    }
    MolFile(index) = file;

    const int marker = (molecule == MolName(3) && NumMols == 2) ? FirstAtomB : 1;
    double energy = MolEnergy(index, 1);
    if (energy != 0) RoundTo(energy, 4);
    const int unit = EngUnitFactor == 1.0 ? 1 : 2;
    if (MolTitle(index).isEmpty()) SourceTag(MolTitle(index), file);
    const QString title = QStringLiteral("#") + RecordSafeText(MolTitle(index));

    // Z is written mirrored straight from the tables, so the tables are never left mirrored when
    // a write fails part way.
    auto writeTo = [&](const QString& target) {
        plat::OpenFile out(target, plat::OpenMode::Replace);
        for (int i = first; i <= last; ++i) {
            QString sym = AtomSym(i);
            sym = RecordSafeText(StripPiMark(sym));
            plat::Write(out, {RoundedTo(AtomX(i), 7) + 0.0, RoundedTo(AtomY(i), 7) + 0.0,
                              RoundedTo(-AtomZ(i), 7) + 0.0, sym, marker});
        }
        plat::Write(out, {unit, 0, 0, title, energy});
        out.Close();
    };
    try {
        writeTo(file);
    } catch (const plat::RtError& e) {
        for (int i = 1; i <= 3; ++i) MolFile(i) = namesBefore[static_cast<std::size_t>(i - 1)];
        // The report names the structure's own file; the name that failed goes into its details.
        const QString told = e.description().isEmpty() ? plat::RtErrorText(e.number()) : e.description();
        throw plat::RtError(e.number(), e.source(), told + QStringLiteral(" - ") + file);
    }
    unsaved.written = true;
    NoteSavedStructure();
    if (!SecondCopy.isEmpty() && !SameFile(SecondCopy, file)) writeTo(SecondCopy);
    // Written: the copy was this file's, and the next molecule's save must not find it.
    SecondCopy.clear();

    if (MolTitle(index).contains(QLatin1String("_temp"))) MolTitle(index).clear();
    LogBase.clear();
    sel = index;
    first = -1;
    SelectMolAB(sel, molecule, first, last, 0);

    // The title names the file just written (a Save As or a rename-and-save gives a new one).
    const QString nameA = plat::UCase(FileNameOf(MolFile(1)));
    StrName = NumMols == 2 ? nameA + PairSepStr + plat::UCase(FileNameOf(MolFile(2))) : nameA;
    if (QbForm1* f = Form1()) f->setWindowTitle(ProgName + QStringLiteral(" - ") + StrName);
    AddRecentFile();
    CopyPrintImage(QStringLiteral("Normal"));
    SetCtlText(IOCtl::Text2, QString());
    if (LogoExt.isEmpty() && !plat::LCase(file).contains(QLatin1String("\\searches")) &&
        CmdIn(QStringLiteral("SVARB")))
        CountRun();
    return true;
}

} // namespace qb
