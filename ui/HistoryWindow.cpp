// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/HistoryWindow.h"

#include "ui/GameSummary.h"

#include <QBoxLayout>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScatterSeries>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTabWidget>
#include <QTableView>
#include <QValueAxis>
#include <algorithm>

namespace {

// A combo box of choices, each with the value it filters by (none: every game).
QComboBox* choiceBox(QWidget* parent, const QList<std::pair<QString, QVariant>>& choices)
{
    auto* box = new QComboBox(parent);
    for (const auto& [text, value] : choices)
        box->addItem(text, value);
    return box;
}

template <typename T> std::optional<T> chosen(const QComboBox* box)
{
    const QVariant value = box->currentData();
    if (!value.isValid()) return std::nullopt;
    return value.value<T>();
}

QChartView* chartView(QWidget* parent, const QString& name, const QString& description)
{
    auto* view = new QChartView(new QChart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setAccessibleName(name);
    view->setAccessibleDescription(description);
    view->setFocusPolicy(Qt::StrongFocus);
    view->chart()->setTitle(name);
    view->chart()->legend()->hide();
    view->setMinimumSize(480, 220);
    return view;
}

// The best of each game type and mode, its numbers written as the games table writes them.
class BestsModel : public QSqlQueryModel {
public:
    using QSqlQueryModel::QSqlQueryModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignVCenter | (index.column() >= 2 ? Qt::AlignRight : Qt::AlignLeft));
        const QVariant value = QSqlQueryModel::data(index, Qt::DisplayRole);
        if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return QSqlQueryModel::data(index, role);
        switch (index.column()) {
            case 0: return HistoryModel::typeName(value.toInt());
            case 1: return value.toInt() != 0 ? HistoryWindow::tr("No guessing") : HistoryWindow::tr("Classic");
            case 3: return GameSummary::Seconds(value.toLongLong());
            case 4: return value.isNull() ? QString() : GameSummary::Ratio(value.toDouble());
            default: return value;
        }
    }
};

constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;
constexpr qint64 kWeekMs = 7 * kDayMs;
constexpr qint64 kMondayMs = 4 * kDayMs;

} // namespace

HistoryWindow::HistoryWindow(QSqlDatabase database, QWidget* parent)
    : QDialog(parent)
    , m_database(std::move(database))
{
    setObjectName(QStringLiteral("frmHistory"));
    setWindowTitle(tr("History"));

    m_type = choiceBox(this,
        { { tr("All types"), {} }, { HistoryModel::typeName(0), 0 }, { HistoryModel::typeName(1), 1 },
            { HistoryModel::typeName(2), 2 }, { HistoryModel::typeName(3), 3 } });
    m_mode = choiceBox(this, { { tr("Both modes"), {} }, { tr("Classic"), false }, { tr("No guessing"), true } });
    m_outcome = choiceBox(
        this, { { tr("Every outcome"), {} }, { tr("Won"), 0 }, { tr("Lost"), 1 }, { tr("Unfinished"), 2 } });
    auto* filters = new QHBoxLayout;
    const auto labelled = [&](const QString& text, QComboBox* box) {
        auto* label = new QLabel(text, this);
        label->setBuddy(box);
        box->setAccessibleName(QString(text).remove(u'&').remove(u':'));
        filters->addWidget(label);
        filters->addWidget(box);
        connect(box, &QComboBox::currentIndexChanged, this, &HistoryWindow::applyFilter);
    };
    labelled(tr("&Type:"), m_type);
    labelled(tr("&Mode:"), m_mode);
    labelled(tr("&Outcome:"), m_outcome);
    filters->addStretch();

    m_games = new HistoryModel(m_database, this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("tblGames"));
    m_table->setAccessibleName(tr("Games"));
    m_table->setModel(m_games);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setTabKeyNavigation(false);
    m_table->verticalHeader()->hide();
    m_table->setSortingEnabled(true);
    m_table->sortByColumn(HistoryModel::Date, Qt::DescendingOrder);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->setMinimumSize(720, 320);
    connect(m_table, &QTableView::activated, this, [this] { gameChosen(); });
    m_count = new QLabel(this);

    auto* gamesPage = new QWidget(this);
    auto* gamesLayout = new QVBoxLayout(gamesPage);
    gamesLayout->addWidget(m_table);
    gamesLayout->addWidget(m_count);

    m_bests = new BestsModel(this);
    m_bestsTable = new QTableView(this);
    m_bestsTable->setObjectName(QStringLiteral("tblBests"));
    m_bestsTable->setAccessibleName(tr("Personal bests"));
    m_bestsTable->setModel(m_bests);
    m_bestsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_bestsTable->setTabKeyNavigation(false);
    m_bestsTable->verticalHeader()->hide();
    m_bestsTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    m_chartPage = new QWidget(this);
    auto* chartLayout = new QVBoxLayout(m_chartPage);
    m_rateChart = chartView(m_chartPage, tr("3BV/s of won games"), tr("3BV per second of each won game, by its date"));
    m_winChart = chartView(m_chartPage, tr("Win rate by week"), tr("The share of games won in each week, in percent"));
    chartLayout->addWidget(m_rateChart);
    chartLayout->addWidget(m_winChart);

    m_pages = new QTabWidget(this);
    m_pages->addTab(gamesPage, tr("&Games"));
    m_pages->addTab(m_bestsTable, tr("&Personal bests"));
    m_pages->addTab(m_chartPage, tr("C&harts"));
    connect(m_pages, &QTabWidget::currentChanged, this, [this] { refreshCharts(); });

    m_replay = new QPushButton(tr("&Replay"), this);
    m_playAgain = new QPushButton(tr("Play this &board again"), this);
    m_export = new QPushButton(tr("&Export ..."), this);
    m_import = new QPushButton(tr("&Import ..."), this);
    auto* close = new QPushButton(tr("&Close"), this);
    for (QPushButton* button : { m_replay, m_playAgain, m_export, m_import, close })
        button->setAutoDefault(false);
    connect(m_replay, &QPushButton::clicked, this, [this] {
        if (const int64_t id = selectedGame()) emit replayRequested(id);
    });
    connect(m_playAgain, &QPushButton::clicked, this, [this] {
        if (const int64_t id = selectedGame()) emit playAgainRequested(id);
    });
    connect(m_export, &QPushButton::clicked, this, [this] {
        if (const int64_t id = selectedGame()) emit exportRequested(id);
    });
    connect(m_import, &QPushButton::clicked, this, &HistoryWindow::importRequested);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : { m_replay, m_playAgain, m_export, m_import })
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(close);

    auto* menuBar = new QMenuBar(this);
    m_historyMenu = menuBar->addMenu(tr("&History"));
    m_exportCsv = m_historyMenu->addAction(tr("Export as &CSV ..."));
    m_delete = m_historyMenu->addAction(tr("&Delete ..."));
    m_delete->setShortcut(QKeySequence::Delete);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addLayout(filters);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);

    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        const bool any = selectedGame() != 0;
        for (QPushButton* button : { m_replay, m_playAgain, m_export })
            button->setEnabled(any);
    });
    offerGameActions(false);
    refresh();
}

