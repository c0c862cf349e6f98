// Annealing into numbered conformer files.
#include "ui/Anneal.h"

#include "dialogue/Answers.h"
#include "dialogue/Ask.h"
#include "dialogue/CommandStack.h"
#include "dialogue/DialogueState.h"
#include "energy/Energy.h"
#include "energy/Minimise.h"
#include "model/Constants.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/PathNames.h"
#include "ui/MinQuestions.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <QRegularExpression>

#include <algorithm>

namespace qb {

QString AnnealStem(const QString& structureFile)
{
    const int dot = ExtDotPos(structureFile);
    QString base = dot > 0 ? structureFile.left(dot - 1) : structureFile;
    // Only the file name's own tail: a folder called "Ann1" is left alone.
    const int slash = LastSlashPos(base);
    QString name = base.mid(slash);
    const QRegularExpression annTail(QStringLiteral("Ann[0-9]+$"), QRegularExpression::CaseInsensitiveOption);
    name.remove(annTail);
    return base.left(slash) + name + QStringLiteral("Ann");
}

int NextAnnealNumber(const QString& stem)
{
    const int slash = LastSlashPos(stem);
    const QString folder = stem.left(slash), name = stem.mid(slash);
    int largest = 0;
    const QStringList files = plat::DirList(folder + name + QStringLiteral("*.sxs"));
    for (const QString& f : files) {
        // The digits between the stem and ".sxs", of any length; other names that share the
        // stem ("stemX.sxs", "stem.sxs") hold no number.
        if (f.size() <= name.size() + 4 || f.left(name.size()).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const QString digits = f.mid(name.size(), f.size() - name.size() - 4);
        bool ok = !digits.isEmpty();
        for (QChar c : digits)
            ok = ok && c.isDigit();
        if (!ok || digits.size() > 9)
            continue;
        largest = std::max(largest, digits.toInt());
    }
    return largest + 1;
}

namespace {

QString NothingAnnealed() { return QStringLiteral("Nothing has been annealed or written."); }

} // namespace

void AnnealMol()
{
    if (NumAtoms == 0) {
        NumMols = StrLoaded = CurMol = 0;
        return;
    }
    if (NumMols == 2) {
        Ask({.line1 = QStringLiteral("There can only be one logical structure in memory."),
             .line2 = QStringLiteral("Erase the molecule whose structure will not be annealed."),
             .mode = -1});
        return;
    }
    const QString original = MolFile(1);
    const QString stem = AnnealStem(original);
    const QString logPath = stem + QStringLiteral(".log");
    const Reply r = Ask({.line1 = QStringLiteral("Enter the number of annealing cycles to be executed, then ") + ClickOKStr,
                         .line2 = QStringLiteral("For each cycle, the data will be stored in ") + logPath,
                         .hint = QString(),
                         .mode = 1});
    const int cycles = plat::CLng(plat::Val(r.typed.trimmed()));
    if (cycles <= 0)
        return;

    // The structure is checked once, as an interactive command, with its messages; a batch run
    // would refuse it without a word at every cycle.
    QString name;
    int mol = 0, first = 0, last = 0;
    if (!PreMinCheckHere(name, mol, first, last, 1))
        return;

    // Its cycles run unattended, and an unattended minimisation refuses partial bonds that only
    // an attended one settles: every cycle would be refused, and its "conformer" be the structure
    // as it was. The user is told here, where the cycles would have told nobody.
    const QString partial = UnsettledPartialBondAtoms();
    if (!partial.isEmpty()) {
        Ask({.line1 = QStringLiteral("The structure holds partial bonds at atoms ") + partial +
                      QStringLiteral(", which annealing cannot settle."),
             .line2 = NothingAnnealed()});
        return;
    }

    const YesNo batchBefore = BatchMode;
    // Numbering continues above every conformer file already there, so none is ever written over.
    const int firstNumber = NextAnnealNumber(stem);
    QString lastWritten;
    bool refused = false;
    try {
        for (int c = 0; c < cycles; ++c) {
            const int k = firstNumber + c;
            BatchMode = Yea;
            CmdArgs(3) = QStringLiteral("a");
            CmdArgs(4) = QStringLiteral("a");
            const QString file = stem + QString::number(k) + QStringLiteral(".sxs");
            MolFile(1) = file;
            EnergySt().MinResult.clear();
            double e = 0;
            // Each cycle is a run of its own, which owns its stop: TERMINATE aborts that cycle,
            // and the next one runs all the same.
            const MinOutcome outcome = MinimiseHere(e);
            // A minimiser that refused before it began set no result: no cycle has run, and none
            // will. Nothing is recorded for it.
            if (outcome.result.isEmpty() && !outcome.refused) {
                refused = true;
                break;
            }
            // A refusal of the minimiser's own check leaves the structure unminimised: aborted.
            const bool aborted = outcome.result == QLatin1String("Aborted") || outcome.refused;
            const int fileNo = plat::FreeFile();
            plat::Open(logPath, plat::OpenMode::Append, fileNo);
            plat::Write(fileNo, {file, e});
            plat::Close(fileNo);
            if (!aborted) {
                UpdateCmdStack(1, AsvMode);
                HooksSt().WriteStrFile(1);
                UpdateCmdStack(0, AsvMode);
                lastWritten = MolFile(1);
            }
            WaitForUser(QStringLiteral("Show"), 100);
        }
    } catch (...) {
        BatchMode = batchBefore;
        MolFile(1) = lastWritten.isEmpty() ? original : lastWritten;
        throw;
    }
    BatchMode = batchBefore;
    // The structure in memory is the last conformer written; the user's own file keeps its name
    // only when none was, so that no later save puts a conformer over it.
    MolFile(1) = lastWritten.isEmpty() ? original : lastWritten;
    if (refused)
        Ask({.line1 = QStringLiteral("The minimiser refused the structure, so the anneal has stopped."),
             .line2 = lastWritten.isEmpty() ? NothingAnnealed() : QStringLiteral("The conformers written so far stay.")});
}

} // namespace qb
