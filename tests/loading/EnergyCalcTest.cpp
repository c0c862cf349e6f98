// Energy > Calculate through the real main window: the strain energy on the main window's lines and
// on the energy data panel, the panel's LOG records under their header, and the refusal of a
// molecule that is not elaborated.
#include "loading/LoadingWorld.h"

#include "app/ErrorReport.h"
#include "app/QbForm1.h"
#include "dialogue/DialogueState.h"
#include "dialogue/CommandStack.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/NumberHelpers.h"
#include "energy/Energy.h"
#include "energy/EnergyReport.h"
#include "analysis/Analyse.h"
#include "energy/ForceField.h"
#include "model/AtomData.h"
#include "model/Globals.h"
#include "model/StartupState.h"
#include "model/Hooks.h"
#include "ui/EnergyPanelReport.h"
#include "ui/QbForm7.h"
#include "ui/UiState.h"
#include "display/DisplayState.h"
#include "model/ModelState.h"
#include "model/RunStop.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <cmath>
#include <type_traits>

using namespace loadtest;

namespace {

const QString kLine1 = QStringLiteral("The current molecular strain energy :");


class EnergyCalc : public LoadingWorld {
protected:
    static void Calculate()
    {
        qb::Form1()->MenuItem(QStringLiteral("mnuEngyMsr"))->trigger();
        Settle();
    }
    // What the user sees while the energy waits for a key: both lines and the steric/dipolar total
    // the panel was given (the end of the energy command clears them afterwards).
    struct Seen {
        QString line1, line2;
        double stericDip = 0;
    };
    static Seen CalculateSeeing()
    {
        Seen seen;
        Do([&] {
            seen.line1 = Label1();
            seen.line2 = Label2();
            seen.stericDip = qb::EnergySt().StericDipE;
        });
        Key(13); // any key ends the wait
        Calculate();
        return seen;
    }
    static QString PanelText(const char* label)
    {
        QWidget* panel = qb::EnergyPanel();
        if (!panel)
            return QStringLiteral("<no panel>");
        if (auto* l = panel->findChild<QLabel*>(QString::fromLatin1(label)))
            return l->text();
        return QStringLiteral("<no label>");
    }
};

TEST_F(EnergyCalc, CalculateShowsTheStrainEnergyAndLogKeepsOneHeader)
{
    WriteStructure(kMethanol, Methanol(), QStringLiteral("methanol"));
    LoadByMenu(kMethanol);
    ASSERT_EQ(qb::Elaborated(1), qb::YeaStr);
    // With one molecule nothing is asked: the first wait is the one after the energy is shown.
    const Seen seen = CalculateSeeing();
    const double e = qb::MolEnergy(1, 1);
    EXPECT_GT(e, 0.0);
    EXPECT_EQ(seen.line1, kLine1 + qb::NumToStr(qb::ShownEnergy(e)));
    EXPECT_EQ(seen.line2, QStringLiteral("The total stereo-electronic energy :") + qb::NumToStr(qb::ShownEnergy(e)) +
                            QStringLiteral("    The strain energy :") + qb::NumToStr(qb::ShownEnergy(e)) +
                            QStringLiteral("    The delocalization energy :") + qb::NumToStr(0));
    QWidget* panel = qb::EnergyPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("Stereo-electronic Energy Data - ") + qb::StrName);
    EXPECT_EQ(PanelText("Label16"), qb::NumToStr(qb::ShownEnergy(e)));
    EXPECT_EQ(PanelText("Label8"), qb::NumToStr(qb::RoundedTo(seen.stericDip, 4)));
    EXPECT_NE(seen.stericDip, 0.0);
    EXPECT_EQ(PanelText("Label1"), QStringLiteral("Display Mode"));
    // The MDVE caption is white without close contacts and light red with them.
    auto* mdve = panel->findChild<QLabel*>(QStringLiteral("Label21"));
    ASSERT_NE(mdve, nullptr);
    EXPECT_EQ(qb::EnergySt().MdveE, 0.0);
    EXPECT_TRUE(mdve->styleSheet().contains(QStringLiteral("rgb(255, 255, 255)"))) << mdve->styleSheet().toStdString();
    qb::UiSt().Panel.mdveLit = true;
    qb::HooksSt().RefreshEnergyPanel();
    EXPECT_TRUE(mdve->styleSheet().contains(QStringLiteral("rgb(255, 128, 128)"))) << mdve->styleSheet().toStdString();
    // Nothing is pending after the command: menus on, the stack empty, no energy command active.
    EXPECT_TRUE(qb::CurCmd.isEmpty()) << qb::CurCmd.toStdString();
    EXPECT_EQ(qb::MenusOn, 1);
    EXPECT_EQ(qb::MinActive, 0);

