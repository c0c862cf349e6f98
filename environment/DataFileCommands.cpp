// The data-file commands: move a structure's files to another folder, delete them (from their own
// folder or from every data folder), protect or unprotect a structure file, and view its logs or
// its diffraction source. Each holds its command code while the file dialogue chooses the file and
// carries out the operation that code names.
#include "environment/Environment.h"
#include "environment/EnvironmentState.h"

#include "dialogue/Ask.h"
#include "dialogue/CommandStack.h"
#include "dialogue/DialogueState.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/NumberHelpers.h"
#include "display/Redisplay.h"
#include "model/PathNames.h"
#include "model/Globals.h"
#include "model/StartupState.h"
#include "model/Hooks.h"
#include "model/StructureFiles.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/Text.h"

namespace qb {

namespace {


void ChooseFile(QString& path, int& attr)
{
    int mode = 0;
    if (HooksSt().GetDataFile) HooksSt().GetDataFile(path, attr, mode);
}

QString StemOfName(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

// The molecule the command works on (A or B; asked when two are loaded); 0 without a structure.
int ChosenMolecule()
{
    int sel = 0, first = 0, last = 0;
    QString molecule;
    SelectMolAB(sel, molecule, first, last, 0);
    return sel == 1 || sel == 2 ? sel : 0;
}

// A temporary copy ("model_temp.sxs") is deleted without the file dialogue: locally its own files
// in its folder; totally also the files of the structure it was taken from, in every data folder.
void DeleteTempCopy(const QString& file, bool total)
{
    const QString root = ProgRoot();
    const QString stem = StemOfName(FileNameOf(file));
    DeleteRequest r;
    r.programFolder = root;
    r.keepFolder = root + QStringLiteral("\\deleted");
    r.stem = stem;
    r.scope = DeleteScope::OwnFolder;
    r.folder = file.left(file.lastIndexOf(u'\\') + 1);
    DeleteOutcome out = SafeDeleteStructureFiles(r);
    if (total && stem.endsWith(QLatin1String("_temp"), Qt::CaseInsensitive)) {
        r.stem = stem.left(stem.size() - 5);
        r.scope = DeleteScope::DataFolders;
        const DeleteOutcome more = SafeDeleteStructureFiles(r);
        out.deleted += more.deleted;
        out.failed += more.failed;
        if (out.refusal.isEmpty()) out.refusal = more.refusal;
    }
    EnvironmentSt().lastDelete = out;
    EnvironmentSt().deleteRan = true;
}

QString FileList(const QStringList& files)
{
    QStringList names;
    for (const QString& f : files) names << FileNameOf(f);
    return names.join(QStringLiteral(", "));
}

// Tells what the delete really did.
void ReportDeletion(const QString& modeText)
{
    const EnvironmentState& st = EnvironmentSt();
    if (!st.deleteRan) return;
    const DeleteOutcome& out = st.lastDelete;
    if (!out.refusal.isEmpty()) {
        Ask({.line1 = QStringLiteral("Nothing has been deleted. ") + out.refusal});
    } else if (!out.failed.isEmpty()) {
        Ask({.line1 = QStringLiteral("Not deleted (read-only or in use): ") + FileList(out.failed),
             .line2 = out.deleted.isEmpty() ? QStringLiteral("Nothing has been deleted.")
                                            : QStringLiteral("Deleted: ") + FileList(out.deleted)});
    } else if (out.deleted.isEmpty()) {
        Ask({.line1 = QStringLiteral("Nothing has been deleted: no file of that structure was found.")});
    } else {
        Ask({.line1 = QStringLiteral("The file has been deleted. Delete Mode - ") + modeText,
             .line2 = QStringLiteral("Deleted: ") + FileList(out.deleted) + QStringLiteral(". Copies are kept in ") +
                      ProgRoot() + QStringLiteral("\\deleted")});
    }
}

} // namespace

void DeleteDataFile()
{
    UpdateCmdStack(1, QStringLiteral("DELFL"));
    EnvironmentSt().deleteRan = false;
    // The mode is always asked, so that nothing is ever deleted totally without the user saying
    // so; "Exit" ends the command with nothing deleted.
    const Reply r = Ask({.line1 = QStringLiteral("The file, and associated data, can be deleted from the current folder, or totally."),
                         .line2 = QStringLiteral("The model will continue to be displayed. Be careful. Continue?"),
                         .answers = {QStringLiteral("Local"), QStringLiteral("Total"), ExitStr},
                         .hint = QStringLiteral("Deleting model.sxs will also delete model_1.sxs, but not vice versa.")});
    const QString modeText = r.choice;
    if (modeText != QLatin1String("Local") && modeText != QLatin1String("Total")) {
        UpdateCmdStack(0, QString());
        return;
    }
    if (modeText == QLatin1String("Local")) CurCmd = QStringLiteral("DELFLX");
    const bool total = modeText == QLatin1String("Total");

    QString file;
    QString kept;
    const int sel = NumAtoms > 0 ? ChosenMolecule() : 0;
    if (sel > 0) {
        CurMol = sel;
        file = MolFile(sel);
        kept = file;
    }
    if (sel > 0 && plat::LCase(file).contains(QLatin1String("_temp")) && plat::FileExists(file)) {
        DeleteTempCopy(file, total);
        StrUnsaved = 0;
        MolChanged(1) = 0;
        MolChanged(2) = 0;
    } else {
        int attr = 0;
        ChooseFile(file, attr);
    }
    ReportDeletion(modeText);
    if (sel > 0) MolFile(CurMol) = kept;
    ReDisplay();
    UpdateCmdStack(0, QString());
}

void MoveDataFile()
{
    UpdateCmdStack(1, QStringLiteral("MVFL"));
    const QString pending = PendingFile;
    PendingFile.clear();
    if (NumAtoms >= 1) {
        const Reply r = Ask({.line1 = QStringLiteral("Move all the data files for the displayed structure to another folder?"),
                             .line2 = QStringLiteral("The model will continue to be displayed."),
                             .answers = {YesStr, NoStr}});
        if (r.choice == YesStr) {
            const int sel = ChosenMolecule();
            if (sel > 0) MolFile(4) = MolFile(sel);
        }
    }
    EnvironmentSt().lastDelete = DeleteOutcome();
    QString path;
    int attr = 0;
    ChooseFile(path, attr);
    const DeleteOutcome& out = EnvironmentSt().lastDelete;
    if (!out.refusal.isEmpty())
        Ask({.line1 = QStringLiteral("Nothing has been moved: ") + out.refusal});
    else if (!out.failed.isEmpty())
        Ask({.line1 = QStringLiteral("Not moved (read-only or in use): ") + FileList(out.failed)});
    PendingFile = pending;
    UpdateCmdStack(0, QString());
}

void ProtectDataFile()
{
    UpdateCmdStack(1, QStringLiteral("ATTR"));
    const Reply r = Ask({.line1 = QStringLiteral("Alter the read/write status of a structure datafile to (R)ead-only, or (N)ormal."),
                         .line2 = QStringLiteral("(N)ormal is the default. Corvane will not process/use some (R)ead-only files."),
                         .answers = {QStringLiteral("(N)"), QStringLiteral("(R)"), ExitStr}});
    if (r.choice != ExitStr) {
        int attr = r.choice == QLatin1String("(R)") ? 1 : 0;
        const QString pending = PendingFile;
        PendingFile.clear();
        QString path;
        ChooseFile(path, attr);
        PendingFile = pending;
    }
    UpdateCmdStack(0, QString());
}

void ViewLogFiles()
{
    UpdateCmdStack(1, QStringLiteral("MolDat"));
    const int sel = ChosenMolecule();
    const QString file = sel > 0 ? MolFile(sel) : QString();
    const QString root = ProgRoot();
    const QString stem = StemOfName(FileNameOf(file));
    const QString base = file.left(file.lastIndexOf(u'.') > file.lastIndexOf(u'\\') ? file.lastIndexOf(u'.') : file.size());

    // The diffraction source: the x-ray folders first, then beside the structure.
    QString sourcePattern, caption;
    if (XtalData == 1 && !file.isEmpty()) {
        const QString candidates[] = {root + QStringLiteral("\\xray\\cif\\") + stem + QStringLiteral(".ci*"),
                                      base + QStringLiteral(".ci*"),
                                      root + QStringLiteral("\\xray\\pdb\\") + stem + QStringLiteral(".pdb"),
                                      base + QStringLiteral(".pdb")};
        for (const QString& c : candidates) {
            const QStringList found = plat::DirList(c);
            if (found.isEmpty()) continue;
            const QString hit = c.left(c.lastIndexOf(u'\\') + 1) + found.first();
            sourcePattern = hit;
            caption = c.endsWith(QLatin1String(".pdb")) ? QStringLiteral("PDB") : plat::UCase(plat::Right(hit, 4));
            break;
        }
    }
    const Reply r = Ask({.line1 = QStringLiteral("View all of the LOG files"),
                         .line2 = sourcePattern.isEmpty() ? QString() : QStringLiteral("or the CIF/CIX/PDB source file"),
                         .answers = sourcePattern.isEmpty() ? std::vector<QString>{QStringLiteral("LOG")}
                                                            : std::vector<QString>{QStringLiteral("LOG"), caption}});
    QStringList files;
    const bool logs = r.choice == QLatin1String("LOG");
    if (logs && !LogBase.isEmpty()) {
        // The structure's own logs only: "MODEL-DAT.log", never "MODELLING-DAT.log".
        const QString logStem = FileNameOf(LogBase);
        files = OwnFilesIn(root + QStringLiteral("\\logs"), logStem);
        files.erase(std::remove_if(files.begin(), files.end(),
                                   [](const QString& f) { return !f.endsWith(QLatin1String(".log"), Qt::CaseInsensitive); }),
                    files.end());
    } else if (!r.choice.isEmpty() && r.choice == caption) {
        files << sourcePattern;
    }
    for (const QString& f : files) {
        if (plat::FileLen(f) < 9) {
            SetCtlText(IOCtl::Label1, QStringLiteral("No info in file."));
            continue;
        }
        // A viewer that cannot start is told to the user by the common start routine.
        // A viewer that cannot start is told to the user once by the common start routine; the
        // further files would only fail the same way.
        const QString cmdLine = QStringLiteral("notepad.exe ") + f;
        const int pid = HooksSt().ShellAndWait ? HooksSt().ShellAndWait(cmdLine, 1) : plat::Shell(cmdLine, 1);
        if (pid == 0) break;
    }
    if (logs) SetCtlText(IOCtl::Label1, QStringLiteral("No more logs."));
    UpdateCmdStack(0, QString());
}

} // namespace qb
