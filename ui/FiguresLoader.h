// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/HistoryFigures.h"

#include <QObject>
#include <QSqlDatabase>
#include <QThread>
#include <atomic>
#include <cstdint>
#include <vector>

// What the charts are drawn from.
struct ChartFigures {
    std::vector<RateSeries> rates;
    WinRateSeries winRate;
};

// Reads the history's figures on a thread of its own, through a connection of its own to the
// same file opened for each read, so that the game never waits for them. Only the latest request
// of each kind is read and answered: requests made while one is being read are folded into the
// last of them.
class FiguresLoader : public QObject {
    Q_OBJECT
public:
    explicit FiguresLoader(const QSqlDatabase& database, QObject* parent = nullptr);
    // Waits for a read under way.
    ~FiguresLoader() override;

    void readStatistics(GameSelection selection);
    void readCharts(GameSelection selection, int maxPoints);
    // Whether an answer is still to come.
    bool reading() const { return m_statisticsPending || m_chartsPending; }

signals:
    void statisticsRead(const std::vector<TypeFigures>& figures);
    void chartsRead(const ChartFigures& figures);
    // A query failed: the database's words. The answer comes all the same, with what was read.
    void failed(const QString& why);

private:
    class Reader;

    QThread m_thread;
    Reader* m_reader = nullptr; // lives in m_thread
    std::atomic<uint64_t> m_statisticsWanted { 0 };
    std::atomic<uint64_t> m_chartsWanted { 0 };
    bool m_statisticsPending = false;
    bool m_chartsPending = false;
};