    // The same geometry calculated again gives the same energy to the last bit.
    Calculate();
    EXPECT_EQ(qb::MolEnergy(1, 1), e);

    auto* log = panel->findChild<QPushButton*>(QStringLiteral("Label20"));
    ASSERT_NE(log, nullptr);
    log->click();
    log->click();
    const QStringList lines = ReadLines(qb::LogBase + QStringLiteral("-SED.log"));
    ASSERT_EQ(lines.size(), 5) << lines.join('|').toStdString();
    EXPECT_EQ(lines[0], QLatin1Char('"') + qb::EnergyLogHeader() + QLatin1Char('"'));
    EXPECT_EQ(lines[1], QString());
    EXPECT_EQ(lines[2], lines[4]);
    const QStringList fields = lines[2].split(QLatin1Char(','));
    ASSERT_EQ(fields.size(), 9);
    EXPECT_EQ(fields[0], QLatin1Char('"') + qb::StrName + QLatin1Char('"'));
    EXPECT_EQ(fields[1], QLatin1Char('"') + qb::NumToStr(qb::ShownEnergy(e)) + QLatin1Char('"'));
    // "Stop" outside a minimisation does nothing, not even to a run going on.
    {
        const qb::RunStop run;
        panel->findChild<QPushButton*>(QStringLiteral("Label23"))->click();
        EXPECT_FALSE(run.Stopped());
    }
    EXPECT_EQ(panel->findChild<QPushButton*>(QStringLiteral("Label23"))->text(), QStringLiteral("Stop"));
    // Its close box only hides it; the end of an energy session unloads it.
    panel->close();
    EXPECT_EQ(qb::EnergyPanel(), panel);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(qb::FormActive(7), 0);
    qb::ShowEnergyPanel();
    EXPECT_EQ(qb::FormActive(7), 1);
    EXPECT_EQ(PanelText("Label16"), QString()); // a load clears the values
    int session = 0;
    qb::EndEnergySession(session);
    EXPECT_EQ(qb::EnergyPanel(), nullptr);
    EXPECT_EQ(qb::EngFormUp, qb::Nay);
    EXPECT_EQ(qb::FormActive(7), 0);
}

// The movement panel and the energy data panel both open at the main window's right edge; a
// calculation made while the movement panel is up puts its energies below it, not over it.
// A structure read from a foreign file ends its load with an information line that puts O K away.
// The energy's last wait must still offer O K, and the energy data panel, opening beside the main
// window, must leave the keyboard with the I/O BOX, so that Enter there ends the wait.
TEST_F(EnergyCalc, TheLastWaitOffersOKAndEnterInTheBoxEndsIt)
{
    WriteStructure(kMethanol, Methanol(), QStringLiteral("methanol"));
    LoadByMenu(kMethanol);
    ASSERT_EQ(qb::Elaborated(1), qb::YeaStr);
    qb::SetCtlVisible(qb::IOCtl::Command2, false);
    ASSERT_FALSE(qb::CtlVisible(qb::IOCtl::Command2));
    bool okVisible = false, okEnabled = false, boxHasFocus = false, enterAnswered = false;
    QString focused;
    Do([&] {
        okVisible = qb::CtlVisible(qb::IOCtl::Command2);
        okEnabled = qb::CtlEnabled(qb::IOCtl::Command2);
        QWidget* f = QApplication::focusWidget();
        focused = f ? f->objectName() : QStringLiteral("<none>");
        boxHasFocus = f && f == qb::IOWidget(qb::IOCtl::Text2);
        // The user's Enter goes where the keyboard is.
        if (f) {
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(f, &down);
            QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(f, &up);
        }
        enterAnswered = !qb::KeyAnswer.isEmpty() && qb::KeyAnswer != QLatin1String("Waiting");
    });
    Calculate();
    EXPECT_TRUE(okVisible);
    EXPECT_TRUE(okEnabled);
    EXPECT_TRUE(boxHasFocus) << focused.toStdString();
    EXPECT_TRUE(enterAnswered);
    QWidget* panel = qb::EnergyPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(qb::CurCmd.isEmpty()) << qb::CurCmd.toStdString();
    EXPECT_EQ(qb::MenusOn, 1);
}