HistoryWindow::~HistoryWindow() = default;

void HistoryWindow::offerGameActions(bool offered)
{
    for (QPushButton* button : { m_replay, m_export, m_import })
        button->setVisible(offered);
}

void HistoryWindow::refresh()
{
    const int64_t chosen = selectedGame();
    applyFilter();
    if (chosen == 0 || !selectGame(chosen)) chooseFirstGame();
}

void HistoryWindow::applyFilter()
{
    HistoryFilter filter;
    filter.gameType = chosen<int32_t>(m_type);
    filter.noGuess = chosen<bool>(m_mode);
    filter.outcome = chosen<int32_t>(m_outcome);
    m_games->setFilter(filter);
    chooseFirstGame();
    // The count of every game the filter lets through, not only the page read so far.
    QSqlQuery count(m_database);
    count.prepare(QStringLiteral("SELECT COUNT(*) FROM games") + HistoryModel::whereClause(filter));
    HistoryModel::bindFilter(count, filter);
    const int total = count.exec() && count.next() ? count.value(0).toInt() : 0;
    m_count->setText(tr("%n games", nullptr, total));
    refreshBests();
    m_chartsStale = true;
    refreshCharts();
}

void HistoryWindow::refreshBests()
{
    // The best of each game type and mode among the games the type and mode filters let
    // through; only won games have a time and a rate to be best by.
    HistoryFilter filter = m_games->filter();
    filter.outcome = 0;
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral("SELECT game_type, no_guess, COUNT(*), MIN(time_ms), "
                                 "MAX(CASE WHEN time_ms > 0 THEN bbbv * 1000.0 / time_ms END) FROM games")
        + HistoryModel::whereClause(filter)
        + QStringLiteral(" GROUP BY game_type, no_guess ORDER BY game_type, no_guess"));
    HistoryModel::bindFilter(query, filter);
    query.exec();
    m_bests->setQuery(std::move(query));
    const QStringList headers { tr("Type"), tr("Mode"), tr("Games won"), tr("Best time (s)"), tr("Best 3BV/s") };
    for (int i = 0; i < headers.size(); ++i)
        m_bests->setHeaderData(i, Qt::Horizontal, headers[i]);
}

