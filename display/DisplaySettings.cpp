/*
 * Keeps the user's display options: it reads them from the settings file, repairs them, switches
 * them and writes them back. ReadDisplaySettings fills the shared globals, and
 * RepairDisplaySettings has to follow it, as it brings the values into range and derives
 * WinSizeLevel. SetDisplayOption switches an option by its code and hands back the letter string
 * of all flags; only the save and clear codes write the file. DisplaySettingsLines and
 * ReadDisplaySettings share one record layout and must change together. DisplayModeDlg asks for
 * the radius mode and sphere style when a structure is loaded.
 */
#include "display/DisplaySettings.h"
#include "dialogue/Ask.h"
#include "display/DisplayState.h"

#include "analysis/Delocalisation.h"
#include "analysis/PiStatus.h"
#include "dialogue/CommandStack.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/SettingsState.h"
#include "model/StartupState.h"
#include "dialogue/Prompt.h"
#include "display/Redisplay.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/RtError.h"
#include "platform/Text.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace qb {

namespace {

YesNo Toggled(YesNo flag) { return YesNo::Of(!flag.IsYea()); }

// Only the exact "no" text gives the small letter; any other text counts as on.
QChar Letter(char upper, const QString& flag)
{
    const QChar c = QLatin1Char(upper);
    return flag == NayStr ? c.toLower() : c;
}
QChar Letter(char upper, YesNo flag) { return Letter(upper, flag.Text()); }

// Splits one record line into its items: quoted items lose their quotes, the others are trimmed.
QStringList RecordItems(const QString& line)
{
    QStringList items;
    QString cur;
    bool quoted = false, wasQuoted = false;
    for (const QChar c : line) {
        if (c == QLatin1Char('"')) {
            // A comma between quotes stays in the item, and the quotes themselves are dropped:
            // "3-o", -3,"a, b" gives 3-o, -3 and a, b. Blanks inside a quoted item survive because
            // wasQuoted turns the trimming off.
            quoted = !quoted;
            wasQuoted = true;
        } else if (c == QLatin1Char(',') && !quoted) {
            items << (wasQuoted ? cur : plat::Trim(cur));
            cur.clear();
            wasQuoted = false;
        } else {
            cur += c;
        }
    }
    // The last item has no comma behind it. An empty line therefore still gives one empty item.
    items << (wasQuoted ? cur : plat::Trim(cur));
    return items;
}

bool IsRecentFileKept(const QString& path)
{
    if (plat::Trim(path).isEmpty()) return false;
    // The backup file has its own line ahead of the list, so keeping it here would store it twice.
    if (path.contains(QLatin1String("\\tempdatabkup.sxs"), Qt::CaseInsensitive)) return false;
    if (path.contains(QLatin1String(".lxs"), Qt::CaseInsensitive)) return false;
    if (path.contains(QLatin1String("\\deleted\\"), Qt::CaseInsensitive)) return false;
    try {
        // A path that can't be checked counts as missing, so one bad entry doesn't stop the save.
        return plat::FileExists(path);
    } catch (const plat::RtError&) {
        return false;
    }
}

} // namespace

QString DisplaySettingsFile() { return ProgDrive + ProgFolder + QStringLiteral("\\qlbdisplay.dat"); }

QString OptionLetterString()
{
    // The order of the letters is fixed. With all flags on except symbols, pattern "tc" and
    // automatic detection, the text is " -SLCHMNQTwV#ZP- ".
    QString s = QStringLiteral(" -");
    s += Letter('S', AutoSize);
    s += BondPattern == QLatin1String("ta") ? QLatin1Char('1') : BondPattern == QLatin1String("tb") ? QLatin1Char('l') : QLatin1Char('L');
    s += Letter('C', ColourStyle);
    s += Letter('H', ShowHydrogens);
    s += Letter('M', BeginnerMode);
    s += Letter('N', ShowNumbers);
    s += Letter('Q', StartMoveWin);
    s += Letter('T', AutoTempFile);
    s += Letter('W', ShowSymbols);
    s += Letter('V', CovRadMode);
    s += DelocDetect == DelocMode::Auto ? QLatin1Char('#') : Letter('D', DelocText(DelocDetect));
    s += Letter('Z', ShowCharges);
    s += Letter('P', AudioOn);
    s += QStringLiteral("- ");
    return s;
}