// A report left on the lines after the command (its wait ended without the user) is answered by
// Enter in the box as by a click on O K: the lines go, the window is idle and the menus are on.
TEST_F(EnergyCalc, EnterInTheBoxEndsALeftReportAsOKDoes)
{
    WriteStructure(kMethanol, Methanol(), QStringLiteral("methanol"));
    struct Case {
        const char* name;
        bool enter;  // Enter in the box, else a click on O K
    };
    for (const Case& c : {Case{"Enter", true}, Case{"O K", false}}) {
        SCOPED_TRACE(c.name);
        LoadByMenu(kMethanol);
        qb::MolLogDesc = QStringLiteral("omitted");
        Calculate();  // nothing queued: the report's wait ends at once and leaves its lines
        ASSERT_TRUE(qb::CurCmd.isEmpty()) << qb::CurCmd.toStdString();
        ASSERT_TRUE(Label1().startsWith(kLine1)) << Label1().toStdString();
        qb::DisableMenus();  // as the real window was left
        if (c.enter)
            PressEnter(qb::Form1()->Text2);
        else
            ClickWidget(qb::Form1()->Command2);
        Settle();
        EXPECT_EQ(Label1(), QString());
        EXPECT_EQ(Label2(), QString());
        EXPECT_EQ(qb::MenusOn, 1);
        EXPECT_EQ(qb::Form1()->Command2->text(), QStringLiteral("IDLE.."));
        EXPECT_EQ(plat::PendingScriptedActions(), 0);
    }
}

TEST_F(EnergyCalc, TheEnergyPanelOpensClearOfTheMovementPanel)
{
    WriteStructure(kMethanol, Methanol(), QStringLiteral("methanol"));
    LoadByMenu(kMethanol);
    qb::DispMode(2) = QStringLiteral("o");
    qb::Form1()->MenuItem(QStringLiteral("mnuMovMv"))->trigger();
    Settle();
    QWidget* movement = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("QbForm5") && w->isVisible()) movement = w;
    ASSERT_NE(movement, nullptr);
    QRect energyAt;
    Do([&] {
        if (QWidget* panel = qb::EnergyPanel()) energyAt = panel->frameGeometry();
    });
    Key(13);
    Calculate();
    ASSERT_FALSE(energyAt.isNull());
    EXPECT_FALSE(energyAt.intersects(movement->frameGeometry()));
    EXPECT_EQ(energyAt.left(), movement->frameGeometry().left());
}

TEST_F(EnergyCalc, AMoleculeThatIsNotElaboratedIsRefused)
{
    WriteStructure(kEthanol, Ethanol(), QStringLiteral("ethanol"));
    LoadByMenu(kEthanol);
    ASSERT_NE(qb::Elaborated(1), qb::YeaStr);
    QString said;
    Do([&] { said = Label1(); });
    OK();
    Calculate();
    EXPECT_EQ(said, QStringLiteral("Structures must be fully elaborated before using this routine."));
    EXPECT_EQ(qb::EnergyPanel(), nullptr);
}

