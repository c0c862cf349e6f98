#include "ui/ProfileChart.h"
#include "environment/WindowFit.h"

#include "dialogue/IOBoxControls.h"
#include "display/ImageExport.h"
#include "display/Layout.h"
#include "model/Constants.h"
#include "model/Globals.h"
#include "model/StartupState.h"
#include "platform/Text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPen>
#include <QPointer>
#include <QVBoxLayout>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>

namespace qb {

namespace {

double X(const ChartPoint& p) { return plat::Val(p.x); }
bool ZeroRow(const ChartPoint& p) { return X(p) == 0 && p.y == 0; }
bool FullRow(const ChartPoint& p) { return X(p) != 0 && p.y != 0; }

// At most this many rows carry their text on the x axis, fewer where the plot's width does not
// hold them whole: the plot lies this many pixels inside the window, and labels stand at least
// this far apart.
constexpr int MaxAxisLabels = 13;
constexpr int PlotMargins = 140;
constexpr int LabelGap = 16;

class ChartWindow : public QWidget {
public:
    ChartWindow(QWidget* owner, const QString& xTitle) : QWidget(owner, Qt::Tool)
    {
        setObjectName(QStringLiteral("QbChartForm"));
        setWindowTitle(QStringLiteral("Qelbrix Chart"));
        setAttribute(Qt::WA_DeleteOnClose, true);
        auto* layout = new QVBoxLayout(this);
        const ChartRows rows = FixChartData(EnergySt().ChartData);
        if (rows.points.empty()) {
            auto* none = new QLabel(QStringLiteral("The profile has no points to chart."), this);
            none->setObjectName(QStringLiteral("NoPoints"));
            none->setAlignment(Qt::AlignCenter);
            layout->addWidget(none);
            resize(400, 300);
            SetChartWidget(none);
            return;
        }
        auto* series = new QLineSeries;
        for (std::size_t k = 0; k < rows.points.size(); ++k)
            series->append(static_cast<double>(k + 1), rows.points[k].y);
        const int rgb = ChartPenColour(EnergySt().CeilingHit);
        QPen pen(QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
        pen.setWidth(2);
        series->setPen(pen);
        auto* chart = new QChart;
        chart->addSeries(series);
        chart->legend()->hide();
        auto* xAxis = new QCategoryAxis;
        xAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        xAxis->setTitleText(xTitle);
        auto* yAxis = new QValueAxis;
        yAxis->setTitleText(QStringLiteral("Relative energy (") + EngUnitText.trimmed() + QLatin1Char(')'));
        chart->addAxis(xAxis, Qt::AlignBottom);
        chart->addAxis(yAxis, Qt::AlignLeft);
        series->attachAxis(xAxis);
        series->attachAxis(yAxis);
        const int n = static_cast<int>(rows.points.size());
        const int windowWidth = std::max(300, rows.width / TwipsPerPixel);
        // As many labels as the plot holds whole, in the font the chart gives them: a label wider
        // than its share was cut to "11...".
        const QFontMetrics metrics(xAxis->labelsFont());
        int widest = 1;
        for (const ChartPoint& p : rows.points)
            widest = std::max(widest, metrics.horizontalAdvance(p.x));
        const int room = std::max(1, (windowWidth - PlotMargins) / (widest + LabelGap));
        const int labels = std::clamp(room, 1, MaxAxisLabels);
        const int every = std::max(1, (n + labels - 1) / labels);
        QStringList used;
        for (int k = 0; k < n; k += every) {
            // The axis keeps one label per text: a scan that ran back repeats a text, which gets
            // an invisible mark to stay apart.
            QString label = rows.points[static_cast<std::size_t>(k)].x;
            while (used.contains(label))
                label += QChar(0x200B);
            used << label;
            xAxis->append(label, k + 1);
        }
        xAxis->setRange(1, std::max(2, n));
        view_ = new QChartView(chart, this);
        view_->setObjectName(QStringLiteral("MSChart1"));
        view_->setRenderHint(QPainter::Antialiasing);
        layout->addWidget(view_);
        resize(windowWidth, 400);
        SetChartWidget(view_);
    }
    ~ChartWindow() override
    {
        SetChartWidget(nullptr);
        EnergySt().ChartData.clear();
        FormActive(13) = 0;
    }
    QChartView* View() const { return view_; }

protected:
    void showEvent(QShowEvent* e) override
    {
        FormActive(13) = 1;
        QWidget::showEvent(e);
    }

private:
    QPointer<QChartView> view_;
};

// The window is found among the top-level windows by its name, so no pointer to it outlives it.
ChartWindow* FindChart()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("QbChartForm"))
            if (auto* c = dynamic_cast<ChartWindow*>(w))
                return c;
    return nullptr;
}

} // namespace

ChartRows FixChartData(std::vector<ChartPoint> data)
{
    ChartRows out;
    const int n = static_cast<int>(data.size()) - 1;
    if (n < 1)
        return out;
    for (int i = 1; i <= n - 1; ++i)
        for (int j = i + 1; j <= n; ++j)
            if (X(data[static_cast<std::size_t>(i)]) > X(data[static_cast<std::size_t>(j)]))
                std::swap(data[static_cast<std::size_t>(i)], data[static_cast<std::size_t>(j)]);
    for (int i = 1; i <= n - 1; ++i) {
        if (!ZeroRow(data[static_cast<std::size_t>(i)]))
            continue;
        for (int j = i + 1; j <= n; ++j)
            if (FullRow(data[static_cast<std::size_t>(j)])) {
                std::swap(data[static_cast<std::size_t>(i)], data[static_cast<std::size_t>(j)]);
                break;
            }
    }
    int zero = 0;
    for (int i = 1; i <= n; ++i)
        zero += ZeroRow(data[static_cast<std::size_t>(i)]) ? 1 : 0;
    const int kept = n - zero;
    out.points.assign(data.begin() + 1, data.begin() + 1 + kept);
    // Each point gets the same whole share of about 9000 twips.
    out.width = kept > 0 ? plat::CLng(9000.0 / kept) * kept : 0;
    return out;
}

int ChartPenColour(int ceilingHit) { return ceilingHit != 0 ? (8 << 16) | 255 : 0; }

QWidget* ShowProfileChart(const QString& xTitle)
{
    // A chart still open goes; the table it would erase is the new chart's.
    std::vector<ChartPoint> data = EnergySt().ChartData;
    UnloadProfileChart();
    EnergySt().ChartData = std::move(data);
    QWidget* owner = IOWidget(IOCtl::Label1) ? IOWidget(IOCtl::Label1)->window() : nullptr;
    auto* w = new ChartWindow(owner, xTitle);
    if (owner) {
        const QRect m = owner->frameGeometry();
        PlaceOnScreen(w, QPoint(m.left() + WinGap / TwipsPerPixel + 1, m.top()), owner);
    }
    w->show();
    QApplication::processEvents();
    return w;
}

void UnloadProfileChart()
{
    if (ChartWindow* w = FindChart()) {
        w->hide();
        w->setObjectName(QString());
        delete w;
    }
    EnergySt().ChartData.clear();
}

QWidget* ProfileChart() { return FindChart(); }

void ChartAndOffer(const QString& xTitle)
{
    ShowProfileChart(xTitle);
    QString name = StrName;
    CopyPrintChart(name);
    UnloadProfileChart();
}

} // namespace qb
