// The dihedral energy profile and the examine-angles panel, driven through the real main window
// and its scripted answers.
#include "energy/EnergyFixture.h"

#include "app/QbForm1.h"
#include "dialogue/CommandStack.h"
#include "energy/DihedDriver.h"
#include "dialogue/Answers.h"
#include "energy/DihedProfile.h"
#include "energy/Minimise.h"
#include "model/Hooks.h"
#include "model/RunStop.h"
#include "platform/Files.h"
#include "platform/ScriptedAnswers.h"
#include "platform/Text.h"
#include "ui/ExamPanel.h"
#include "ui/ProfileChart.h"

#include "display/ImageExport.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QTimer>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>

#include <cmath>
#include <set>

namespace {

class ProfileTest : public entest::SweepFixture {
protected:
    void SetUp() override
    {
        SweepFixture::SetUp();
        qb::DiscardForm1();
        qb::LoadForm1();
        qb::UpdateCmdStack(-1, QString());
        qb::ShowMinDraw = qb::Nay;
    }
    void TearDown() override
    {
        qb::UnloadExamPanel();
        qb::UnloadProfileChart();
        QApplication::processEvents();
        qb::DiscardForm1();
        qb::MinSt() = qb::MinimiserState();
        SweepFixture::TearDown();
    }
    // Staggered ethane's H3-C1-C2-H6, C1's side turning.
    static void SelectEthane()
    {
        SelectEthaneDihedral();
        qb::LogBase = QStringLiteral("c:\\qelbrix\\logs\\ethane");
    }
};

struct RowsCase {
    int step, n, rows;
};

// n = CLng(360 / |step|) points; R = n + 1 rows, halved (n + 2) / 2 past 181.
TEST(ProfileRows, FollowTheStep)
{
    const RowsCase cases[] = {{10, 36, 37}, {2, 180, 181}, {1, 360, 181}, {3, 120, 121}, {-5, 72, 73}, {7, 51, 52}};
    for (const RowsCase& c : cases) {
        const qb::ProfileSize s = qb::ProfileRows(c.step);
        EXPECT_EQ(s.n, c.n) << c.step;
        EXPECT_EQ(s.rows, c.rows) << c.step;
    }
}

// A full turn of staggered ethane in 10-degree steps, logged: two header records and 37 points,
// none below the start, the 36th (one whole turn) back at the start's energy.
TEST_F(ProfileTest, EthaneInTenDegreeStepsLogsAFullTurn)
{
    SelectEthane();
    qb::AngleScanPanel p;
    qb::OrientDihed(p.key, p.pivot);
    const double phi0 = qb::DihedAngle(3, 1, 2, 6);
    ClickLabel(2); // "Yes": store the profile
    OK();
    ClickLabel(1); // "No": no quick minimisation
    OK();
    Answer(QStringLiteral("10"));
    int rows = -1;
    plat::QueueCall([&rows] { rows = static_cast<int>(qb::EnergySt().ChartData.size()); });
    ClickLabel(3); // the chart, shown with its rows: "No" copy
    OK();
    ClickLabel(3); // "No": stay where the scan ended
    OK();
    qb::DihedEngProf(p, 0);
    const QStringList lines = plat::ReadAllLines(QStringLiteral("c:\\qelbrix\\logs\\ethane-DAEP.log"));
    ASSERT_EQ(lines.size(), 39) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("\"Dihedral Angle Energy Profile data, UnMinimized\""));
    EXPECT_EQ(lines[1], QStringLiteral("\"Dihedral Angle, Relative Energy\""));
    for (int k = 2; k < lines.size(); ++k) {
        const QStringList items = lines[k].split(QLatin1Char(','));
        ASSERT_EQ(items.size(), 2) << lines[k].toStdString();
        EXPECT_GE(plat::Val(items[1]), -1e-6) << lines[k].toStdString();
    }
    EXPECT_LT(std::fabs(plat::Val(lines[2 + 35].split(QLatin1Char(','))[1])), 1e-6);
    EXPECT_GT(plat::Val(lines[2 + 5].split(QLatin1Char(','))[1]), 0.5); // eclipsed, 60 degrees on
    EXPECT_EQ(rows, 38);
    EXPECT_EQ(qb::EnergySt().CeilingHit, 0);
    EXPECT_EQ(qb::ShortMinRun, 0);
    // The scan ends one step past a whole turn.
    EXPECT_NEAR(std::fabs(qb::DihedAngle(3, 1, 2, 6) - phi0), 10.0, 1e-6);
}