// Ethanol as a chemist draws it (its hydrogens, no lone pairs), completed through the Construction
// menu, then calculated: in kcal/mol, after a rigid turn, and in kJ/mol.
TEST_F(EnergyCalc, ElaboratedEthanolKeepsItsEnergyUnderATurnAndScalesToKilojoules)
{
    WriteStructure(kEthanol, Ethanol(), QStringLiteral("ethanol"));
    LoadByMenu(kEthanol);
    ASSERT_NE(qb::Elaborated(1), qb::YeaStr);
    Choose(1);                      // "Corva"
    Answer(QStringLiteral("all")); // every H and lp
    qb::Form1()->MenuItem(QStringLiteral("mnuConstHlp"))->trigger();
    Settle();
    ASSERT_EQ(qb::Elaborated(1), qb::YeaStr);
    ASSERT_EQ(qb::NumAtoms, 11);

    const Seen seen = CalculateSeeing();
    const double e = qb::MolEnergy(1, 1);
    EXPECT_GT(e, 0.0);
    EXPECT_EQ(seen.line1, kLine1 + qb::NumToStr(qb::ShownEnergy(e)));

    // Turned by 40 degrees about Z and moved: the same energy to 4 decimals.
    const double t = 40 * 3.14159265358979323846 / 180;
    for (int a = 1; a <= qb::NumAtoms; ++a) {
        const double x = qb::AtomX(a), y = qb::AtomY(a);
        qb::AtomX(a) = x * std::cos(t) - y * std::sin(t) + 1.5;
        qb::AtomY(a) = x * std::sin(t) + y * std::cos(t) - 0.7;
    }
    qb::StructureChanged();
    Key(13);
    Calculate();
    EXPECT_NEAR(qb::MolEnergy(1, 1), e, 1e-4);
    const double turned = qb::MolEnergy(1, 1);

    // The same geometry in kJ/mol: the factor times the energy, unrounded. The unit comes with the
    // atom data, so both energies are taken after the data are read and the structure analysed.
    qb::LoadAtomData();
    qb::AnalyseStr(qb::NumAtoms);
    Key(13);
    Calculate();
    const double kcal = qb::MolEnergy(1, 1);
    EXPECT_NEAR(kcal, turned, 1e-4);
    qb::EngUnitFactor = 2.0;
    qb::LoadAtomData();
    qb::AnalyseStr(qb::NumAtoms);
    Key(13);
    Calculate();
    EXPECT_NEAR(qb::MolEnergy(1, 1) / kcal, 4.184083, 4.184083 * 1e-9);
}

// A file damaged so that one atom (a metal, which needs no partners) lies absurdly far out loads, and
// its energy is calculated: the far atom has no partner, so the molecule's energy is that of
// methanol alone.
TEST_F(EnergyCalc, AnAtomThrownFarOutAddsNothingToTheEnergy)
{
    WriteStructure(kMethanol, Methanol(), QStringLiteral("methanol"));
    LoadByMenu(kMethanol);
    ASSERT_EQ(qb::Elaborated(1), qb::YeaStr);
    CalculateSeeing();
    const double alone = qb::MolEnergy(1, 1);
    ASSERT_GT(alone, 0.0);

    const QString damaged = QStringLiteral("C:\\work\\damaged.sxs");
    for (const char* far : {"1E+200", "-1E+200", "1E+300", "1E+6"}) {
        SCOPED_TRACE(far);
        QStringList lines = StructureLines(Methanol(), 1, QStringLiteral("damaged"));
        lines.insert(lines.size() - 1, QString::fromLatin1(far) + QStringLiteral(",0,") + QString::fromLatin1(far) +
                                           QStringLiteral(",\"Na\",1"));
        WriteLines(damaged, lines);
        qb::ClearMem(qb::SaveMode);
        Settle();
        LoadByMenu(damaged);
        ASSERT_EQ(qb::NumAtoms, 9);
        ASSERT_EQ(qb::Elaborated(1), qb::YeaStr);
        const Seen seen = CalculateSeeing();
        // The rows come in another order beside the far atom, so the shares add up in another order.
        EXPECT_NEAR(qb::MolEnergy(1, 1), alone, 1e-9 * alone);
        EXPECT_EQ(seen.line1, kLine1 + qb::NumToStr(qb::ShownEnergy(alone)));
        EXPECT_EQ(qb::MolEngError(1), qb::Nay);
    }
}

