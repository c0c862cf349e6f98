// Energy > Calculate through the real main window: the strain energy on the main window's lines and
// on the energy data panel, the panel's LOG records under their header, and the refusal of a
// molecule that is not elaborated.
#include "loading/LoadingWorld.h"

#include "app/QbForm1.h"
#include "dialogue/DialogueState.h"
#include "dialogue/NumberHelpers.h"
#include "energy/Energy.h"
#include "energy/EnergyReport.h"
#include "model/Globals.h"
#include "ui/QbForm7.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

using namespace loadtest;

namespace {

const QString kMethanol = QStringLiteral("C:\\work\\methanol.sxs");
const QString kEthanol = QStringLiteral("C:\\work\\ethanol.sxs");
const QString kLine1 = QStringLiteral("The current molecular strain energy :");

// Methanol with its two lone pairs: complete valences, so it needs no elaboration.
std::vector<AtomLine> Methanol()
{
    return {{0.0, 0.0, 0.0, "C"},          {1.43, 0.0, 0.0, "O"},          {1.7346, 0.9104, 0.0, "H"},
            {-0.3633, -1.0277, 0.0, "H"},   {-0.3633, 0.5138, -0.89, "H"},  {-0.3633, 0.5138, 0.89, "H"},
            {1.7238, -0.4148, 0.7184, "lp"}, {1.7238, -0.4148, -0.7184, "lp"}};
}

class EnergyCalc : public LoadingWorld {
protected:
    static void Calculate()
    {
        qb::Form1()->MenuItem(QStringLiteral("mnuEngyMsr"))->trigger();
        Settle();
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
    Calculate();

    const double e = qb::MolEnergy(1, 1);
    EXPECT_GT(e, 0.0);
    EXPECT_EQ(Label1(), kLine1 + qb::NumToStr(qb::ShownEnergy(e)));
    EXPECT_EQ(Label2(), QStringLiteral("The total stereo-electronic energy :") + qb::NumToStr(qb::ShownEnergy(e)) +
                            QStringLiteral("    The strain energy :") + qb::NumToStr(qb::ShownEnergy(e)) +
                            QStringLiteral("    The delocalization energy :") + qb::NumToStr(0));
    QWidget* panel = qb::EnergyPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("Stereo-electronic Energy Data - ") + qb::StrName);
    EXPECT_EQ(PanelText("Label16"), qb::NumToStr(qb::ShownEnergy(e)));
    EXPECT_EQ(PanelText("Label8"), qb::NumToStr(qb::RoundedTo(qb::EnergySt().StericDipE, 4)));
    EXPECT_EQ(PanelText("Label1"), QStringLiteral("Display Mode"));
    // Nothing is pending after the command: menus on, the stack empty.
    EXPECT_TRUE(qb::CurCmd.isEmpty()) << qb::CurCmd.toStdString();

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
    // "Stop" outside a minimisation does nothing.
    panel->findChild<QPushButton*>(QStringLiteral("Label23"))->click();
    EXPECT_NE(qb::MinLoopStatus, qb::StopStr);
    EXPECT_EQ(panel->findChild<QPushButton*>(QStringLiteral("Label23"))->text(), QStringLiteral("Stop"));
    // Its close box only hides it.
    panel->close();
    EXPECT_EQ(qb::EnergyPanel(), panel);
    EXPECT_FALSE(panel->isVisible());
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

} // namespace