void HistoryWindow::refreshCharts()
{
    if (!m_chartsStale || m_pages->currentWidget() != m_chartPage) return;
    m_chartsStale = false;
    const HistoryFilter& filter = m_games->filter();

    HistoryFilter won = filter;
    won.outcome = 0;
    QSqlQuery rates(m_database);
    rates.setForwardOnly(true);
    rates.prepare(QStringLiteral("SELECT started_at, bbbv * 1000.0 / time_ms FROM games")
        + HistoryModel::whereClause(won) + QStringLiteral(" AND time_ms > 0 ORDER BY started_at"));
    HistoryModel::bindFilter(rates, won);
    QList<QPointF> points;
    double top = 0;
    if (rates.exec())
        while (rates.next()) {
            points.append(QPointF(rates.value(0).toDouble(), rates.value(1).toDouble()));
            top = std::max(top, rates.value(1).toDouble());
        }
    QChart* chart = m_rateChart->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes())
        chart->removeAxis(axis);
    auto* series = new QScatterSeries;
    series->setMarkerSize(6);
    series->replace(points);
    chart->addSeries(series);
    auto* time = new QDateTimeAxis;
    time->setFormat(QStringLiteral("yyyy-MM-dd"));
    time->setTitleText(tr("Date"));
    const qint64 first = points.isEmpty() ? QDateTime::currentMSecsSinceEpoch() : qint64(points.first().x());
    const qint64 last = points.isEmpty() ? first : qint64(points.last().x());
    time->setRange(QDateTime::fromMSecsSinceEpoch(first - kDayMs), QDateTime::fromMSecsSinceEpoch(last + kDayMs));
    auto* rate = new QValueAxis;
    rate->setTitleText(tr("3BV/s"));
    rate->setRange(0, top > 0 ? top * 1.1 : 1.0);
    chart->addAxis(time, Qt::AlignBottom);
    chart->addAxis(rate, Qt::AlignLeft);
    series->attachAxis(time);
    series->attachAxis(rate);

    HistoryFilter played = filter;
    played.outcome.reset();
    QSqlQuery weeks(m_database);
    weeks.setForwardOnly(true);
    // Weeks from Monday (UTC): the first Monday of 1970 came four days after its start.
    weeks.prepare(QStringLiteral("SELECT (started_at - ?) / ? AS week, 100.0 * SUM(outcome = 0) / COUNT(*) FROM games")
        + HistoryModel::whereClause(played) + QStringLiteral(" GROUP BY week ORDER BY week"));
    weeks.addBindValue(kMondayMs);
    weeks.addBindValue(kWeekMs);
    HistoryModel::bindFilter(weeks, played);
    QList<QPointF> share;
    if (weeks.exec())
        while (weeks.next())
            share.append(QPointF(double(weeks.value(0).toLongLong() * kWeekMs + kMondayMs), weeks.value(1).toDouble()));
    chart = m_winChart->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes())
        chart->removeAxis(axis);
    auto* line = new QLineSeries;
    line->setPointsVisible(true);
    line->replace(share);
    chart->addSeries(line);
    auto* weekAxis = new QDateTimeAxis;
    weekAxis->setFormat(QStringLiteral("yyyy-MM-dd"));
    weekAxis->setTitleText(tr("Week"));
    const qint64 firstWeek = share.isEmpty() ? QDateTime::currentMSecsSinceEpoch() : qint64(share.first().x());
    const qint64 lastWeek = share.isEmpty() ? firstWeek : qint64(share.last().x());
    weekAxis->setRange(QDateTime::fromMSecsSinceEpoch(firstWeek - kWeekMs / 2),
        QDateTime::fromMSecsSinceEpoch(lastWeek + kWeekMs / 2));
    auto* percent = new QValueAxis;
    percent->setTitleText(tr("Won (%)"));
    percent->setRange(0, 100);
    chart->addAxis(weekAxis, Qt::AlignBottom);
    chart->addAxis(percent, Qt::AlignLeft);
    line->attachAxis(weekAxis);
    line->attachAxis(percent);
}

int64_t HistoryWindow::selectedGame() const
{
    const QModelIndex current = m_table->currentIndex();
    return current.isValid() ? m_games->gameId(current.row()) : 0;
}

bool HistoryWindow::selectGame(int64_t id)
{
    for (int row = 0; row < m_games->rowCount(); ++row)
        if (m_games->gameId(row) == id) {
            m_table->setCurrentIndex(m_games->index(row, HistoryModel::Date));
            m_table->scrollTo(m_table->currentIndex());
            return true;
        }
    return false;
}

void HistoryWindow::chooseFirstGame()
{
    if (m_games->rowCount() > 0) m_table->setCurrentIndex(m_games->index(0, HistoryModel::Date));
    const bool any = selectedGame() != 0;
    for (QPushButton* button : { m_replay, m_playAgain, m_export })
        button->setEnabled(any);
}

void HistoryWindow::gameChosen()
{
    if (const int64_t id = selectedGame()) emit replayRequested(id);
}
