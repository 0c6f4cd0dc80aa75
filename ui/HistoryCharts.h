// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/FiguresLoader.h"

#include <QWidget>

class QChartView;

// The History window's charts: the 3BV/s of won games, a series and its rolling mean per game
// type, and the share of games won per week. Drawn from figures read elsewhere, at most
// MaxPoints points per series however many games there are.
class HistoryCharts : public QWidget {
    Q_OBJECT
public:
    // The most points of one series.
    static constexpr int MaxPoints = 500;

    explicit HistoryCharts(QWidget* parent = nullptr);

    QChartView* rateChart() const { return m_rateChart; }
    QChartView* winChart() const { return m_winChart; }

    // Draws the charts anew from these figures.
    void showFigures(const ChartFigures& figures);

    // The figures behind each chart in words, as drawn now: "Win rate by week: 2 Mar 2026 67
    // percent, …". I on a chart reads them aloud.
    const QString& rateText() const { return m_rateText; }
    const QString& winText() const { return m_winText; }

signals:
    // The charts show the figures last given.
    void drawn();
    // I was pressed on a chart: its figures in words.
    void readAloud(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void drawRates(const std::vector<RateSeries>& rates);
    void drawWinRate(const WinRateSeries& weeks);
    // The most ticks a time axis takes at the chart's width.
    int timeTicks(const QChartView* view) const;

    QChartView* m_rateChart = nullptr;
    QChartView* m_winChart = nullptr;
    QString m_rateText;
    QString m_winText;
};
