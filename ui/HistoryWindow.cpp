// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/HistoryWindow.h"

#include "ui/Announcer.h"
#include "ui/FiguresLoader.h"
#include "ui/FilterBox.h"
#include "ui/GameSummary.h"
#include "ui/GamesTable.h"
#include "ui/HistoryCharts.h"
#include "ui/StatisticsModel.h"

#include "store/HistoryCsv.h"
#include "store/HistoryDeletion.h"
#include "store/clsSettings.h"

#include <QBoxLayout>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <algorithm>

namespace {

// A combo box of choices, each with the value it filters by (none: every game).
QComboBox* choiceBox(QWidget* parent, const QList<std::pair<QString, QVariant>>& choices)
{
    // The returned box is a FilterBox. Each choice's value is stored as its item's data, and an
    // empty QVariant marks the choice that lets every game through. The items are added before any
    // signal is connected, so filling the box never calls applyFilter while the model is still
    // missing.
    auto* box = new FilterBox(parent);
    for (const auto& [text, value] : choices)
        box->addItem(text, value);
    return box;
}

// Reads the current item's data back. The invalid QVariant of an "every" choice gives nullopt, so
// that filter field stays empty; any other value is converted to T. For example, "Lost" stored as
// 1 gives outcome 1.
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
    // The filter is taken by value, so the reset touches only this copy. The lambda captures that
    // same copy, so the values bound later, whenever the loader runs its query, match the clause
    // built here.
    filter.outcome.reset();
    return { HistoryModel::whereClause(filter),
        [filter](QSqlQuery& query) { HistoryModel::bindFilter(query, filter); } };
}

// The height the window first opens with, as the screen allows: a score of games in sight.
constexpr int kFirstHeight = 560;
// How long the window's size stays the same before it is kept, in milliseconds.
constexpr int kSizeSettledMs = 500;

} // namespace