// With two molecules loaded each has its own energy: the one the user picks, and the one the
// molecule log records for A and for B, whichever molecule's energy was worked out last.
TEST_F(EnergyCalc, EachOfTwoMoleculesHasItsOwnEnergy)
{
    // A second methanol with its C-O bond drawn long: an energy of its own.
    std::vector<AtomLine> stretched = Methanol();
    for (int k : {1, 2, 6, 7}) stretched[static_cast<std::size_t>(k)].x += 0.07;
    const QString kStretched = QStringLiteral("C:\\work\\stretched.sxs");
    WriteStructure(kStretched, stretched, QStringLiteral("stretched"));
    LoadByMenu(kStretched);
    const double eB = qb::MolEnergy(1, 1);
    qb::ClearMem(qb::SaveMode);
    Settle();
    WriteStructure(kMethanol, Methanol(), QStringLiteral("methanol"));
    LoadByMenu(kMethanol);
    const double eA = qb::MolEnergy(1, 1);
    ASSERT_GT(eA, 0.0);
    ASSERT_GT(std::fabs(eB - eA), 1.0);
    LoadByMenu(kStretched);
    ASSERT_EQ(qb::NumMols, 2);

    for (int pick : {1, 2, 1}) {
        SCOPED_TRACE(pick);
        ClickLabel(pick); // "Select molecule A, or B"
        OK();
        const Seen seen = CalculateSeeing();
        const double want = pick == 1 ? eA : eB;
        EXPECT_EQ(seen.line1, kLine1 + qb::NumToStr(qb::ShownEnergy(want)));
        EXPECT_NEAR(qb::MolEnergy(pick, 1), want, 1e-9 * want);
    }
    for (const char* name : {"B", "A", "A_+_B", "A"}) {
        SCOPED_TRACE(name);
        double e = 0;
        ASSERT_TRUE(qb::CalcMolEnergy(0, QString::fromLatin1(name), e));
        const double want = name[0] == 'B' ? eB : QByteArray(name) == "A" ? eA : qb::MolEnergy(3, 1);
        EXPECT_NEAR(e, want, 1e-9 * want);
    }
}

// The interaction queries of the Query menu on methanol, in both forms.
class InteractionQueryTest : public EnergyCalc {
protected:
    void SetUp() override
    {
        EnergyCalc::SetUp();
        WriteStructure(kMethanol, Methanol(), QStringLiteral("methanol"));
        LoadByMenu(kMethanol);
    }
    static void Run(const char* item)
    {
        qb::Form1()->MenuItem(QString::fromLatin1(item))->trigger();
        Settle();
    }
    static QString Quoted(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }
};

