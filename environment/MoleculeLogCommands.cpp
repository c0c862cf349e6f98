// The modeller's side of the molecule log: the record of the current structure (keywords asked
// after a load, functional groups, formula, energy), its lookup, the check for vanished files at
// shut-down, the view, and the search that copies the hits into the searches folder. The file's
// form and its locked rewrite are the shared module's (MoleculeLog.h).
#include "environment/Environment.h"
#include "environment/EnvironmentState.h"
#include "environment/MoleculeLog.h"

#include "analysis/Formula.h"
#include "analysis/FuncGroups.h"
#include "dialogue/DialogueServices.h"
#include "dialogue/Ask.h"
#include "dialogue/CommandStack.h"
#include "dialogue/DialogueState.h"
#include "dialogue/IOBoxControls.h"
#include "energy/Energy.h"
#include "environment/InfoList.h"
#include "model/FileTools.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/PathNames.h"
#include "model/Rounding.h"
#include "model/SettingsState.h"
#include "model/StartupState.h"

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/RtError.h"
#include "platform/Text.h"

#include <QCoreApplication>

namespace qb {

namespace {

constexpr QLatin1String kOmitted("omitted");


mollog::LockWait LogLockWait()
{
    return {.waitMs = 60000, .yield = [] { QCoreApplication::processEvents(); }};
}

// A rewrite that could not take place is told; the log stays as it was.
void TellLogNotWritten(mollog::RewriteResult r)
{
    if (r == mollog::RewriteResult::Written) return;
    const QString why = r == mollog::RewriteResult::Busy
                            ? QStringLiteral("The Molecule Log is in use by another program; it was left unchanged.")
                            : QStringLiteral("The Molecule Log could not be rewritten; it was left unchanged.");
    Ask({.line1 = why, .line2 = MoleculeLogFile()});
}

// "A - 12.3456 kcal/mol" or "A - Partial Structure." for molecule k ("A" 1, "B" 2). A new energy
// is kept and the molecule's file saved, so that the file carries it.
QString EnergyText(int k, const QString& name)
{
    double e = 0;
    bool have = false;
    if (Elaborated(k) == YeaStr && CalcMolEnergy(0, name, e)) {
        RoundTo(e, 4);
        have = true;
        if (e != MolEnergy(k, 1)) {
            MolEnergy(k, 1) = e;
            HooksSt().SaveStructure(AsvMode, k);
        }
    }
    const QString prefix = name + QStringLiteral(" - ");
    if (!have || !(e > 0)) return prefix + QStringLiteral("Partial Structure.");
    return prefix + plat::Trim(NumToStr(e)) + EngUnitText;
}

} // namespace

QString MoleculeLogFile() { return mollog::LogPath(ProgRoot()); }

void MakeMolLog()
{
    const QString path = MoleculeLogFile();
    if (plat::FileExists(path)) return;
    plat::WriteAllLines(path, mollog::HeaderLines(plat::DateText()));
}

void FindMolLogEntry(int& found, QString& modeDesc)
{
    const bool full = modeDesc == QLatin1String("Full");
    modeDesc.clear();
    MolLogDesc.clear();
    found = 0;
    const QString path = CurMol >= 1 && CurMol <= MolFile.UBound() ? MolFile(CurMol) : QString();
    QStringList lines;
    if (path.isEmpty() || !path.contains(QLatin1Char('\\')) || !mollog::ReadLog(MoleculeLogFile(), lines)) return;
    UpdateCmdStack(1, QStringLiteral("MoLogF"));
    const mollog::Lookup hit = mollog::FindRecord(lines, path, full);
    if (full && hit.hits > 0) found = 1;
    modeDesc = hit.description;
    MolLogDesc = hit.description;
    UpdateCmdStack(0, QString());
}

void LookUpMolLog(int& found, QString& desc)
{
    desc = QStringLiteral("Full");
    FindMolLogEntry(found, desc);
    if (found == 0) {
        desc.clear();
        int byName = 0;
        FindMolLogEntry(byName, desc);
    }
}

void AskMolLogKW(int askAgain)
{
    // As at idle: with nobody to answer (an unattended run, a script with no answer left) the
    // structure is not logged, rather than taking the next answer meant for something else.
    if (NobodyToAnswer() && CurCmd != QLatin1String("MLKW")) {
        MolLogDesc = kOmitted;
        return;
    }
    if (HooksSt().FindSourceFile) HooksSt().FindSourceFile();
    QString hint = QStringLiteral("Functional group data are added automatically.");
    if (askAgain != 0) {
        hint = MolLogDesc;
        MolLogDesc = kOmitted;
    }
    if (MolLogDesc.isEmpty() || MolLogDesc == kOmitted) {
        IOAnswer.clear();
        if (plat::LCase(MolFile(CurMol)).contains(QLatin1String("_temp"))) {
            MolLogDesc = kOmitted;
        } else {
            const Reply r = Ask({.line1 = QStringLiteral("Enter keywords, a IUPAC/CIF/PDB name into the I/O Box for the Molecule Log."),
                                 .line2 = QStringLiteral("Select, or enter ") + kOmitted +
                                          QStringLiteral(" into the I/O Box, to skip logging the molecule."),
                                 .answers = {QStringLiteral("write"), kOmitted},
                                 .hint = hint,
                                 .mode = 1,
                                 .takes = {.takesElementClick = false}});
            const QString answer = r.typed;
            if (plat::LCase(answer).contains(kOmitted) || plat::LCase(r.choice).contains(kOmitted))
                MolLogDesc = kOmitted;
            else if (r.choice == QLatin1String("write") || answer == hint)
                MolLogDesc.clear();
            else
                MolLogDesc = plat::Trim(answer);
        }
    }
    if (!MolLogDesc.contains(kOmitted)) WriteMolLog(0);
}

void UpdtMolLogKW()
{
    // An unattended run (or a script that has no answer left) has nobody to ask: the structure is
    // not logged, and nothing is copied. The inventory run writes its records itself.
    if (NobodyToAnswer() && CurCmd != QLatin1String("MLKW")) {
        MolLogDesc = kOmitted;
        return;
    }
    // After a load the question is about the file that was read: with a pair in memory the
    // current molecule is the pair, whose name stays a proposal until the pair is saved, and a
    // structure loaded as A or B that is logged already is not asked for again.
    struct KeepCurMol {
        int mol = CurMol;
        ~KeepCurMol() { CurMol = mol; }
    } keep;
    const int loaded = SettingsSt().MolLogMol;
    if (CurCmd != QLatin1String("MLKW") && CurMol == 3 && (loaded == 1 || loaded == 2)) CurMol = loaded;
    int found = 0;
    QString desc;
    LookUpMolLog(found, desc);
    int askAgain = 0;
    if (CurCmd == QLatin1String("MLKW")) {
        found = 0;
        askAgain = 1;
    }
    if (found != 0) return;
    SetCtlText(IOCtl::Label6, QString());
    AskMolLogKW(askAgain);
    // A structure logged from anywhere also gets a copy, and a record, in the program's data tree.
    const QString own = MolFile(CurMol);
    const QString folder = plat::LCase(own).endsWith(QLatin1String("xxs")) ? QStringLiteral("\\xray\\")
                                                                           : QStringLiteral("\\data\\");
    const QString copy = plat::LCase(ProgRoot() + folder + FileNameOf(own));
    if (plat::LCase(own) == copy) return;
    if (!plat::FileExists(copy)) XCopyFile(own, copy);
    if (MolLogDesc.contains(kOmitted) || !plat::FileExists(copy)) return;
    MolFile(CurMol) = copy;
    WriteMolLog(1);
    MolFile(CurMol) = plat::LCase(own);
}

void WriteMolLog(int mode)
{
    if (NumAtoms < 2) return;
    // The record is the current molecule's, whatever the energies' auto-save selects on the way.
    const int mol = CurMol;
    UpdateCmdStack(1, QStringLiteral("SVA"));
    DisableMenus();
    QString groups;
    FindFuncGroups(groups);
    if (groups.isEmpty() && HooksSt().SourceTag) HooksSt().SourceTag(groups, MolFile(CurMol));
    QString description = mode == 0 ? (MolLogDesc.isEmpty() ? groups : MolLogDesc + QStringLiteral(" #; ") + groups)
                                    : MolLogDesc;
    if (MolTitle(CurMol).isEmpty() && HooksSt().SourceTag) HooksSt().SourceTag(MolTitle(CurMol), MolFile(CurMol));

    QString formulaA, formulaB, energyA, energyB, separator;
    if (NumMols >= 1) {
        QString name = MolName(1);
        MolFormula(formulaA, name);
        energyA = EnergyText(1, MolName(1));
    }
    if (NumMols >= 2) {
        QString name = MolName(2);
        MolFormula(formulaB, name);
        energyB = EnergyText(2, MolName(2));
        separator = QStringLiteral(",  ");
    }
    CurMol = mol;
    SetCtlText(IOCtl::Label1, QStringLiteral("Updating the Molecule Log files for - ") + MolFile(CurMol));
    RefreshCtl(IOCtl::Label1);
    MolFile(CurMol) = plat::LCase(MolFile(CurMol));

    mollog::NewRecord record{.path = MolFile(CurMol),
                             .description = description,
                             .formula = plat::Trim(formulaA) + separator + plat::Trim(formulaB),
                             .energy = energyA + separator + energyB,
                             .date = plat::DateText(),
                             .inventory = CmdArgs(2) == QLatin1String("invnt")};
    MakeMolLog();
    const mollog::RewriteResult r = mollog::Rewrite(
        MoleculeLogFile(), [&](const QStringList& lines) { return mollog::WriteRecord(lines, record); }, LogLockWait());
    if (r == mollog::RewriteResult::Written) MolLogDesc = record.description;
    SetCtlText(IOCtl::Label1, QString());
    TellLogNotWritten(r);
    EnableMenus();
    UpdateCmdStack(0, QString());
}

void ChkMolLog()
{
    if (!plat::FileExists(MoleculeLogFile())) return;
    UpdateCmdStack(1, QStringLiteral("ChkHtLo"));
    // Only asks whether the file is there: a short file of the user's is never touched here.
    const auto exists = [](const QString& path) { return plat::FileExists(path); };
    const mollog::RewriteResult r = mollog::Rewrite(
        MoleculeLogFile(), [&](const QStringList& lines) { return mollog::MarkMissing(lines, exists); }, LogLockWait());
    SetCtlText(IOCtl::Label1, QString());
    TellLogNotWritten(r);
    UpdateCmdStack(0, QString());
}

void ViewMolLog()
{
    if (!plat::FileExists(MoleculeLogFile())) return;
    UpdateCmdStack(1, QStringLiteral("MoLogV"));
    if (HooksSt().ShellAndWait) HooksSt().ShellAndWait(QStringLiteral("notepad.exe ") + MoleculeLogFile(), 1);
    NoTidy = 1;
    UpdateCmdStack(0, QString());
}

void QuotedText(const QString& line, QString& result)
{
    if (!line.contains(QLatin1Char('\\'))) return;
    const int open = static_cast<int>(line.indexOf(QLatin1Char('"')));
    if (open < 0) {
        result.clear();
        return;
    }
    const int close = static_cast<int>(line.indexOf(QLatin1Char('"'), open + 1));
    // Without a closing quote the text runs to the end of the line.
    result = plat::Trim(close < 0 ? line.mid(open + 1) : line.mid(open + 1, close - open - 1));
}

void SearchMolLog()
{
    QStringList lines;
    if (!mollog::ReadLog(MoleculeLogFile(), lines)) return;
    UpdateCmdStack(1, QStringLiteral("MoLogS"));
    const QString folder = ProgRoot() + QStringLiteral("\\Searches");
    if (!plat::FolderExists(folder)) plat::MakeFolderChain(folder);
    KillFiles(folder + QStringLiteral("\\*.*"));
    const Reply r = Ask({.line1 = QStringLiteral("Enter the search terms, separated only by single spaces, in the I/O BOX below."),
                         .line2 = QStringLiteral("Only structures that satisfy ALL of the search criteria will be returned."),
                         .answers = {QStringLiteral("Exit")},
                         .mode = 1});
    const QString answer = r.typed;
    int hits = 0;
    if (answer != QLatin1String("Exit") && !answer.isEmpty()) {
        QbForm10& list = ShowInfoList();
        list.List1->addItem(QStringLiteral("Search Terms - ") + answer);
        // A structure logged from outside the program's tree has a record of its own and one of
        // the program's copy in its data or xray folder: the copy's record is not listed again.
        const QStringList found = mollog::SearchRecords(lines, answer);
        const auto pathOf = [](const QString& first) {
            QString path;
            QuotedText(first, path);
            return plat::LCase(path);
        };
        const auto inProgramTree = [](const QString& path) {
            const QString root = plat::LCase(ProgRoot());
            return path.startsWith(root + QStringLiteral("\\data\\")) || path.startsWith(root + QStringLiteral("\\xray\\"));
        };
        QStringList outsideNames;
        for (const QString& first : found) {
            const QString path = pathOf(first);
            if (!inProgramTree(path)) outsideNames << FileNameOf(path);
        }
        for (const QString& first : found) {
            const QString own = pathOf(first);
            if (inProgramTree(own) && outsideNames.contains(FileNameOf(own))) continue;
            ++hits;
            list.List1->addItem(first);
            QString path;
            QuotedText(first, path);
            XCopyFile(path, folder + QStringLiteral("\\"));
            // The structure's companion file ("x_sxs.log" beside "x.sxs"): only the file name's
            // dots are replaced, so a folder with a dot in its name is kept.
            const int slash = static_cast<int>(path.lastIndexOf(QLatin1Char('\\')));
            const QString pattern = path.left(slash + 1) + QString(path.mid(slash + 1)).replace(QLatin1Char('.'), QLatin1Char('_')) +
                                    QStringLiteral(".*");
            const QString companion = plat::Dir(pattern);
            if (!companion.isEmpty()) XCopyFile(path.left(slash + 1) + companion, folder + QStringLiteral("\\"));
            QCoreApplication::processEvents();
        }
    }
    if (hits > 0) {
        // The folder as the user finds it on the disk; the file manager that shows it may fail.
        const QString onDisk = plat::HostPath(folder);
        Ask({.line1 = QStringLiteral("The files for") + QStringLiteral(" ") + plat::Str(hits) + QStringLiteral(" ") +
                      QStringLiteral("matches/hits have been copied into ") + onDisk,
             .line2 = QStringLiteral(" and will be shown. Clicking on any file name will start a new Corvane session with that molecule.")});
        // A file manager that does not open it is told by the starter, with the folder's place.
        if (HooksSt().ShellAndWait) HooksSt().ShellAndWait(QStringLiteral("Explorer.Exe ") + folder, 1);
    } else {
        Ask({.line1 = QStringLiteral("There were no matches/hits, based on ALL of your search terms."),
             .line2 = QStringLiteral("A less rigorous search, fewer search terms, might be productive.")});
    }
    if (QbForm10* f = Form10()) f->Command1_Click();
    UpdateCmdStack(0, QString());
}

} // namespace qb