HistoryWindow::HistoryWindow(QSqlDatabase database, QWidget* parent)
    : QDialog(parent)
    , m_database(std::move(database))
{
    setObjectName(QStringLiteral("frmHistory"));
    setWindowTitle(tr("History"));
    m_announcer = std::make_unique<Announcer>(this);

    // The values 0 to 3 are the game types whose names typeName gives, so each item reads as the
    // menu shows it.
    m_type = choiceBox(this,
        { { tr("All types"), {} }, { HistoryModel::typeName(0), 0 }, { HistoryModel::typeName(1), 1 },
            { HistoryModel::typeName(2), 2 }, { HistoryModel::typeName(3), 3 } });
    m_mode = choiceBox(this, { { tr("Both modes"), {} }, { tr("Classic"), false }, { tr("No guessing"), true } });
    // The values follow the stored outcome codes: 0 won, 1 lost, 2 unfinished.
    m_outcome = choiceBox(
        this, { { tr("Every outcome"), {} }, { tr("Won"), 0 }, { tr("Lost"), 1 }, { tr("Unfinished"), 2 } });
    m_records
        = choiceBox(this, { { tr("Every game"), {} }, { tr("Counted in bests"), true }, { tr("Not counted"), false } });
    // Two rows of three filters, so that the window can be narrow.
    auto* filters = new QGridLayout;
    // The nth filter placed goes in row n / 3, with its label in column 2 * (n % 3) and its field
    // just right of the label. For example, n = 4 (the From date) lands in row 1, with its label
    // in column 2 and its field in column 3.
    int filterAt = 0;
    const auto place = [&](QWidget* label, QWidget* field) {
        filters->addWidget(label, filterAt / 3, 2 * (filterAt % 3));
        filters->addWidget(field, filterAt / 3, 2 * (filterAt % 3) + 1);
        ++filterAt;
    };
    const auto labelled = [&](const QString& text, QComboBox* box) {
        auto* label = new QLabel(text, this);
        label->setBuddy(box);
        // Drops the mnemonic mark and the colon, so "Recor&ds:" becomes the accessible name
        // "Records".
        const QString name = QString(text).remove(u'&').remove(u':');
        box->setAccessibleName(name);
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        place(label, box);
        // Connected before the lambda below, so the filter is applied before the new choice is
        // spoken.
        connect(box, &QComboBox::currentIndexChanged, this, &HistoryWindow::applyFilter);
        // Orca reads a closed box's new choice nowhere: it is told with the box's name.
        connect(box, &QComboBox::currentIndexChanged, this, [this, box, name] {
            // Speaks only a change the player made in this window: a choice set from code, or made
            // while another window is active, stays silent. Example: "Outcome: Lost".
            if (box->hasFocus() && isActiveWindow()) say(tr("%1: %2").arg(name, box->currentText()));
        });
    };
    labelled(tr("&Type:"), m_type);
    labelled(tr("&Mode:"), m_mode);
    labelled(tr("&Outcome:"), m_outcome);
    labelled(tr("Recor&ds:"), m_records);
    // A day's bounds in the player's own time: from the first moment of From to the last of Until.
    const auto dated = [&](const QString& text, QCheckBox*& on, QDateEdit*& date, const QDate& initial) {
        on = new QCheckBox(text, this);
        date = new QDateEdit(initial, this);
        date->setCalendarPopup(true);
        date->setEnabled(false);
        date->setAccessibleName(QString(text).remove(u'&').remove(u':'));
        place(on, date);
        connect(on, &QCheckBox::toggled, date, &QWidget::setEnabled);
        connect(on, &QCheckBox::toggled, this, &HistoryWindow::applyFilter);
        connect(date, &QDateEdit::dateChanged, this, [this, on] {
            if (on->isChecked()) applyFilter();
        });
    };
    const QDate today = QDate::currentDate();
    // The From date starts a month back and the Until date starts today. Neither limits anything
    // until its box is checked.
    dated(tr("&From:"), m_fromOn, m_from, today.addMonths(-1));
    dated(tr("&Until:"), m_untilOn, m_until, today);
    // The six filters use columns 0 to 5, so column 6 takes the spare width and keeps the filters
    // packed to the left.
    filters->setColumnStretch(6, 1);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("lblHistoryError"));
    m_error->setAccessibleName(tr("Error"));
    m_error->setWordWrap(true);
    m_error->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Stays hidden until showQueryError gives it a line; applyFilter clears and hides it again.
    m_error->hide();

    m_games = new HistoryModel(m_database, this);
    auto* games = new GamesTable(this);
    games->setSpeaker([this](const QString& sentence) { say(sentence); });
    m_table = games;
    m_table->setObjectName(QStringLiteral("tblGames"));
    m_table->setAccessibleName(tr("Games"));
    m_table->setModel(m_games);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setTabKeyNavigation(false);
    m_table->verticalHeader()->hide();
    m_table->setSortingEnabled(true);
    // With sorting enabled, this calls the model's sort. Date descending is also the model's own
    // starting order.
    m_table->sortByColumn(HistoryModel::Date, Qt::DescendingOrder);
    // Each column as wide as what it shows: the window's first size makes room for them all.
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(true);
    connect(
        m_table->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, [this](int column, Qt::SortOrder order) {
            // A sort is stored only while the window is visible and settings are set. The sorts
            // applied by the constructor, and by setSettings while the window is hidden, are
            // therefore not written back as the player's choice.
            if (m_settings && isVisible())
                m_settings->SetHistorySort(HistoryModel::columnKey(column), order == Qt::AscendingOrder);
        });
    // Activating a row asks for its replay, the same as the Replay button.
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
    connect(m_charts, &HistoryCharts::readAloud, this, &HistoryWindow::say);
    connect(m_figures, &FiguresLoader::failed, this, &HistoryWindow::showQueryError);

    m_pages = new QTabWidget(this);
    m_pages->addTab(gamesPage, tr("&Games"));
    m_pages->addTab(m_bestsTable, tr("&Statistics"));
    m_pages->addTab(m_chartPage, tr("Ch&arts"));
    // Each read checks its own stale flag and the current page, so only the page coming into sight
    // is read, and only if the filter changed since it was last read.
    connect(m_pages, &QTabWidget::currentChanged, this, [this] {
        readStatistics();
        refreshCharts();
    });

    m_replay = new QPushButton(tr("&Replay"), this);
    m_playAgain = new QPushButton(tr("Play this &board again"), this);
    m_export = new QPushButton(tr("&Export ..."), this);
    m_import = new QPushButton(tr("&Import ..."), this);
    auto* close = new QPushButton(tr("&Close"), this);
    // None of the buttons becomes the dialog's default, so Enter pressed elsewhere in the window
    // is not taken as a click.
    for (QPushButton* button : { m_replay, m_playAgain, m_export, m_import, close })
        button->setAutoDefault(false);
    connect(m_replay, &QPushButton::clicked, this, [this] {
        // selectedGame gives 0 when no game is current, so no request is sent for an empty table.
        if (const int64_t id = selectedGame()) emit replayRequested(id);
    });
    connect(m_playAgain, &QPushButton::clicked, this, [this] {
        if (const int64_t id = selectedGame()) emit playAgainRequested(id);
    });
    connect(m_export, &QPushButton::clicked, this, [this] {
        if (const int64_t id = selectedGame()) emit exportRequested(id);
    });
    // Importing needs no chosen game, so this button, unlike the three above, is connected
    // straight to the signal.
    connect(m_import, &QPushButton::clicked, this, &HistoryWindow::importRequested);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : { m_replay, m_playAgain, m_export, m_import })
        buttons->addWidget(button);
    buttons->addStretch();
    // The commands on the whole history sit in a menu of a button, not a menu bar: a dialog's
    // menu bar takes an Alt released after a button's Alt key moved the focus elsewhere as a
    // call to the menu, and the next Escape then only leaves the menu instead of closing the
    // window.
    m_historyButton = new QPushButton(tr("&History"), this);
    m_historyButton->setAutoDefault(false);
    buttons->addWidget(m_historyButton);
    buttons->addWidget(close);

    // Every resize restarts this single-shot timer, so keepSize runs only once 500 ms have passed
    // without a further size change.
    m_sizeSettled = new QTimer(this);
    m_sizeSettled->setSingleShot(true);
    m_sizeSettled->setInterval(kSizeSettledMs);
    connect(m_sizeSettled, &QTimer::timeout, this, &HistoryWindow::keepSize);

    m_historyMenu = new QMenu(tr("&History"), this);
    m_historyButton->setMenu(m_historyMenu);
    m_exportCsv = m_historyMenu->addAction(tr("Export as &CSV ..."));
    m_delete = m_historyMenu->addAction(tr("&Delete ..."));
    m_delete->setShortcut(QKeySequence::Delete);
    // Added to the dialog as well, so the Delete key works wherever the focus is in the window,
    // not only while the menu is open.
    addAction(m_delete);
    connect(m_exportCsv, &QAction::triggered, this, &HistoryWindow::exportCsv);
    connect(m_delete, &QAction::triggered, this, &HistoryWindow::deleteChosen);
    // The default prompts are real dialogs; setPrompts replaces all three at once.
    m_prompts.confirm = [this](const QString& question) {
        return QMessageBox::question(this, tr("History"), question) == QMessageBox::Yes;
    };
    m_prompts.tell = [this](const QString& text) { QMessageBox::warning(this, tr("Error"), text); };
    m_prompts.csvFile = [this] {
        // The suggested name carries today's date in ISO form, inside the Documents folder.
        const QString name = tr("Brackenholt history %1.csv").arg(QDate::currentDate().toString(Qt::ISODate));
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        return QFileDialog::getSaveFileName(
            this, tr("Export as CSV"), QDir(folder).filePath(name), tr("CSV files (*.csv)"));
    };

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_error);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);

    // The current row and the selection can change apart from each other, for example with
    // Ctrl+click, so the actions follow both.
    connect(
        m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &HistoryWindow::gameActionsChosen);
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, &HistoryWindow::gameActionsChosen);
    // The replay, export and import buttons stay hidden until offerGameActions(true) is called.
    offerGameActions(false);
    // No game is current yet, so refresh reads the games and makes the first row current.
    refresh();
}