QStringList DisplaySettingsLines(const QString& optionString)
{
    const QString root = ProgDrive + ProgFolder;
    QStringList lines;
    // Each of the six records has four items, the number ReadDisplaySettings insists on; the zeros
    // in the third record only fill it up.
    lines << plat::WriteRecordText({DispMode(1), SliceThick, VdwBound, LastChkDate});
    lines << plat::WriteRecordText({ViewHalfW, ViewHalfH, AutoAdjBonds, RunCount});
    lines << plat::WriteRecordText({RefreshDataFile, 0.0, 0.0, 0.0});
    lines << plat::WriteRecordText({CovRadAdjTol, ZoomFactor, optionString, BondTolSet});
    // The user's zoom choice, not a state a running command set for a while.
    const int zoomFlag = ZoomSetting == QLatin1String("NoZoom") ? 0 : 1;
    lines << plat::WriteRecordText({PicGreyBack, zoomFlag, MouseGesture, DispRadAdj});
    // Only a code is stored, not the factor: 2 for a factor above 1, otherwise 1.
    // ReadDisplaySettings puts this code into EngUnitFactor as it stands.
    const double unitCode = EngUnitFactor > 1.0 ? 2.0 : 1.0;
    lines << plat::WriteRecordText({unitCode, BondRaiseAdj, NewStrImage, LocStorOpt});
    // This line must always be written, and first after the records: its backslash is how
    // ReadDisplaySettings finds where they end. It also resets slot 0 of the shared list.
    RecentFiles(0) = root + QStringLiteral("\\data\\tempdatabkup.sxs");
    lines << plat::WriteRecordText({RecentFiles(0)});
    // Dropped entries leave no gap in the file, so when slot 2 of three is gone, the file in slot
    // 3 comes back as slot 2.
    for (int i = 1; i <= MaxRecent && i <= RecentFiles.UBound(); ++i)
        if (IsRecentFileKept(RecentFiles(i))) lines << plat::WriteRecordText({RecentFiles(i)});
    // The count closes the file list, since the reader stops at the first number other than 0.
    lines << plat::WriteRecordText({StartCount});
    return lines;
}

void SaveDisplayData(QString& optionString)
{
    // Saves come after every automatic fit and every option code; a file that already says the
    // same is left alone. Otherwise it is written beside the old file and renamed over it, so a
    // failure part way keeps the old settings.
    const QString file = DisplaySettingsFile();
    const QStringList lines = DisplaySettingsLines(optionString);
    if (plat::FileExists(file) && plat::ReadAllLines(file) == lines) return;
    plat::WriteAllLines(file, lines);
}