// A closing "Min" turns the dihedral to the lowest point found: a staggered position again.
TEST_F(ProfileTest, MinTurnsToTheLowestPoint)
{
    SelectEthane();
    qb::AngleScanPanel p;
    qb::OrientDihed(p.key, p.pivot);
    ClickLabel(1); // no log
    OK();
    ClickLabel(1); // no minimisation
    OK();
    Answer(QStringLiteral("10"));
    ClickLabel(3); // the chart: "No" copy
    OK();
    ClickLabel(1); // "Min"
    OK();
    qb::DihedEngProf(p, 0);
    const double phi = qb::DihedAngle(3, 1, 2, 6);
    const double off = std::fmod(phi + 360.0, 120.0);
    EXPECT_LT(std::min(std::fabs(off - 60.0), std::fabs(off + 60.0 - 120.0)), 1.0) << phi;
}

// TERMINATE pressed while the profile turns ends the profile, not the turn the closing question
// asks for: "Min" still brings the dihedral to the lowest point found, the first, one step of ten
// degrees from the staggered start.
TEST_F(ProfileTest, TerminateEndsTheProfileAndTheClosingMinStillTurns)
{
    SelectEthane();
    qb::AngleScanPanel p;
    qb::OrientDihed(p.key, p.pivot);
    const double phi0 = qb::DihedAngle(3, 1, 2, 6);
    ClickLabel(1); // no log
    OK();
    ClickLabel(1); // no minimisation
    OK();
    Answer(QStringLiteral("10"));
    // TERMINATE clicked once the profile has turned three steps away from the start (a scan's
    // pauses run events, they take no scripted answer).
    QTimer terminator;
    QObject::connect(&terminator, &QTimer::timeout, [&] {
        const double turned = std::fabs(std::remainder(qb::DihedAngle(3, 1, 2, 6) - phi0, 360.0));
        if (turned > 25) {
            terminator.stop();
            qb::Command1Click();
        }
    });
    terminator.start(0);
    ClickLabel(1); // "Min"
    OK();
    {
        // The profile runs as the panel runs it: inside the panel's run, which owns the stop.
        const qb::RunStop run;
        qb::DihedEngProf(p, 0);
    }
    terminator.stop();
    int points = 0;
    for (const qb::ChartPoint& c : qb::EnergySt().ChartData)
        points += c.filled ? 1 : 0;
    EXPECT_GE(points, 3);
    EXPECT_LT(points, 37) << "the profile ended early";
    EXPECT_NEAR(std::fabs(std::remainder(qb::DihedAngle(3, 1, 2, 6) - phi0, 360.0)), 10.0, 0.2);
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
}

// ---- The chart ------------------------------------------------------------------------------

qb::ChartPoint Pt(const char* x, double y) { return {QString::fromLatin1(x), y, true}; }

struct FixCase {
    const char* name;
    std::vector<qb::ChartPoint> rows; // row 0 first, unused
    std::vector<const char*> xs;      // the kept rows' texts in order
    int width;
};

TEST(FixChartData, SortsDropsZeroRowsAndSizes)
{
    const FixCase cases[] = {
        {"all zero", {{}, Pt("0", 0), Pt("0", 0)}, {}, 0},
        {"unfilled rows dropped", {{}, Pt("20", 1), Pt("10", 2), {}, {}}, {"10", "20"}, 9000},
        {"x 0 with energy stays", {{}, Pt("10", 1), Pt("0", 2.5)}, {"0", "10"}, 9000},
        {"equal x kept in exchange order", {{}, Pt("30", 1), Pt("20", 2), Pt("20", 3)}, {"20", "20", "30"}, 9000},
    };
    for (const FixCase& c : cases) {
        const qb::ChartRows out = qb::FixChartData(c.rows);
        ASSERT_EQ(out.points.size(), c.xs.size()) << c.name;
        for (std::size_t k = 0; k < c.xs.size(); ++k)
            EXPECT_EQ(out.points[k].x, QString::fromLatin1(c.xs[k])) << c.name;
        EXPECT_EQ(out.width, c.width) << c.name;
    }
    std::vector<qb::ChartPoint> many(38);
    for (int k = 1; k <= 37; ++k)
        many[static_cast<std::size_t>(k)] = Pt(std::to_string(k * 10).c_str(), 1.0);
    EXPECT_EQ(qb::FixChartData(many).width, 8991);
    // Equal x values are not exchanged: the later row stays later.
    const qb::ChartRows eq = qb::FixChartData({{}, Pt("20", 2), Pt("20", 3)});
    EXPECT_EQ(eq.points[0].y, 2);
}

