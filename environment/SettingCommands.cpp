// The "~" setting commands: one keyword table, worked through in order, the settings listing
// "CurrSettings.Dat" that collects one line per command for the whole run, the element query and
// the calculator line.
#include "environment/Environment.h"
#include "environment/EnvironmentState.h"
#include "environment/WebUpdate.h"

#include "analysis/Analyse.h"
#include "dialogue/Ask.h"
#include "dialogue/CommandStack.h"
#include "dialogue/DialogueState.h"
#include "dialogue/IOBoxControls.h"
#include "display/DisplaySettings.h"
#include "display/Redisplay.h"
#include "energy/EnergyState.h"
#include "model/Evaluator.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/Rounding.h"
#include "model/SettingsState.h"
#include "model/StartupState.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/PictureBox.h"
#include "platform/RtError.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <functional>
#include <limits>
#include <optional>

namespace qb {

namespace {

QString ListingFile() { return ProgDrive + ProgFolder + QStringLiteral("\\CurrSettings.Dat"); }

// One command of a line: "vdwb 0.6" gives the key "vdwb", the value text " 0.6" and 0.6.
struct Command {
    QString key;
    QString valueText;  // with one leading blank, or empty
    double number = 0;
    bool HasValue() const { return !valueText.isEmpty(); }
};

Command Split(const QString& text)
{
    Command c;
    const QString t = plat::Trim(text);
    const int blank = t.indexOf(QLatin1Char(' '));
    c.key = plat::LCase(plat::Trim(blank < 0 ? t : t.left(blank)));
    if (blank >= 0) {
        const QString rest = plat::Trim(t.mid(blank + 1));
        if (!rest.isEmpty()) c.valueText = QStringLiteral(" ") + rest;
    }
    double v = 0;
    if (c.HasValue() && plat::TryVal(c.valueText, v) && std::isfinite(v)) c.number = v;
    return c;
}

// A whole number of a setting: halves to even, kept inside the range an int can hold.
int SettingWhole(double x)
{
    const double r = plat::RoundHalfEven(x);
    if (r >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (r <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

// What a table row did: the listed number or text, whether the listing is shown, and the code
// that the display option routine gets ("ReV": analysis and redraw).
struct Outcome {
    double listedNumber = 0;
    QString listedText;
    bool showListing = false;
    QString effect;
    std::optional<double> taken;  // the value the setting holds after a value command
    QString told;                 // what a command that runs something says it did
};

using Action = std::function<void(const Command&, Outcome&)>;

struct Row {
    std::function<bool(const QString& key)> matches;
    Action act;
};

std::function<bool(const QString&)> Keys(std::initializer_list<const char*> keys)
{
    QStringList list;
    for (const char* k : keys) list << QString::fromLatin1(k);
    return [list](const QString& key) { return list.contains(key); };
}

// A query: the listed number is the setting's value, and the listing is shown.
void Query(Outcome& o, double value)
{
    o.listedNumber = value;
    o.showListing = true;
}

// A 0/1 switch set from the number ("not 0" is 1); the bare key asks for its value.
Action Switch(int& flag)
{
    return [&flag](const Command& c, Outcome& o) {
        if (c.HasValue()) o.taken = flag = c.number != 0 ? 1 : 0;
        else Query(o, flag);
    };
}

// A whole-number setting taken as given; the bare key asks for its value.
Action Number(int& value)
{
    return [&value](const Command& c, Outcome& o) {
        if (c.HasValue()) o.taken = value = SettingWhole(c.number);
        else Query(o, value);
    };
}

// A setting that takes the number when it lies within [lo, hi] (tested before rounding), else its
// fallback.
template <typename T>
Action Ranged(T& value, double lo, double hi, T fallback)
{
    return [&value, lo, hi, fallback](const Command& c, Outcome& o) {
        if (!c.HasValue()) return Query(o, value);
        const bool inside = c.number >= lo && c.number <= hi;
        if constexpr (std::is_same_v<T, int>) value = inside ? SettingWhole(c.number) : fallback;
        else value = inside ? c.number : fallback;
        o.taken = static_cast<double>(value);
    };
}

// An option of the display option routine: the code alone.
Action Option(const char* code)
{
    return [code](const Command&, Outcome& o) { o.effect = QString::fromLatin1(code); };
}

// Toggles a YEA/NAY flag and shows the listing with its new text.
Action Toggle(YesNo& flag, const char* effect = "")
{
    return [&flag, effect](const Command&, Outcome& o) {
        flag = flag == Yea ? Nay : Yea;
        o.listedText = flag.Text();
        o.showListing = true;
        o.effect = QString::fromLatin1(effect);
    };
}

// The tidy-up run: its batch file lies beside the program and does the cleaning; the flags say
// which of its steps run.
void TidyUp(const Command& c)
{
    TidyLevel = std::clamp(SettingWhole(std::fabs(c.number)), 1, 5);
    const VbArray<QString> kept = TidyFlags;
    for (int i = 1; i <= 5; ++i) TidyFlags(i) = i <= TidyLevel ? YeaStr : NayStr;
    TidyFlags(3) = NayStr;
    QString line = ProgDrive + ProgFolder + QStringLiteral("\\tidyqb.bat");
    for (int i = 0; i <= 6; ++i) line += QStringLiteral(" ") + TidyFlags(i);
    if (HooksSt().ShellAndWait) HooksSt().ShellAndWait(line, 4);
    TidyFlags = kept;
    NoTidy = 0;
    TidyFlags(3) = NayStr;
}

void PictureBackground(int grey)
{
    PicGreyBack = grey;
    if (HooksSt().MainWindowPicture) {
        if (plat::PictureBox* p = HooksSt().MainWindowPicture())
            p->setBackColor(grey == 1 ? plat::RGB(128, 128, 128) : 0);
    }
    if (FormActive(1) == 1) ReDisplay();
}

// The keyword table, in matching order: the first row whose keys match acts.
const std::vector<Row>& KeywordTable()
{
    static const std::vector<Row> table = {
        {Keys({"h", "hide"}),
         [](const Command& c, Outcome& o) {
             if (!c.HasValue()) {
                 o.effect = QStringLiteral("H");
                 return;
             }
             ShowHydrogens = Nay;
             HideSymbols = c.valueText;
         }},
        {Keys({"q", "query"}), Option("Q")},
        {Keys({"bond", "bondline", "l"}), Option("L")},
        {Keys({"color", "atomcolor", "c"}), Option("C")},
        {Keys({"number", "numbers", "n"}), Option("N")},
        {Keys({"deloc", "delocal", "d"}), Option("D")},
        {Keys({"z", "charge"}), Option("Z")},
        {Keys({"xu", "unbonded"}),
         [](const Command& c, Outcome& o) {
             if (c.HasValue()) o.taken = DelUnbonded = c.number != 0 ? 1 : 0;
             else Query(o, DelUnbonded = 1 - DelUnbonded);
             DelUnbondedSet = DelUnbonded;
         }},
        {Keys({"xc", "tooclose"}),
         [](const Command& c, Outcome& o) {
             if (c.HasValue()) o.taken = DelTooClose = c.number != 0 ? 1 : 0;
             else Query(o, DelTooClose = 1 - DelTooClose);
             DelTooCloseSet = DelTooClose;
         }},
        // The escape hatch of a user whose menus stayed switched off.
        {[](const QString& key) { return key.contains(QLatin1String("menu")); },
         [](const Command&, Outcome&) { EnableMenus(); }},
        {Keys({"v", "crdm"}), Option("V")},
        {Keys({"moreinfo", "morehelp", "m"}), Option("M")},
        {Keys({"hint"}), Toggle(ShowHints)},
        {[](const QString& key) {
             return key.left(4) == QLatin1String("phon") || key == QLatin1String("sound") ||
                    key == QLatin1String("p") || key == QLatin1String("audio");
         },
         Option("P")},
        {Keys({"smdr"}), Option("SMDR")},
        {Keys({"s", "size"}), Option("S")},
        {Keys({"zoom"}), Option("ZOOM")},
        {Keys({"vdwi"}), Toggle(ShowClashes, "ReV")},
        {Keys({"adjbnd"}), Switch(AutoAdjBonds)},
        {Keys({"tidy", "itidy"}),
         [](const Command& c, Outcome& o) {
             if (c.HasValue()) {
                 TidyUp(c);
                 o.told = QStringLiteral("The tidy-up ran at level ") + QString::number(TidyLevel) + QStringLiteral(".");
             } else {
                 o.showListing = true;
             }
         }},
        {Keys({"mpix", "mpixbcol"}),
         [](const Command& c, Outcome&) { PictureBackground(c.HasValue() && c.number != 0 ? 1 : 0); }},
        {Keys({"img", "imgformat"}), Switch(ImageAsBMP)},
        {Keys({"craf"}), Ranged(CovRadAdjTol, 0.03, 0.07, 0.03)},
        {Keys({"limict"}), Ranged(MinSt().AxisMovesUser, 15, 45, AxisMovesSet)},
        {Keys({"lpledom"}), Switch(LpLeDominant)},
        {Keys({"jpgqual"}), Ranged(JpgQualAdj, -25, 25, 0)},
        {Keys({"showtidy"}), Number(ShowTidy)},
        {Keys({"notidy"}), Number(NoTidy)},
        {Keys({"ndiag"}), Number(ShowCmdCue)},
        {Keys({"impfile"}), Number(EnvironmentSt().ExplorerFirst)},
        {Keys({"strain", "localstrain"}), Number(ShowLocalStrain)},
        {Keys({"locstor", "ndelelocstor"}),
         [](const Command& c, Outcome& o) {
             if (!c.HasValue()) return Query(o, LocStorOpt);
             const int n = SettingWhole(c.number);
             o.taken = LocStorOpt = n == 0 || n == 1 ? n : 2;
         }},
        {Keys({"cde", "deloceng", "de"}), Number(DelocEngOn)},
        {Keys({"kw", "keywords"}), [](const Command&, Outcome& o) { o.showListing = true; }},
        {Keys({"nowww"}), Switch(WebAccess)},
        {Keys({"refrcr"}), Switch(RefreshDataFile)},
        {Keys({"newlogo"}), Switch(NewLogo)},
        {Keys({"newstrimg"}),
         [](const Command& c, Outcome& o) {
             if (!c.HasValue()) return Query(o, NewStrImage);
             const int n = SettingWhole(std::fabs(c.number));
             o.taken = NewStrImage = n <= 2 ? n : 2;
         }},
        {Keys({"nmacvr", "nonmetatomcvr"}), Switch(NonMetalCovAdj)},
        {Keys({"oxid", "ox"}),
         [](const Command& c, Outcome& o) {
             if (!c.HasValue()) Query(o, RadFacNonMetal);
         }},
        {Keys({"brt"}),
         [](const Command& c, Outcome& o) {
             Ranged(BondRaiseAdj, -0.05, 0.05, 0.0)(c, o);
             o.effect = QStringLiteral("ReV");
         }},
        {Keys({"musg", "musgesture", "mg"}),
         [](const Command& c, Outcome& o) {
             if (c.HasValue()) o.taken = MouseGesture = SettingWhole(c.number);
             else Query(o, MouseGesture = MouseGesture == 1 ? 0 : 1);
         }},
        {Keys({"xyzmot"}), Ranged(MinSt().InitBigStep, 0.001, 0.04, 0.02)},
        {Keys({"vdwb"}), Ranged(VdwBound, 0.324, 1.5, DefVdwBound)},
        {Keys({"disprad", "dr"}),
         [](const Command& c, Outcome& o) {
             Ranged(DispRadAdj, -0.267, 0.1, 0.0)(c, o);
             o.effect = QStringLiteral("ReV");
         }},
        {Keys({"mvlri"}), Switch(MvlriOn)},
        {Keys({"ann"}), Ranged(AnnealFactor, 2, 5, 2.0)},
    };
    return table;
}

// A number as the listing and the prompts write it: one blank, then the number in message form.
QString Shown(double x) { return QStringLiteral(" ") + plat::Trim(NumToStr(x)); }

// The listed value: the row's text where it gives one, " 0" for a zero, else the message form.
QString ListedValue(const Command& c, const Outcome& o)
{
    if (!o.listedText.isEmpty()) return o.listedText;
    const double n = o.showListing ? o.listedNumber : c.number;
    return n == 0 ? QStringLiteral(" 0") : Shown(n);
}

// The I/O BOX line for a command that changed something: the value the setting now holds (a
// value out of range shows the fallback it took), or that the key is no setting at all.
QString ToldLine(const Command& c, const Outcome& o, bool known)
{
    if (!o.told.isEmpty()) return o.told;
    if (!known) return QStringLiteral("~") + c.key + QStringLiteral(" is not a setting: nothing changed.");
    if (o.taken) return QStringLiteral("Setting ") + c.key + QStringLiteral(" is now ") + plat::Trim(NumToStr(*o.taken)) + QStringLiteral(".");
    if (!o.listedText.isEmpty()) return QStringLiteral("Setting ") + c.key + QStringLiteral(" is now ") + plat::Trim(o.listedText) + QStringLiteral(".");
    return QStringLiteral("Setting ") + c.key + QStringLiteral(" done.");
}

QStringList TrailerLines()
{
    const QString gap = QStringLiteral("    ");
    return {QStringLiteral("NewStrImg =") + QString::number(NewStrImage) + gap + QStringLiteral("ANNEAL =") +
                Shown(AnnealFactor) + gap + QStringLiteral("MVLRI =") + QString::number(MvlriOn) + gap +
                QStringLiteral("MUSG =") + QString::number(MouseGesture) + gap + QStringLiteral("Show vdWI = ") +
                ShowClashes.Text() + QStringLiteral(" -") + Shown(VdwBound),
            QStringLiteral("AutoAdjust bad bonds =") + QString::number(AutoAdjBonds) + gap +
                QStringLiteral("Delete Unbonded =") + QString::number(DelUnbondedSet) + gap +
                QStringLiteral("Delete Too Close =") + QString::number(DelTooCloseSet),
            QStringLiteral("Default Environmental Variables ") + plat::Trim(DefEnvCodes)};
}

// The element query "~el Cl": the atom data of the symbol exactly as the table writes it.
Question ElementQuery(const Command& c)
{
    QString symbol = QStringLiteral("C");
    QString compare = QStringLiteral(" ");
    int idx = 1;
    if (c.HasValue()) {
        symbol = c.valueText;
        compare = plat::Trim(c.valueText);
        HooksSt().ElementIndex(symbol, idx);
    }
    if (symbol != compare || idx < 1 || idx > ElemSym.UBound()) return {.line1 = QStringLiteral("No data")};
    const QString gap = QStringLiteral("    ");
    return {.line1 = QStringLiteral("Elemental Symbol - ") + ElemSym(idx) + gap + QStringLiteral("Cov. Rad. -") +
                     Shown(ElemData(1, idx)) + gap + QStringLiteral("Electroneg. -") + Shown(ElemData(2, idx)),
            .line2 = gap + QStringLiteral("At. Wt. -") + Shown(ElemData(3, idx))};
}

void AppendToListing(const QStringList& lines)
{
    if (ProgDrive.isEmpty() || lines.isEmpty()) return;
    try {
        plat::OpenFile f(ListingFile(), plat::OpenMode::Append);
        for (const QString& l : lines) plat::Print(f, {l});
    } catch (const plat::RtError&) {
        // The listing only informs; a folder that cannot take it changes no setting.
    }
}

// The listing in the text viewer; before any setting command of the run there is none to show.
void ShowListing()
{
    if (!plat::FileExists(ListingFile())) {
        SetCtlText(IOCtl::Label1, QStringLiteral("No setting command has been given in this run: there is no listing to show."));
        return;
    }
    if (HooksSt().ShellAndWait) HooksSt().ShellAndWait(QStringLiteral("notepad.exe ") + ListingFile(), 1);
}

} // namespace

QStringList& SetEnvVarsLog()
{
    return EnvironmentSt().setEnvVarsLog;
}

void SetEnvVars(QString& line)
{
    SetEnvVarsLog() << line;
    QString rest = plat::Trim(line);
    line.clear();
    if (rest.isEmpty() || !rest.contains(QLatin1Char('~'))) return;

    // A bracket anywhere makes the line a calculator line: the expression is shown with its
    // value, and nothing is listed.
    const int open = rest.indexOf(QLatin1Char('('));
    if (open >= 0) {
        const QString expression = rest.mid(open);
        // A malformed expression has no value to show: the line says what is wrong with it.
        const QString problem = CalcProblem(expression);
        if (!problem.isEmpty()) {
            Ask({.line1 = CalcProblemMessage(expression, problem)});
            return;
        }
        QString answer = expression;
        CalcEvaluate(1, answer, CalcEquations);
        Ask({.line1 = expression + QStringLiteral(" = ") + plat::Trim(answer)});
        return;
    }

    const bool windowActive = FormActive(1) == 1;
    // "~" alone (a click into the idle box gives "~ ") asks to see the listing: it is shown as it
    // stands, and nothing is added to it, since no setting was given.
    if (rest == QLatin1String("~")) {
        if (windowActive) ShowListing();
        return;
    }
    QStringList listed, told;
    bool showListing = false, emptyCommand = false;
    std::optional<Question> element;
    QString lastKey;
    while (true) {
        if (rest.startsWith(QLatin1Char('~'))) {
            rest = plat::Trim(rest.mid(1));
        }
        QString text;
        const int next = rest.indexOf(QLatin1Char('~'));
        const bool last = next < 0;
        if (last) {
            text = plat::Trim(rest);
        } else {
            text = plat::Trim(rest.left(next));
            rest = rest.mid(next);
        }
        const Command c = Split(text);
        lastKey = c.key;
        // An empty command asks for the listing only when it is all the line holds: "~ ~vdwb 0.6"
        // (a "~" typed after the one a click puts into the box) is a value command.
        if (c.key.isEmpty()) emptyCommand = true;
        if (c.key.left(2) == QLatin1String("el")) {
            element = ElementQuery(c);
            break;
        }
        // The web address the probe and the update use is a setting of its own.
        if (WebBaseSetting(QStringLiteral("~") + text)) {
            if (last) break;
            continue;
        }
        Outcome o;
        bool known = false;
        for (const Row& row : KeywordTable())
            if (row.matches(c.key)) {
                row.act(c, o);
                known = true;
                break;
            }
        showListing = showListing || o.showListing;
        if (!c.key.isEmpty()) {
            listed << c.key + QStringLiteral(" -") + ListedValue(c, o);
            AppendToListing({listed.last()});
            if (!o.showListing) told << ToldLine(c, o, known);
        }
        // During start-up the display is not there yet: the display options wait for the window.
        if (windowActive && !o.effect.isEmpty()) {
            if (o.effect == QLatin1String("ReV")) {
                if (NumAtoms > 0) AnalyseStr(NumAtoms);
            } else {
                SetDisplayOption(o.effect);
            }
            ReDisplay();
        }
        if (last) break;
    }

    if (emptyCommand && listed.isEmpty()) showListing = true;
    if (!windowActive) return;
    if (!lastKey.isEmpty() && StartArg == 1) AppendToListing(TrailerLines());
    StartArg = 0;
    // What the commands did is told where they were typed.
    if (!told.isEmpty()) SetCtlText(IOCtl::Label1, told.join(QStringLiteral("    ")));
    if (element) {
        Ask(*element);
    } else if (showListing) {
        ShowListing();
    }
}

void SetEnvVars(const QString& line)
{
    QString copy = line;
    SetEnvVars(copy);
}

} // namespace qb