HistoryWindow::~HistoryWindow() = default;

void HistoryWindow::offerGameActions(bool offered)
{
    // Play this board again is not in the list, so it always stays visible.
    for (QPushButton* button : { m_replay, m_export, m_import })
        button->setVisible(offered);
}

void HistoryWindow::refresh()
{
    // The id is taken before applyFilter, because re-filtering makes the first row current. The
    // game is chosen again only if it is among the rows read so far; otherwise the first row is
    // chosen.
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
    filter.counted = chosen<bool>(m_records);
    // startOfDay is in local time, so From lets games through from local midnight, converted to
    // UTC milliseconds.
    if (m_fromOn->isChecked()) filter.fromMs = m_from->date().startOfDay().toMSecsSinceEpoch();
    // The bound excludes its own moment, so it is set to midnight of the day after Until. Until 14
    // Dec gives 15 Dec 00:00, which keeps every game started on 14 Dec.
    if (m_untilOn->isChecked()) filter.toMs = m_until->date().addDays(1).startOfDay().toMSecsSinceEpoch();
    // showQueryError appends lines, so the previous query's errors are cleared before the new
    // queries run.
    m_error->clear();
    m_error->hide();
    m_games->setFilter(filter);
    chooseFirstGame();
    countGames(filter);
    refreshBests();
    // The charts are only marked stale here; refreshCharts reads them at once only when their page
    // is in sight. refreshBests above does the same for the statistics.
    m_chartsStale = true;
    refreshCharts();
}

