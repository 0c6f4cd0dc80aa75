// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/HistoryCharts.h"

#include "ui/ChartScale.h"
#include "ui/GameSummary.h"
#include "ui/HistoryModel.h"

#include <QBoxLayout>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QKeyEvent>
#include <QLegend>
#include <QLineSeries>
#include <QLocale>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <array>

namespace {

// 7 × 24 × 60 × 60 × 1000 = 604,800,000 milliseconds.
constexpr int64_t kWeekMs = 7LL * 24 * 60 * 60 * 1000;

// One colour and marker a game type, told apart by shape as well as by colour (Okabe and Ito's
// colours, which readers with any common colour blindness tell apart).
struct TypeLook {
    QColor colour;
    QScatterSeries::MarkerShape marker;
};
// Entries are indexed by game type, 0 to 3, in the same order as kMarkers.
constexpr std::array<QRgb, 4> kColours { 0x0072b2, 0xd55e00, 0x009e73, 0xcc79a7 };
constexpr std::array kMarkers { QScatterSeries::MarkerShapeCircle, QScatterSeries::MarkerShapeRectangle,
    QScatterSeries::MarkerShapeTriangle, QScatterSeries::MarkerShapeRotatedRectangle };

TypeLook lookOf(int32_t gameType)
{
    // Types out of range share an end's look: type 7 clamps to index 3 and type -1 to index 0.
    const auto index = size_t(std::clamp(gameType, 0, 3));
    return { QColor(kColours[index]), kMarkers[index] };
}

QChartView* chartView(QWidget* parent, const QString& name, const QString& description)
{
    auto* view = new QChartView(new QChart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setAccessibleName(name);
    view->setAccessibleDescription(description);
    view->setFocusPolicy(Qt::StrongFocus);
    view->chart()->setTitle(name);
    view->setMinimumSize(480, 160);
    return view;
}

void clear(QChart* chart)
{
    // removeAllSeries deletes the series, but removeAxis only detaches an axis, so each axis is
    // deleted by hand.
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
}

// A time axis labelled at whole minutes, hours, days or months.
QCategoryAxis* timeAxis(const TimeScale& scale, const QString& title)
{
    auto* axis = new QCategoryAxis;
    axis->setTitleText(title);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Labels and ticks are read as parallel lists, so labels needs at least as many entries as
    // ticks; the start value makes the first category begin at the range's start.
    axis->setRange(double(scale.minMs), double(scale.maxMs));
    axis->setStartValue(double(scale.minMs));
    for (qsizetype i = 0; i < scale.ticks.size(); ++i)
        axis->append(scale.labels[i], double(scale.ticks[i]));
    return axis;
}

// An axis of numbers ticked at round steps.
QValueAxis* valueAxis(const ValueScale& scale, const QString& title)
{
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setRange(scale.min, scale.max);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(scale.firstTick);
    axis->setTickInterval(scale.step);
    // The decimals become a printf-style format: 1 gives "%.1f", so 2.5 is labelled "2.5".
    axis->setLabelFormat(QStringLiteral("%.%1f").arg(scale.decimals));
    axis->setMinorTickCount(0);
    return axis;
}

// Only series already in the chart get the axes, so every series has to be added before this is
// called.
void attach(QChart* chart, QAbstractAxis* across, QAbstractAxis* up)
{
    chart->addAxis(across, Qt::AlignBottom);
    chart->addAxis(up, Qt::AlignLeft);
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(across);
        series->attachAxis(up);
    }
}

} // namespace

HistoryCharts::HistoryCharts(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    m_rateChart = chartView(this, tr("3BV/s of won games"),
        tr("3BV per second of the won games of each game type by date, with the mean of the last %n games", nullptr,
            HistoryFigures::RollingGames));
    m_winChart = chartView(this, tr("Win rate by week"), tr("The share of games won in each week, in percent"));
    m_rateChart->chart()->legend()->setAlignment(Qt::AlignRight);
    m_winChart->chart()->legend()->hide();
    layout->addWidget(m_rateChart);
    layout->addWidget(m_winChart);
    m_rateChart->installEventFilter(this);
    m_winChart->installEventFilter(this);
}

bool HistoryCharts::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_rateChart || watched == m_winChart)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_I && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (!key->isAutoRepeat()) emit readAloud(watched == m_rateChart ? m_rateText : m_winText);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void HistoryCharts::showFigures(const ChartFigures& figures)
{
    drawRates(figures.rates);
    drawWinRate(figures.winRate);
    // drawn is emitted only after both charts have been redrawn.
    emit drawn();
}

int HistoryCharts::timeTicks(const QChartView* view) const
{
    // A date label takes some 70 pixels; leave as much again between two.
    return std::clamp(view->width() / 140, 3, 8);
}