// On return code holds the letter string, or the default letters after a clear, so the caller's
// option code is gone. A code that matches no option switches nothing but still returns the
// current letters.
void SetDisplayOption(QString& code)
{
    if (code != ClearMode) {
        if (code == QLatin1String("P")) {
            AudioOn = Toggled(AudioOn);
            // The sound comes after the switch, so it is heard only when audio has just been
            // turned on.
            if (AudioOn == Yea && HooksSt().PlayEventSound) HooksSt().PlayEventSound(QStringLiteral("Audio"));
        } else if (code == QLatin1String("Z")) {
            ShowCharges = Toggled(ShowCharges);
        } else if (code == QLatin1String("M")) {
            BeginnerMode = Toggled(BeginnerMode);
        } else if (code == QLatin1String("T")) {
            AutoTempFile = Toggled(AutoTempFile);
        } else if (code == QLatin1String("Q")) {
            StartMoveWin = Toggled(StartMoveWin);
        } else if (code == QLatin1String("SMDR")) {
            // This flag has no letter and no record, so it isn't stored with the others.
            ShowMinDraw = Toggled(ShowMinDraw);
        } else if (code == QLatin1String("#") || code == QLatin1String("D")) {
            DelocDetect = NextDelocMode(DelocDetect);
            // A new detection mode makes the results for the loaded structure stale, so they are
            // worked out again, except while the program shuts down or with no atoms.
            if (CurCmd != QLatin1String("ShutDown") && NumAtoms > 0) {
                bool allElaborated = true;
                // Looks at no more than the first two molecules. If either is not elaborated,
                // SetPiStat(0) has to run before the -1 pass.
                for (int k = 1; k <= std::min(NumMols, 2); ++k)
                    if (Elaborated(k) != YeaStr) allElaborated = false;
                if (!allElaborated) SetPiStat(0);
                SetPiStat(-1);
                QString mol = NumMols >= 2 ? MolName(3) : MolName(1);
                int show = 0;
                DelocAromatic(mol, show);
            }
        } else if (code == QLatin1String("H")) {
            ShowHydrogens = Toggled(ShowHydrogens);
            HideSymbols.clear();
        } else if (code == QLatin1String("V")) {
            // Without atoms there is nothing to ask about, so the flag just flips; otherwise the
            // dialogue changes it along with the molecules' draw styles.
            if (NumAtoms == 0) CovRadMode = Toggled(CovRadMode);
            else DisplayModeDlg();
        } else if (code == QLatin1String("C")) {
            if (LogoExt.isEmpty() && NumAtoms > 0) {
                // The settings window (found by its form name) would cover the I/O BOX that the
                // dialogue needs; it comes back when the dialogue is over.
                QPointer<QWidget> settings;
                // QPointer turns null if the window is destroyed while the dialogue runs, and the
                // show afterwards is then skipped.
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->objectName() == QLatin1String("QbForm2") && w->isVisible()) settings = w;
                if (settings) settings->hide();
                DisplayModeDlg();
                if (settings) settings->show();
            } else {
                ColourStyle = Toggled(ColourStyle);
            }
        } else if (code == QLatin1String("1") || code == QLatin1String("L")) {
            // Either code moves one step round the cycle ta, tc, tb, with numbers 0, 2, 1 and
            // letters 1, L, l. Text and number must change together: OptionLetterString reads the
            // text, DrawBondSegs the number.
            if (BondPattern == QLatin1String("ta")) {
                BondPattern = QStringLiteral("tc");
                BondPatternNum = 2;
            } else if (BondPattern == QLatin1String("tc")) {
                BondPattern = QStringLiteral("tb");
                BondPatternNum = 1;
            } else {
                BondPattern = QStringLiteral("ta");
                BondPatternNum = 0;
            }
        } else if (code == QLatin1String("W")) {
            // Symbols and numbers exclude each other: turning one on turns the other off, while
            // turning one off leaves both off.
            if (ShowSymbols != Yea) {
                ShowSymbols = Yea;
                ShowNumbers = Nay;
            } else {
                ShowSymbols = Nay;
            }
        } else if (code == QLatin1String("N")) {
            if (ShowNumbers != Yea) {
                ShowNumbers = Yea;
                ShowSymbols = Nay;
            } else {
                ShowNumbers = Nay;
            }
        } else if (code == QLatin1String("S")) {
            AutoSize = Toggled(AutoSize);
            AutoFitDone = 0;
        } else if (code == QLatin1String("ZOOM")) {
            DispMode(0) = DispMode(0) == QLatin1String("Zoom") ? QStringLiteral("NoZoom") : QStringLiteral("Zoom");
            // The saved zoom flag is taken from ZoomSetting, so a change to DispMode(0) alone
            // would not reach the file.
            ZoomSetting = DispMode(0);
        }
        AudioCode = AudioOn == Nay ? QStringLiteral("p") : QStringLiteral("P");
        // The request has to be remembered here, because the next line overwrites code with the
        // letters.
        const bool save = code == SaveMode;
        code = OptionLetterString();
        if (save) SaveDisplayData(code);
        return;
    }

    // "Clear": the stored values back to their defaults; the option flags stay as they are, the
    // default letters take effect where they are applied (SetDispCodes).
    DispMode(0) = QStringLiteral("Zoom");
    ZoomSetting = DispMode(0);
    // A window layout already chosen survives the clear; only an empty one gets the default. The
    // recent files, start count and last check date are not touched either, and are written back
    // as they are.
    if (DispMode(1).isEmpty()) {
        DispMode(1) = QStringLiteral("3-o");
        DispMode(2) = plat::Right(DispMode(1), 1);
    }
    VdwBound = DefVdwBound;
    SliceThick = -3.0;
    ViewHalfW = 32;
    ViewHalfH = 24;
    AutoAdjBonds = 1;
    RunCount = 0;
    RefreshDataFile = 1;
    ZoomFactor = 1;
    BondTol = DefBondTol;
    PicGreyBack = 0;
    MouseGesture = 1;
    DispRadAdj = 0.0;
    EngUnitFactor = 1.0;
    BondRaiseAdj = 0.0;
    NewStrImage = 1;
    LocStorOpt = 0;
    CovRadAdjTol = 0.03;
    // The file gets the default letters, not those of the flags now in force.
    code = DefEnvCodes;
    SaveDisplayData(code);
}

void SetDisplayOption(const QString& code)
{
    // The letter string goes into this copy and is lost; callers that need it use the other
    // overload.
    QString c = code;
    SetDisplayOption(c);
}