void HistoryWindow::countGames(const HistoryFilter& filter)
{
    // Once the model's own query has failed, the count is not tried, and the error is shown with a
    // count that says so.
    if (m_games->lastError().isValid()) {
        showQueryError(m_games->lastError().text());
        showCount(tr("The games could not be read."));
        return;
    }
    // The count of every game the filter lets through, not only the page read so far.
    QSqlQuery count(m_database);
    // Uses the same clause and bound values as the model, so the count agrees with the table even
    // though the table fetches only a page at a time.
    count.prepare(QStringLiteral("SELECT COUNT(*) FROM games") + HistoryModel::whereClause(filter));
    HistoryModel::bindFilter(count, filter);
    if (!count.exec() || !count.next()) {
        showQueryError(count.lastError().text());
        showCount(tr("The games could not be read."));
        return;
    }
    showCount(tr("%n games", nullptr, count.value(0).toInt()));
}

void HistoryWindow::showCount(const QString& text)
{
    // A label without a name of its own tells a screen reader each new text, even from a window
    // behind the game's: its name follows its text only while the window is the active one.
    if (m_count->accessibleName().isEmpty() || isActiveWindow()) m_count->setAccessibleName(text);
    m_count->setText(text);
}

void HistoryWindow::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Once the window is active again, the count's accessible name catches up with any text it got
    // while behind.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_count->accessibleName() != m_count->text())
        m_count->setAccessibleName(m_count->text());
}

void HistoryWindow::showQueryError(const QString& error)
{
    const QString line = tr("The history could not be read: %1").arg(error);
    // The same failure reported by several queries is shown once. Distinct failures stack on
    // separate lines.
    if (!m_error->text().split(u'\n').contains(line))
        m_error->setText(m_error->text().isEmpty() ? line : m_error->text() + u'\n' + line);
    m_error->show();
}

void HistoryWindow::refreshBests()
{
    m_bestsStale = true;
    readStatistics();
}

void HistoryWindow::readStatistics()
{
    // Nothing is read while the statistics page is out of sight; the flag stays set until the page
    // is shown.
    if (!m_bestsStale || m_pages->currentWidget() != m_bestsTable) return;
    m_bestsStale = false;
    // Uses the model's filter as last applied, so the figures cover the table's games of every
    // outcome.
    m_figures->readStatistics(figuresSelection(m_games->filter()));
}

void HistoryWindow::refreshCharts()
{
    if (!m_chartsStale || m_pages->currentWidget() != m_chartPage) return;
    m_chartsStale = false;
    // The loader is asked for at most HistoryCharts::MaxPoints points.
    m_figures->readCharts(figuresSelection(m_games->filter()), HistoryCharts::MaxPoints);
}

int64_t HistoryWindow::selectedGame() const
{
    const QModelIndex current = m_table->currentIndex();
    // The current index, not the selection, decides the chosen game; 0 when no row is current.
    return current.isValid() ? m_games->gameId(current.row()) : 0;
}

bool HistoryWindow::selectGame(int64_t id)
{
    // rowCount counts only the rows fetched so far, so a game further down that has not been read
    // yet is not found, and false is returned.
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
    // On an empty table no row is made current. The actions below are still updated, so they turn
    // off.
    if (m_games->rowCount() > 0) m_table->setCurrentIndex(m_games->index(0, HistoryModel::Date));
    gameActionsChosen();
}

void HistoryWindow::gameActionsChosen()
{
    // Replay, play again and export need the current game, while Delete needs a selection, so the
    // two are enabled separately.
    const bool any = selectedGame() != 0;
    for (QPushButton* button : { m_replay, m_playAgain, m_export })
        button->setEnabled(any);
    m_delete->setEnabled(!chosenGames().empty());
}