TEST_F(InteractionQueryTest, PromptsOfBothFormsAndBothQueries)
{
    struct Case {
        const char *item, *line1, *line2;
    };
    const Case cases[] = {
        {"mnuQuerStAl", "Select 'Log' to log only, or 'LogVw' to log and view, all interactions, OR",
         "View and log the stereo-electronic interactions of which Atom."},
        {"mnuQuerStVw", "Select 'Exit' to Exit, or 'View' to view only all interactions, OR",
         "View  the stereo-electronic interactions of which Atom."},
        {"mnuQuerLpAl", "Select 'Log' to log only, or 'LogVw' to log and view, all interactions, OR",
         "View and log the stereo-electronic interactions of which Lone Electron/pair."},
        {"mnuQuerLpVw", "Select 'Exit' to Exit, or 'View' to view only all interactions, OR",
         "View  the stereo-electronic interactions of which Lone Electron/pair."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        QString l1, l2;
        Do([&] {
            l1 = Label1();
            l2 = Label2();
        });
        // Not a caption nor an atom: the view form ends, the log form logs every interaction.
        Answer(QStringLiteral("abc"));
        Run(c.item);
        EXPECT_EQ(l1, QString::fromLatin1(c.line1));
        EXPECT_EQ(l2, QString::fromLatin1(c.line2));
    }
    EXPECT_TRUE(Exists(qb::LogBase + QStringLiteral("-STI.log")));
    EXPECT_TRUE(Exists(qb::LogBase + QStringLiteral("-LPI.log")));
}

// The atoms asked for by an interaction query are no measurement: after the query the next
// measuring click begins a new set instead of adding to the atoms picked before it.
TEST_F(InteractionQueryTest, AfterAnInteractionQueryTheNextMeasuringClickStartsANewSet)
{
    for (const char* item : {"mnuQuerStAl", "mnuQuerStVw", "mnuQuerLpAl", "mnuQuerLpVw"}) {
        SCOPED_TRACE(item);
        qb::DisplaySt().PickRestart = 0;
        Answer(QStringLiteral("abc"));
        Run(item);
        EXPECT_EQ(qb::DisplaySt().PickRestart, 1);
    }
}

TEST_F(InteractionQueryTest, StericLogOfTheWholeMoleculeAgreesWithThePanel)
{
    for (int run = 0; run < 2; ++run) {
        Choose(1); // "Log"
        Run("mnuQuerStAl");
    }
    const QStringList lines = ReadLines(qb::LogBase + QStringLiteral("-STI.log"));
    ASSERT_GT(lines.size(), 4);
    EXPECT_EQ(lines[0], Quoted(QStringLiteral("Steric interaction data")));
    EXPECT_EQ(lines.count(lines[0]), 1);
    // An interaction line: symbols and numbers with a leading blank, the columns at 22 and 50.
    const QString pair = lines[1];
    ASSERT_TRUE(pair.startsWith(QStringLiteral("\"C 1 <-> O 2   "))) << pair.toStdString();
    EXPECT_EQ(pair.mid(23, 10), QStringLiteral("distance -"));
    EXPECT_EQ(pair.mid(51, 13), QStringLiteral("Interact. E ="));
    // After each atom its own total and an empty line.
    const int atomTotal = lines.indexOf(QRegularExpression(
        QStringLiteral("^\"Total Stereo-electronic Interaction Energy of Atom 1 -> -?[0-9.]+\"$")));
    ASSERT_GT(atomTotal, 1);
    EXPECT_EQ(lines[atomTotal + 1], QString());
    // The closing lines: the steric and dipolar totals count each pair once, so together they are
    // the molecule's steric/dipolar energy on the panel.
    double e = 0;
    ASSERT_TRUE(qb::CalcMolEnergy(0, QStringLiteral("A"), e));
    const QRegularExpression closing(QStringLiteral(
        "^\"Torsional Energy -> (-?[0-9.]+)\\.  Steric Energy -> (-?[0-9.]+)\"$"));
    const QRegularExpression dipolar(QStringLiteral(
        "^\"Dipolar Energy -> (-?[0-9.]+)\\.  Total Interaction Energy -> (-?[0-9.]+)\"$"));
    const QRegularExpressionMatch m1 = closing.match(lines[lines.size() - 3]);
    const QRegularExpressionMatch m2 = dipolar.match(lines[lines.size() - 2]);
    ASSERT_TRUE(m1.hasMatch()) << lines[lines.size() - 3].toStdString();
    ASSERT_TRUE(m2.hasMatch()) << lines[lines.size() - 2].toStdString();
    const double torsion = m1.captured(1).toDouble(), steric = m1.captured(2).toDouble();
    const double dip = m2.captured(1).toDouble(), total = m2.captured(2).toDouble();
    EXPECT_NEAR(steric + dip, qb::EnergySt().StericDipE, 2e-4);
    EXPECT_NEAR(total, torsion + steric + dip, 2e-4);
    EXPECT_NE(dip, 0.0);
    EXPECT_EQ(lines.back(), QString());
}

TEST_F(InteractionQueryTest, OneLonePairShownAndAnAtomThatIsNoLonePairEndsTheView)
{
    // Atom 7 is a lone pair on the oxygen (atom 2 after sorting, whatever its number): its lines.
    int lp = 0;
    for (int a = 1; a <= qb::NumAtoms && lp == 0; ++a)
        if (qb::AtomSym(a) == QStringLiteral("lp"))
            lp = a;
    ASSERT_NE(lp, 0);
    const int parent = qb::Ligand(lp, 1);
    QStringList shown;
    Answer(QString::number(lp));
    for (int k = 0; k < 6; ++k) {
        Do([&] { shown << Label1(); });
        OK();
    }
    Run("mnuQuerLpVw");
    ASSERT_FALSE(shown.isEmpty());
    const QString head = qb::AtomSym(parent) + QLatin1Char('-') + QString::number(parent) + QStringLiteral(" -- lp-") +
                         QString::number(lp) + QStringLiteral(" <---> ");
    EXPECT_TRUE(shown[0].startsWith(head)) << shown[0].toStdString();
    EXPECT_EQ(shown[0].mid(40, 10), QStringLiteral("distance -"));
    EXPECT_EQ(shown[0].mid(70, 11), QStringLiteral("lp Energy ="));
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                            [](const QString& l) { return l.startsWith(QStringLiteral("Total Interaction Energy ->")); }));
    // The view form logs nothing.
    EXPECT_FALSE(Exists(qb::LogBase + QStringLiteral("-LPI.log")));
    // Methanol's lone pair meets only its partner on the oxygen (every atom lies within two bonds
    // of it): the view took fewer O Ks than were queued.
    plat::ClearScriptedActions();

    // A typed atom that is not a lone pair: the view ends at once, with no further prompt.
    bool asked = false;
    Answer(QStringLiteral("1"));
    Do([&] { asked = true; });
    Run("mnuQuerLpVw");
    EXPECT_FALSE(asked);
    EXPECT_EQ(plat::PendingScriptedActions(), 1);
    plat::ClearScriptedActions();
}