bool ReadDisplaySettings(const QString& path, DisplaySettingsRead& read)
{
    // Until all checks on the records have passed, only locals are filled, so a false return
    // leaves the current settings as they were.
    QStringList lines;
    try {
        if (!plat::FileExists(path)) return false;
        lines = plat::ReadAllLines(path);
    } catch (const plat::RtError&) {
        return false;
    }
    int records = 0;
    while (records < lines.size() && !lines.at(records).contains(QLatin1Char('\\'))) ++records;
    // Records never ended by a path line, or too few of them: not a settings file this program
    // wrote. It is treated as missing rather than read past its end.
    if (records == lines.size() || records < 5) return false;

    QList<QStringList> rec;
    for (int r = 0; r < records; ++r) {
        rec << RecordItems(lines.at(r));
        // The fields below are indexed without further checks, so each of the first six records
        // must have its four items.
        if (r < 6 && rec.last().size() < 4) return false;
    }
    // A number beyond its field's range ("7e99" where a Long belongs, "1e999") is damage: that
    // field takes its default and the rest of the file is kept.
    auto num = [&](int r, int i, double def) {
        double v = 0;
        // TryVal and the finite test both have to pass, so neither an overflow nor an infinity
        // reaches a setting.
        return plat::TryVal(rec.at(r).at(i), v) && std::isfinite(v) ? v : def;
    };
    auto lng = [&](int r, int i, int def) {
        const double v = num(r, i, def);
        return plat::FitsLong(v) ? plat::CLng(v) : def;
    };

    // Taken over unchecked, like the other values that are merely readable; their ranges are the
    // business of RepairDisplaySettings.
    DispMode(1) = rec.at(0).at(0);
    SliceThick = num(0, 1, -3.0);
    VdwBound = num(0, 2, DefVdwBound);
    LastChkDate = rec.at(0).at(3);
    ViewHalfW = lng(1, 0, 32);
    ViewHalfH = lng(1, 1, 24);
    AutoAdjBonds = lng(1, 2, 1);
    RunCount = lng(1, 3, 0);
    RefreshDataFile = lng(2, 0, 1);
    CovRadAdjTol = num(3, 0, 0.03);
    ZoomFactor = lng(3, 1, 1);
    // The letters and the zoom flag are only handed to the caller; no option changes here.
    read.optionString = rec.at(3).at(2);
    BondTol = num(3, 3, 0.0);
    PicGreyBack = lng(4, 0, 0);
    read.zoomFlag = lng(4, 1, 1);
    MouseGesture = lng(4, 2, 1);
    DispRadAdj = num(4, 3, 0.0);
    // A file with five records is accepted too, and these four settings then keep the values they
    // had.
    if (records >= 6) {
        EngUnitFactor = num(5, 0, 1.0);
        BondRaiseAdj = num(5, 1, 0.0);
        NewStrImage = lng(5, 2, 1);
        LocStorOpt = lng(5, 3, 0);
    }
    read.records = records;

    // The file list, then the start count.
    int index = 0;
    // Starts on the line that ended the records, as that line already holds the first path.
    for (int l = records; l < lines.size(); ++l) {
        bool stop = false;
        for (const QString& raw : RecordItems(lines.at(l))) {
            const QString item = plat::Trim(raw);
            if (item.isEmpty()) continue;
            const bool path = item.contains(QLatin1Char('\\'));
            // After the paths, 12 sets StartCount to 12 and ends the reading, while a plain 0 is
            // passed over and leaves StartCount alone.
            double value = 0;
            const bool number = plat::TryVal(item, value);
            // A damaged count (beyond the Double range) ends the list as a count does.
            if ((!path || index == MaxRecent + 1) && (!number || value != 0)) {
                // A count beyond its range is damage: the count stays as it was.
                if (number && plat::FitsLong(value)) StartCount = plat::CLng(value);
                stop = true;
                break;
            }
            // Only paths belong to the list; a surplus beyond its capacity is dropped.
            if (path && index <= MaxRecent) RecentFiles(index++) = item;
        }
        if (stop) break;
    }
    return true;
}

