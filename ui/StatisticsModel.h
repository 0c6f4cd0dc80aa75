// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/HistoryFigures.h"

#include <QAbstractTableModel>
#include <vector>

// The History window's statistics: a row per game type and mode, its figures written as the
// games table writes its numbers. The figures are read elsewhere and handed over whole.
class StatisticsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        Type,
        Mode,
        Games,
        Won,
        WinRate,
        MeanTime,
        MedianTime,
        BestTime,
        MeanRate,
        BestRate,
        BestStreak,
        CurrentStreak,
        Count
    };

    using QAbstractTableModel::QAbstractTableModel;

    void setFigures(const std::vector<TypeFigures>& figures);
    const std::vector<TypeFigures>& figures() const { return m_figures; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<TypeFigures> m_figures;
};