std::vector<int64_t> HistoryWindow::chosenGames() const
{
    std::vector<int64_t> ids;
    for (const QModelIndex& row : m_table->selectionModel()->selectedRows())
        if (const int64_t id = m_games->gameId(row.row())) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

void HistoryWindow::deleteChosen()
{
    const std::vector<int64_t> ids = chosenGames();
    if (ids.empty()) return;
    // The date of a selected row, used in the question only when a single game is being deleted.
    const int firstRow = m_table->selectionModel()->selectedRows().value(0).row();
    const QString when = m_games->data(m_games->index(firstRow, HistoryModel::Date)).toString();
    const QString question = ids.size() == 1
        ? tr("Delete the game of %1 from the history? It cannot be brought back.").arg(when)
        : tr("Delete these %n games from the history? They cannot be brought back.", nullptr, int(ids.size()));
    if (!m_prompts.confirm(question)) return;
    QString why;
    const bool deleted = DeleteHistoryGames(m_database, ids, &why);
    // The table is read again even when the deletion failed, so it shows what the database holds;
    // only then is the failure told.
    refresh();
    if (!deleted) m_prompts.tell(tr("The games could not be deleted: %1").arg(why));
}

void HistoryWindow::exportCsv()
{
    QString path = m_prompts.csvFile();
    // An empty path means the dialog was cancelled.
    if (path.isEmpty()) return;
    // A name without a suffix gets ".csv", so "games" becomes "games.csv". A name with any other
    // suffix, such as "games.txt", is kept as typed.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".csv");
    // The export follows the current filter and sort, as the table shows them.
    QSqlQuery games = m_games->everyGame();
    QString why;
    if (!HistoryCsv::write(games, path, &why)) {
        m_prompts.tell(tr("The games could not be exported to %1: %2").arg(QDir::toNativeSeparators(path), why));
        return;
    }
    say(tr("Saved to %1").arg(QDir::toNativeSeparators(path)));
}

void HistoryWindow::setSettings(clsSettings* settings)
{
    m_settings = settings;
    if (!settings) return;
    if (const std::optional<QSize> size = settings->HistorySize()) {
        // A stored size smaller than the layout needs is widened to minimumSizeHint. Setting
        // m_sized stops showEvent from fitting the columns over it.
        resize(size->expandedTo(minimumSizeHint()));
        m_sized = true;
    }
    if (const auto sort = settings->HistorySort()) {
        // An unknown key gives -1, and the stored sort is then ignored.
        const int column = HistoryModel::columnOfKey(sort->first);
        if (column >= 0) m_table->sortByColumn(column, sort->second ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
}

void HistoryWindow::fitColumns()
{
    // Each column as wide as its title or its widest text among the rows read, the table's frame
    // and scroll bar, and what the window lays around the table; the games' table or the
    // statistics', whichever is wider.
    const auto widthOf = [](const QTableView* table) {
        const QHeaderView* header = table->horizontalHeader();
        int columns = 0;
        for (int column = 0; column < header->count(); ++column)
            if (!header->isSectionHidden(column))
                columns += std::max(header->sectionSizeHint(column),
                    static_cast<const QAbstractItemView*>(table)->sizeHintForColumn(column));
        // The scroll bar's width is counted even when it is hidden, so the columns still fit once
        // it appears.
        return columns + 2 * table->frameWidth() + table->verticalScrollBar()->sizeHint().width();
    };
    const int table = std::max(widthOf(m_table), widthOf(m_bestsTable));
    // Keeps the margins already laid around the table and never shrinks the window. For example, a
    // window 800 wide holding a table 760 wide, with 1000 wanted, becomes 1040 wide. The height is
    // at least kFirstHeight.
    QSize wanted(std::max(width(), width() - m_table->width() + table), std::max(height(), kFirstHeight));
    if (const QScreen* shown = screen()) wanted = wanted.boundedTo(shown->availableSize());
    // minimumSizeHint is applied after the screen bound, so the layout's minimum wins even on a
    // smaller screen.
    resize(wanted.expandedTo(minimumSizeHint()));
}

void HistoryWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_sized) {
        m_sized = true;
        // Only the first show fits the columns. Its resize starts the timer, but m_shownSize,
        // recorded after it, equals the fitted size, so keepSize will not store it as the player's
        // size.
        fitColumns();
    }
    m_shownSize = size();
}

void HistoryWindow::hideEvent(QHideEvent* event)
{
    // Stores the size at once, so a resize made less than 500 ms before closing is still kept.
    keepSize();
    QDialog::hideEvent(event);
}

void HistoryWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Only a visible window whose size differs from the one it was shown at starts the wait.
    if (m_settings && isVisible() && size() != m_shownSize) m_sizeSettled->start();
}

void HistoryWindow::keepSize()
{
    m_sizeSettled->stop();
    // Nothing is stored before the window has first been shown, nor when the size is the one it
    // was shown at.
    if (m_settings && !m_shownSize.isEmpty() && size() != m_shownSize) m_settings->SetHistorySize(size());
    m_shownSize = size();
}

void HistoryWindow::say(const QString& sentence) { m_announcer->say(sentence); }

void HistoryWindow::gameChosen()
{
    // Does nothing when no row is current.
    if (const int64_t id = selectedGame()) emit replayRequested(id);
}