TEST(ChartPen, BlackOrBlueAfterACeilingHit)
{
    EXPECT_EQ(qb::ChartPenColour(0), 0);
    EXPECT_EQ(qb::ChartPenColour(1), 0x0800FF);
}

// A driver's chart of 180 points: every label on the angle axis is shown whole, each within its
// share of the plot's width (labels such as "114.47" were cut to "11...").
TEST_F(ProfileTest, TheAxisLabelsOfALongProfileAreShownWhole)
{
    std::vector<qb::ChartPoint> rows(1);
    for (int k = 1; k <= 180; ++k)
        rows.push_back(Pt(QString::number(100 + k * 2 + 0.47, 'f', 2).toLatin1().constData(), 0.1 * k));
    qb::EnergySt().ChartData = rows;
    QWidget* w = qb::ShowProfileChart(QStringLiteral("Dihedral angle (deg)"));
    ASSERT_NE(w, nullptr);
    auto* view = w->findChild<QChartView*>(QStringLiteral("MSChart1"));
    ASSERT_NE(view, nullptr);
    QApplication::processEvents();
    auto* axis = dynamic_cast<QCategoryAxis*>(view->chart()->axes(Qt::Horizontal).value(0));
    ASSERT_NE(axis, nullptr);
    const QStringList labels = axis->categoriesLabels();
    ASSERT_GE(labels.size(), 2);
    const QFontMetrics metrics(axis->labelsFont());
    int widest = 0;
    for (const QString& l : labels)
        widest = std::max(widest, metrics.horizontalAdvance(l));
    const double share = view->chart()->plotArea().width() / labels.size();
    EXPECT_GE(share, widest) << labels.size() << " labels of " << widest << " px in " << view->chart()->plotArea().width();
    qb::UnloadProfileChart();
}

TEST_F(ProfileTest, TheChartDrawsItsPointsOrSaysThereAreNone)
{
    qb::EnergySt().ChartData = {{}, Pt("10", 1.5), Pt("20", 3.25), Pt("30", 0.5)};
    qb::EnergySt().CeilingHit = 1;
    QWidget* w = qb::ShowProfileChart(QStringLiteral("Dihedral angle (deg)"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Qelbrix Chart"));
    auto* view = w->findChild<QChartView*>(QStringLiteral("MSChart1"));
    ASSERT_NE(view, nullptr);
    auto* series = dynamic_cast<QLineSeries*>(view->chart()->series().value(0));
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(series->count(), 3);
    EXPECT_EQ(series->pen().color(), QColor(8, 0, 255));
    EXPECT_EQ(series->pen().width(), 2);
    EXPECT_EQ(qb::ChartWidget(), view);
    // The copy is the chart: not one colour all over.
    const QImage img = qb::ChartWidget()->grab().toImage();
    std::set<QRgb> colours;
    for (int y = 0; y < img.height(); y += 7)
        for (int x = 0; x < img.width(); x += 7)
            colours.insert(img.pixel(x, y));
    EXPECT_GT(colours.size(), 2u);
    qb::UnloadProfileChart();
    EXPECT_TRUE(qb::EnergySt().ChartData.empty());

    qb::EnergySt().ChartData = {{}, Pt("0", 0)};
    w = qb::ShowProfileChart(QStringLiteral("Dihedral angle (deg)"));
    auto* none = w->findChild<QLabel*>(QStringLiteral("NoPoints"));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->text(), QStringLiteral("The profile has no points to chart."));
}

} // namespace