class EnergyReport : public EnergyCalc {
protected:
    void SetUp() override
    {
        EnergyCalc::SetUp();
        qb::UpdateCmdStack(-1, QString());
        qb::StrName = QStringLiteral("methanol");
        qb::LogBase = QStringLiteral("c:\\qelbrix\\data\\methanol");
        qb::DelocEngOn = 0;
    }
};

TEST_F(EnergyReport, MainWindowLinesByTheRunsResult)
{
    struct Case {
        const char* result;
        QString line1;
    };
    // Numbers as every message writes them; the energy rounded to 4 decimals.
    const QString start = QStringLiteral("The starting molecular strain energy :") + qb::NumToStr(15.5) + "  ";
    const QString cur = qb::NumToStr(12.3457);
    const Case cases[] = {
        {"Successful", start + QStringLiteral("The minimum molecular strain energy :") + cur},
        {"Searching", start + QStringLiteral("The current molecular strain energy :") + cur},
        {"Aborted", start + QStringLiteral("The current molecular strain energy :") + cur},
        {"NOK", QStringLiteral("The current molecular strain energy :") + cur},
        {"", QStringLiteral("The current molecular strain energy :") + cur},
    };
    qb::EnergySt().StartStrainE = 15.5;
    qb::BatchMode = qb::Nay;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        qb::EnergySt().MinResult = QString::fromLatin1(c.result);
        qb::UpdateCmdStack(1, QStringLiteral("MINQMS"));
        qb::ShowEnergies(12.345678);
        qb::UpdateCmdStack(0, QString());
        EXPECT_EQ(qb::CtlText(qb::IOCtl::Label1), c.line1);
    }
    qb::UpdateCmdStack(1, QStringLiteral("MINQPRE"));
    qb::ShowEnergies(12.345678);
    qb::UpdateCmdStack(0, QString());
    EXPECT_EQ(qb::CtlText(qb::IOCtl::Label2), QStringLiteral("     Click {OK}"));
    // Outside a quick energy nothing is written on the main window.
    qb::SetCtlText(qb::IOCtl::Label1, QStringLiteral("before"));
    qb::UpdateCmdStack(1, QStringLiteral("QME"));
    qb::ShowEnergies(12.345678);
    qb::UpdateCmdStack(0, QString());
    EXPECT_EQ(qb::CtlText(qb::IOCtl::Label1), QStringLiteral("before"));
}