void HistoryCharts::drawRates(const std::vector<RateSeries>& rates)
{
    QChart* chart = m_rateChart->chart();
    clear(chart);
    int64_t perPoint = 1;
    // top starts at 0, so the value axis always begins at 0 and a chart of only zeros still has a
    // range to scale.
    double first = 0, last = 0, top = 0;
    bool any = false;
    for (const RateSeries& type : rates) {
        // A type without points adds no series, no text and no share in the time range.
        if (type.points.empty()) continue;
        const TypeLook look = lookOf(type.gameType);
        auto* games = new QScatterSeries;
        games->setName(HistoryModel::typeName(type.gameType));
        games->setMarkerShape(look.marker);
        games->setMarkerSize(7);
        games->setColor(look.colour);
        games->setBorderColor(look.colour.darker(130));
        auto* rolling = new QLineSeries;
        rolling->setName(
            tr("%1, mean of %n", nullptr, HistoryFigures::RollingGames).arg(HistoryModel::typeName(type.gameType)));
        QPen pen(look.colour.darker(150), 2);
        rolling->setPen(pen);
        QList<QPointF> points, means;
        points.reserve(qsizetype(type.points.size()));
        means.reserve(qsizetype(type.points.size()));
        for (const RatePoint& point : type.points) {
            points.append({ point.atMs, point.bbbvPerSecond });
            means.append({ point.atMs, point.rolling });
            top = std::max({ top, point.bbbvPerSecond, point.rolling });
        }
        first = any ? std::min(first, type.points.front().atMs) : type.points.front().atMs;
        // Each series' first and last points are taken as its earliest and latest; any seeds the
        // range from the first type that has points.
        last = any ? std::max(last, type.points.back().atMs) : type.points.back().atMs;
        any = true;
        // The title gives the largest number of games per point among the types.
        perPoint = std::max(perPoint, type.perPoint);
        games->replace(points);
        rolling->replace(means);
        chart->addSeries(games);
        chart->addSeries(rolling);
    }
    chart->setTitle(perPoint > 1
            ? tr("3BV/s of won games (each point the mean of up to %n games in a row)", nullptr, int(perPoint))
            : tr("3BV/s of won games"));
    QStringList types;
    for (const RateSeries& type : rates) {
        if (type.points.empty()) continue;
        QStringList values;
        for (const RatePoint& point : type.points)
            values << GameSummary::Ratio(point.bbbvPerSecond);
        types << tr("%1: %2, the latest mean %3")
                     .arg(HistoryModel::typeName(type.gameType), values.join(QStringLiteral(", ")),
                         GameSummary::Ratio(type.points.back().rolling));
    }
    // The text is set before the early return, so a chart without games still reads "no games".
    m_rateText = tr("%1: %2").arg(chart->title(), any ? types.join(QStringLiteral("; ")) : tr("no games"));
    if (!any) return;
    // The time range is the earliest and latest points of all types together.
    attach(chart, timeAxis(ChartScale::timeScale(int64_t(first), int64_t(last), timeTicks(m_rateChart)), tr("Date")),
        valueAxis(ChartScale::valueScale(0, top, 6), tr("3BV/s")));
}

void HistoryCharts::drawWinRate(const WinRateSeries& weeks)
{
    QChart* chart = m_winChart->chart();
    clear(chart);
    // weeks.weeks is how many weeks one point covers, shown in the title when more than one.
    chart->setTitle(weeks.weeks > 1 ? tr("Win rate by %n weeks", nullptr, int(weeks.weeks)) : tr("Win rate by week"));
    QStringList periods;
    for (const WinRatePoint& point : weeks.points)
        periods << tr("%1 %2 percent")
                       .arg(QLocale().toString(
                                QDateTime::fromMSecsSinceEpoch(point.startMs, Qt::UTC).date(), QLocale::ShortFormat),
                           QLocale().toString(point.percent, 'f', 0));
    m_winText
        = tr("%1: %2").arg(chart->title(), periods.isEmpty() ? tr("no games") : periods.join(QStringLiteral(", ")));
    // With no points, the chart keeps its title and text but gets no series and no axes.
    if (weeks.points.empty()) return;
    auto* line = new QLineSeries;
    line->setName(tr("Won (%)"));
    line->setPointsVisible(true);
    QList<QPointF> points;
    points.reserve(qsizetype(weeks.points.size()));
    for (const WinRatePoint& point : weeks.points)
        points.append({ double(point.startMs), point.percent });
    line->replace(points);
    chart->addSeries(line);
    // Half a period either side: a single week spans days, not the hours about its Monday.
    const int64_t half = weeks.weeks * kWeekMs / 2;
    attach(chart,
        timeAxis(ChartScale::timeScale(
                     weeks.points.front().startMs - half, weeks.points.back().startMs + half, timeTicks(m_winChart)),
            tr("Week")),
        valueAxis(ChartScale::valueScale(0, 100, 6), tr("Won (%)")));
}