// ---- The panel ------------------------------------------------------------------------------

namespace {

class PanelTest : public ProfileTest {
protected:
    // Butane at 60 degrees, its central dihedral chosen in the panel: reference atom 4, axis 3
    // and 2, moving atom 1, the distance to atom 4, the side collected automatically.
    qb::ExamAnglesPanel* Open()
    {
        Load(entest::Butane(60));
        qb::Elaborated(1) = qb::YeaStr;
        Answer(QStringLiteral("4"));
        Answer(QStringLiteral(" 3 C"));
        Answer(QStringLiteral("2"));
        Answer(QStringLiteral("1"));
        Answer(QStringLiteral("0"));
        ClickLabel(1); // "Auto"
        OK();
        qb::ExamAnglesPanel* p = qb::ShowExamPanel();
        for (int k = 0; k < 5 && qb::DihedAtoms(1) == 0; ++k)
            QApplication::processEvents();
        return p;
    }
};

TEST_F(PanelTest, TwoStepsOfFiveAndTwoBackReturnTo60)
{
    qb::ExamAnglesPanel* p = Open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(qb::CurCmd, QStringLiteral("RB"));
    EXPECT_EQ(qb::DihedAtoms(1), 1);
    EXPECT_EQ(qb::DihedAtoms(5), 4);
    EXPECT_NEAR(plat::Val(p->Text2->text()), 60.0, 1e-3);
    const std::vector<double> before = Coords();
    p->MoveClick();
    const double first = plat::Val(p->Text2->text());
    p->MoveClick();
    const double second = plat::Val(p->Text2->text());
    const double dir = first > 60 ? 1 : -1;
    EXPECT_NEAR(first, 60 + 5 * dir, 1e-3);
    EXPECT_NEAR(second, 60 + 10 * dir, 1e-3);
    const std::vector<double> after = Coords();
    for (int a : {3, 4, 10, 11, 12, 13, 14})
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(after[3 * (a - 1) + k], before[3 * (a - 1) + k], 1e-12) << a;
    if (dir > 0)
        p->RightClick();
    else
        p->LeftClick();
    p->MoveClick();
    p->MoveClick();
    EXPECT_NEAR(plat::Val(p->Text2->text()), 60.0, 1e-4);
    EXPECT_NEAR(qb::DihedAngle(1, 2, 3, 4), 60.0, 1e-3);
    p->Exit();
    QApplication::processEvents();
    EXPECT_EQ(qb::ExamPanel(), nullptr);
    EXPECT_TRUE(qb::CurCmd.isEmpty());
}

// STOP ends an automatic drive after its step and the panel stays; the close box during a
// profile ends it, asks the closing question and then closes the panel as EXIT does.
TEST_F(PanelTest, StopAndTheCloseBoxEndARunAfterItsStep)
{
    qb::ExamAnglesPanel* p = Open();
    ASSERT_NE(p, nullptr);
    p->AutomaticClick();
    p->Text2->setText(QStringLiteral("170"));
    // STOP clicked as soon as the drive has turned the dihedral (a drive's pauses run events, they
    // take no scripted answer).
    QTimer stopper;
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        if (p->Running() && std::fabs(qb::DihedAngle(1, 2, 3, 4) - 60.0) > 1e-6) {
            stopper.stop();
            p->StopClick();
        }
    });
    stopper.start(0);
    p->MoveClick();
    stopper.stop();
    // The drive turns 2 degrees a step towards 170: STOP in the first step's pause leaves 62.
    EXPECT_NEAR(qb::DihedAngle(1, 2, 3, 4), 62.0, 1e-3);
    EXPECT_FALSE(p->Running());
    EXPECT_TRUE(p->Button(5)->isEnabled());
    EXPECT_TRUE(p->isVisible());

    ClickLabel(1); // no log
    OK();
    ClickLabel(1); // no minimisation
    OK();
    Answer(QStringLiteral("10"));
    plat::QueueCall([p] { p->close(); });
    ClickLabel(3); // "No"
    OK();
    p->ProfileClick();
    QApplication::processEvents();
    EXPECT_EQ(qb::ExamPanel(), nullptr);
    EXPECT_TRUE(qb::CurCmd.isEmpty());
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
}

} // namespace