TEST_F(EnergyReport, BatchRecordsShareOneLogWithItsHeaderOnTop)
{
    const QString log = QStringLiteral("c:\\qelbrix\\EnergyData.log");
    qb::BatchMode = qb::Yea;
    qb::UiSt().Panel.current = QStringLiteral(" 12.5");
    qb::LogEnergyData();
    qb::StrName = QStringLiteral("ethane");
    qb::LogEnergyData();
    const QStringList lines = ReadLines(log);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QLatin1Char('"') + qb::EnergyLogHeader() + QLatin1Char('"'));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("\"methanol\",\" 12.5\",")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("\"ethane\",")));
    EXPECT_EQ(lines[2].count(QLatin1Char(',')), 8);
    // A batch mode is yes or no: no third text can be stored that would write nothing while the
    // run is shown as done.
    static_assert(!std::is_assignable_v<decltype(qb::BatchMode), QString>);
    static_assert(!std::is_assignable_v<decltype(qb::BatchMode), const char*>);
    qb::BatchMode = qb::Nay;
}

// A batch minimisation nobody watches reports every sweep to the panel, which shows none of them:
// its record (and the panel, once shown) still carries the last report's energies, not an earlier
// one's nor none.
TEST_F(EnergyReport, AnUnseenRunsRecordCarriesItsLastReport)
{
    const QString log = QStringLiteral("c:\\qelbrix\\EnergyData.log");
    const qb::Hooks saved = qb::HooksSt();
    qb::HooksSt().EnergyPanelShown = [] { return true; };
    int refreshes = 0;
    qb::HooksSt().RefreshEnergyPanel = [&] { ++refreshes; };
    qb::BatchMode = qb::Yea;
    qb::CmdArgs(2) = QStringLiteral("minx");
    qb::UpdateCmdStack(1, QStringLiteral("MINM"));
    qb::EnergyState& st = qb::EnergySt();
    st.StrainE = qb::NoEnergyYet;
    for (const double bond : {1.23456789, 2.5, 0.0625}) {
        st.BondStrainE = bond;
        st.TorsionE = -bond;
        qb::ShowEnergies(10 + bond);
    }
    qb::UpdateCmdStack(0, QString());
    qb::CmdArgs(2).clear();
    qb::HooksSt() = saved;
    EXPECT_EQ(refreshes, 0);
    qb::LogEnergyData();
    qb::BatchMode = qb::Nay;
    const QStringList lines = ReadLines(log);
    ASSERT_EQ(lines.size(), 2);
    const QStringList fields = lines[1].split(QLatin1Char(','));
    ASSERT_EQ(fields.size(), 9);
    const auto quoted = [](double x) { return QLatin1Char('"') + qb::NumToStr(x) + QLatin1Char('"'); };
    EXPECT_EQ(fields[1], quoted(10.0625));
    EXPECT_EQ(fields[2], quoted(0.0625));
    EXPECT_EQ(fields[5], quoted(-0.0625));
    EXPECT_EQ(qb::UiSt().Panel.best, qb::NumToStr(10.0625));
}

TEST_F(EnergyReport, StopActsFromTheSecondCycleOfAMinimisation)
{
    struct Case {
        const char* code;
        int cycles;
        bool stops;
    };
    // Codes are compared as written: the driver's own "MinmMolE" holds no "MIN"; its rounds run
    // under "MINM".
    for (const Case c : {Case{"MINM", 1, false}, Case{"MINM", 2, true}, Case{"MINQMS", 5, true},
                         Case{"QME", 5, false}, Case{"MinmMolE", 5, false}}) {
        SCOPED_TRACE(c.code);
        const qb::RunStop run;
        qb::UiSt().Panel.stopCaption = QStringLiteral("Stop");
        qb::MinCycles = c.cycles;
        qb::UpdateCmdStack(1, QString::fromLatin1(c.code));
        qb::EnergyPanelStop();
        qb::UpdateCmdStack(0, QString());
        EXPECT_EQ(run.Stopped(), c.stops);
        EXPECT_EQ(qb::UiSt().Panel.stopCaption, c.stops ? QStringLiteral("Done") : QStringLiteral("Stop"));
    }
    qb::MinCycles = 0;
}


} // namespace
