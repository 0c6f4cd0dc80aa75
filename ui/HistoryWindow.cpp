// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/HistoryWindow.h"

#include "ui/FiguresLoader.h"
#include "ui/GameSummary.h"
#include "ui/HistoryCharts.h"
#include "ui/StatisticsModel.h"

#include <QBoxLayout>
#include <QChartView>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTabWidget>
#include <QTableView>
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

// The games the statistics and the charts are taken over: those the filters let through, of
// every outcome, since they tell won and lost games apart themselves.
GameSelection figuresSelection(HistoryFilter filter)
{
    filter.outcome.reset();
    return { HistoryModel::whereClause(filter),
        [filter](QSqlQuery& query) { HistoryModel::bindFilter(query, filter); } };
}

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

    m_bests = new StatisticsModel(this);
    m_bestsTable = new QTableView(this);
    m_bestsTable->setObjectName(QStringLiteral("tblBests"));
    m_bestsTable->setAccessibleName(tr("Statistics of each game type and mode"));
    m_bestsTable->setModel(m_bests);
    m_bestsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_bestsTable->setTabKeyNavigation(false);
    m_bestsTable->verticalHeader()->hide();
    m_bestsTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    m_charts = new HistoryCharts(this);
    m_chartPage = m_charts;
    m_rateChart = m_charts->rateChart();
    m_winChart = m_charts->winChart();
    // Read off the game's thread; a refresh asked for while one is read waits for it, folded into one.
    m_figures = new FiguresLoader(m_database, this);
    connect(m_figures, &FiguresLoader::statisticsRead, m_bests, &StatisticsModel::setFigures);
    connect(m_figures, &FiguresLoader::chartsRead, m_charts, &HistoryCharts::showFigures);

    m_pages = new QTabWidget(this);
    m_pages->addTab(gamesPage, tr("&Games"));
    m_pages->addTab(m_bestsTable, tr("&Statistics"));
    m_pages->addTab(m_chartPage, tr("C&harts"));
    connect(m_pages, &QTabWidget::currentChanged, this, [this] {
        readStatistics();
        refreshCharts();
    });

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
    m_bestsStale = true;
    readStatistics();
}

void HistoryWindow::readStatistics()
{
    if (!m_bestsStale || m_pages->currentWidget() != m_bestsTable) return;
    m_bestsStale = false;
    m_figures->readStatistics(figuresSelection(m_games->filter()));
}

void HistoryWindow::refreshCharts()
{
    if (!m_chartsStale || m_pages->currentWidget() != m_chartPage) return;
    m_chartsStale = false;
    m_figures->readCharts(figuresSelection(m_games->filter()), HistoryCharts::MaxPoints);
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
