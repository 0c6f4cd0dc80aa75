// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/StatisticsModel.h"

#include "ui/GameSummary.h"
#include "ui/HistoryModel.h"

#include <QLocale>
#include <cmath>

namespace {

// The mean and median are fractional milliseconds, rounded to the nearest whole; no value gives an
// empty cell.
QString secondsOf(const std::optional<double>& ms) { return ms ? GameSummary::Seconds(std::llround(*ms)) : QString(); }

QString ratioOf(const std::optional<double>& value) { return value ? GameSummary::Ratio(*value) : QString(); }

} // namespace

void StatisticsModel::setFigures(const std::vector<TypeFigures>& figures)
{
    // The whole table is reset, as the figures are replaced together.
    beginResetModel();
    m_figures = figures;
    endResetModel();
}

// A flat table: no index has children.
int StatisticsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_figures.size()); }

int StatisticsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Count; }

QVariant StatisticsModel::data(const QModelIndex& index, int role) const
{
    // An index past the last row gets no value.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    // From Games on, the columns hold numbers and are right-aligned; Type and Mode are
    // left-aligned.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (index.column() >= Games ? Qt::AlignRight : Qt::AlignLeft));
    // A screen reader hears the same text the table shows.
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
    const TypeFigures& type = m_figures[size_t(index.row())];
    switch (index.column()) {
        case Type: return HistoryModel::typeName(type.gameType);
        case Mode: return type.noGuess ? tr("No guessing") : tr("Classic");
        // Counts are written with the user's locale, its digit grouping included.
        case Games: return QLocale().toString(qint64(type.games));
        case Won: return QLocale().toString(qint64(type.won));
        // One decimal place in the locale's form: 66.666 is written as 66.7.
        case WinRate: return QLocale().toString(type.winPercent(), 'f', 1);
        case MeanTime: return secondsOf(type.meanTimeMs);
        case MedianTime: return secondsOf(type.medianTimeMs);
        // The best time is passed to Seconds as stored, without the rounding the mean and median
        // take.
        case BestTime: return type.bestTimeMs ? GameSummary::Seconds(*type.bestTimeMs) : QString();
        case MeanRate: return ratioOf(type.meanBbbvPerSecond);
        case BestRate: return ratioOf(type.bestBbbvPerSecond);
        case BestStreak: return QLocale().toString(qint64(type.bestStreak));
        case CurrentStreak: return QLocale().toString(qint64(type.currentStreak));
        default: return {};
    }
}

QVariant StatisticsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the column headers have text; rows get none from this model.
    if (orientation != Qt::Horizontal) return {};
    // The tooltips tell which games each figure counts; Type, Mode, Games and Won have none.
    if (role == Qt::ToolTipRole) {
        switch (section) {
            case WinRate: return tr("Won games out of every game, unfinished ones included");
            case MeanTime:
            case MedianTime:
            case MeanRate: return tr("Of every won game");
            case BestTime:
            case BestRate:
                return tr("Only games played from their start on a board not known before: no hint, no odds, "
                          "no board played again, imported or opened from a file");
            case BestStreak:
            case CurrentStreak:
                return tr("Games won in a row, in the order played; a game left unfinished does not end a run");
            default: return {};
        }
    }
    // The same two roles as the cells, so the headers are read aloud as shown.
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
    switch (section) {
        case Type: return tr("Type");
        case Mode: return tr("Mode");
        case Games: return tr("Games");
        case Won: return tr("Won");
        case WinRate: return tr("Win rate (%)");
        case MeanTime: return tr("Mean time (s)");
        case MedianTime: return tr("Median time (s)");
        case BestTime: return tr("Best time (s)");
        case MeanRate: return tr("Mean 3BV/s");
        case BestRate: return tr("Best 3BV/s");
        case BestStreak: return tr("Best streak");
        case CurrentStreak: return tr("Current streak");
        default: return {};
    }
}