void RepairDisplaySettings()
{
    // Display code: window-size level 0 to 12 in front of the layout letters.
    double level = 0;
    if (!plat::TryVal(DispMode(1), level) || level > 12 || level < 0) DispMode(1) = QStringLiteral("3-o");
    // The level is the number in front of the letters: "3-o" gives 3 with layout "o", and "13-o"
    // is replaced by "3-o" first. RefreshDrawScales depends on this level.
    WinSizeLevel = plat::CLng(plat::Val(DispMode(1)));
    DispMode(2) = plat::Right(DispMode(1), 1);
    // The thickness is kept negative: 2.5 becomes -2.5, and 0, which has no sign to set, becomes
    // -3.
    SliceThick = -std::abs(SliceThick);
    if (SliceThick == 0.0) SliceThick = -3.0;
    if (MouseGesture < 0 || MouseGesture > 1) MouseGesture = 1;
    // A value out of range goes back to its default, not to the nearer limit: a CovRadAdjTol of
    // 0.08 becomes 0.03, not 0.07.
    if (VdwBound < 0.324 || VdwBound > 1.5) VdwBound = DefVdwBound;
    if (CovRadAdjTol < 0.03 || CovRadAdjTol > 0.07) CovRadAdjTol = 0.03;
    if (AutoAdjBonds != 0) AutoAdjBonds = 1;
    if (ZoomFactor < 1) ZoomFactor = 1;
    if (DispRadAdj < -0.267 || DispRadAdj > 0.1) DispRadAdj = 0.0;
}

// Asks two questions in turn, first the radius mode and the molecules it applies to, then the
// sphere style, and redraws at the end even when nothing changed. Its command stays on the stack
// during both questions and the redraw, so the push at the top needs the pop at the bottom.
void DisplayModeDlg()
{
    QString code = QStringLiteral("CRDMC");
    UpdateCmdStack(1, code);
    const QString current = CovRadMode != Nay ? QStringLiteral("CR") : QStringLiteral("DR");
    const QString other = current == QLatin1String("CR") ? QStringLiteral("DR") : QStringLiteral("CR");
    Question q{.line1 = current == QLatin1String("CR")
                            ? QStringLiteral("Now in Covalent Radius (CR) mode. Show Display Radius (DR) mode?")
                            : QStringLiteral("Now in Display Radius (DR) mode. Show Covalent Radius (CR) mode?"),
               .mode = 1};
    if (NumMols < 2) {
        // A single molecule has a label for staying in the current mode. With two, all three
        // labels change the mode, and staying means typing KEEP.
        q.answers = {current + QStringLiteral("-A"), other + QStringLiteral("-A")};
    } else {
        q.line2 = QStringLiteral("To retain the current settings, enter KEEP in the I/O BOX and then press {ENTER}.");
        q.answers = {other + QStringLiteral("-A"), other + QStringLiteral("-B"), other + QStringLiteral("-BOTH")};
    }
    QString answer = plat::UCase(Ask(q).typed);
    // "DR-B" leaves "B" after the first three characters, and "DR-BOTH" ends up as "C". KEEP,
    // typed or set here, leaves "P", which is not among A, B and C, so the mode stays.
    if (plat::Left(answer, 2) == current) answer = QStringLiteral("KEEP");
    QString which = plat::Mid(answer, 4);
    if (which == QLatin1String("BOTH")) which = QStringLiteral("C");
    if (QStringLiteral("ABC").contains(which)) {
        auto flip = [](QString& letter) { letter = letter == QLatin1String("V") ? QStringLiteral("v") : QStringLiteral("V"); };
        if (which == QLatin1String("A")) {
            flip(MolDrawStyle(1, 1));
        } else if (which == QLatin1String("B")) {
            flip(MolDrawStyle(1, 2));
        } else {
            // Read before CovRadMode is switched below, so the letter is that of the new mode:
            // small when covalent radii are being left.
            const QString l = CovRadMode == Yea ? QStringLiteral("v") : QStringLiteral("V");
            MolDrawStyle(1, 1) = l;
            MolDrawStyle(1, 2) = l;
        }
        // The flag is shared by both molecules, so it switches even when only one of them changed
        // its style.
        CovRadMode = Toggled(CovRadMode);
    }

    Ask({.line1 = QStringLiteral("Show the atoms as Opaque spheres, or Translucent spheres."),
         .line2 = QStringLiteral("The default is Opaque spheres."),
         .answers = {QStringLiteral("O"), QStringLiteral("T")}});
    // The answer comes from the shared IOAnswer, which the Ask just above has filled. Anything but
    // O or T leaves the styles alone.
    const QString style = plat::UCase(IOAnswer);
    if (style == QLatin1String("O") || style == QLatin1String("T")) {
        // The first answer also picks the molecule for the sphere style; after KEEP or BOTH the
        // style goes to both.
        if (which == QLatin1String("A") || which == QLatin1String("B")) {
            MolDrawStyle(2, which == QLatin1String("A") ? 1 : 2) = style;
        } else {
            MolDrawStyle(2, 1) = style;
            MolDrawStyle(2, 2) = style;
        }
        ColourStyle = YesNo::Of(style == QLatin1String("O"));
    }
    ReDisplay();
    QString empty;
    UpdateCmdStack(0, empty);
}

} // namespace qb
