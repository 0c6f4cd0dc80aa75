// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/HistoryModel.h"

#include <QDialog>
#include <QSqlDatabase>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class Announcer;
class FiguresLoader;
class HistoryCharts;
class StatisticsModel;
class QChartView;
class QCheckBox;
class QComboBox;
class QDateEdit;
class clsSettings;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;

// Every game of the history: a table to sort and filter, the statistics and personal bests of
// each game type and mode, and charts of 3BV/s and of the win rate. The game chosen can be
// replayed, played again or exported; a replay file can be imported. Hidden, not destroyed, when
// closed.
class HistoryWindow : public QDialog {
    Q_OBJECT
public:
    explicit HistoryWindow(QSqlDatabase database, QWidget* parent = nullptr);
    ~HistoryWindow() override;

    // What the window asks and tells the player, each replaceable (a test answers for the player).
    struct Prompts {
        std::function<bool(const QString& question)> confirm; // true for yes
        std::function<void(const QString& text)> tell; // an error
        std::function<QString()> csvFile; // the file to export to; empty when cancelled
    };
    void setPrompts(Prompts prompts) { m_prompts = std::move(prompts); }

    // Where the window's size and the table's sort are kept once the player changes them; both
    // are taken from there at once. Without a size kept, the window opens wide enough for every
    // column of the table, as the screen allows.
    void setSettings(clsSettings* settings);

    // Tells that a query of the window failed, with the database's words, until the next refresh.
    void showQueryError(const QString& error);
    QLabel* errorLine() const { return m_error; }
    QLabel* countLine() const { return m_count; }

    // Reads the games again: after a game ended or one was imported.
    void refresh();
    // The stored id of the game chosen in the table; 0 for none.
    int64_t selectedGame() const;
    // Chooses the game with that id when the table shows it.
    bool selectGame(int64_t id);

    // Shows the buttons for replays (replay, export, import); hidden until whoever carries them
    // out offers them. Play this board again is always there.
    void offerGameActions(bool offered);

    HistoryModel* games() const { return m_games; }
    QTableView* gameTable() const { return m_table; }
    QTableView* bestsTable() const { return m_bestsTable; }
    StatisticsModel* bests() const { return m_bests; }
    QTabWidget* pages() const { return m_pages; }
    QComboBox* typeFilter() const { return m_type; }
    QComboBox* modeFilter() const { return m_mode; }
    QComboBox* outcomeFilter() const { return m_outcome; }
    QComboBox* recordsFilter() const { return m_records; }
    QCheckBox* fromOn() const { return m_fromOn; }
    QDateEdit* fromDate() const { return m_from; }
    QCheckBox* untilOn() const { return m_untilOn; }
    QDateEdit* untilDate() const { return m_until; }
    QChartView* rateChart() const { return m_rateChart; }
    QChartView* winChart() const { return m_winChart; }
    HistoryCharts* charts() const { return m_charts; }
    // Reads the statistics and the charts off the game's thread.
    FiguresLoader* figuresLoader() const { return m_figures; }
    QPushButton* replayButton() const { return m_replay; }
    QPushButton* playAgainButton() const { return m_playAgain; }
    QPushButton* exportButton() const { return m_export; }
    QPushButton* importButton() const { return m_import; }
    // The window's History menu: export, delete, and whatever the main window adds to it.
    QMenu* historyMenu() const { return m_historyMenu; }
    QPushButton* historyButton() const { return m_historyButton; }
    QAction* exportCsvAction() const { return m_exportCsv; }
    QAction* deleteAction() const { return m_delete; }

signals:
    void replayRequested(int64_t id);
    void playAgainRequested(int64_t id);
    void exportRequested(int64_t id);
    void importRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyFilter();
    void countGames(const HistoryFilter& filter);
    void showCount(const QString& text);
    std::vector<int64_t> chosenGames() const;
    void deleteChosen();
    void exportCsv();
    void gameActionsChosen();
    void fitColumns();
    // Keeps the window's size when the player has left it another size than it was shown at.
    void keepSize();
    // Reads the statistics again when their page is in sight; else when it next comes into sight.
    void refreshBests();
    void readStatistics();
    // Draws the charts again when their page is in sight; else when it next comes into sight.
    void refreshCharts();
    void chooseFirstGame();
    void gameChosen();
    // Tells a screen reader a sentence unasked: a filter's new choice, a game told whole, where a file went.
    void say(const QString& sentence);

    QSqlDatabase m_database;
    HistoryModel* m_games = nullptr;
    StatisticsModel* m_bests = nullptr;
    bool m_bestsStale = true;
    QTabWidget* m_pages = nullptr;
    QTableView* m_table = nullptr;
    QTableView* m_bestsTable = nullptr;
    QComboBox* m_type = nullptr;
    QComboBox* m_mode = nullptr;
    QComboBox* m_outcome = nullptr;
    QComboBox* m_records = nullptr;
    QCheckBox* m_fromOn = nullptr;
    QDateEdit* m_from = nullptr;
    QCheckBox* m_untilOn = nullptr;
    QDateEdit* m_until = nullptr;
    QLabel* m_error = nullptr;
    Prompts m_prompts;
    std::unique_ptr<Announcer> m_announcer;
    clsSettings* m_settings = nullptr;
    QSize m_shownSize; // as shown: kept when the player left it another size
    bool m_sized = false; // by the settings or to fit the columns
    QTimer* m_sizeSettled = nullptr; // a size is kept once the player stops dragging the border
    QLabel* m_count = nullptr;
    QChartView* m_rateChart = nullptr;
    QChartView* m_winChart = nullptr;
    QWidget* m_chartPage = nullptr;
    bool m_chartsStale = true;
    HistoryCharts* m_charts = nullptr;
    FiguresLoader* m_figures = nullptr;
    QPushButton* m_replay = nullptr;
    QPushButton* m_playAgain = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_import = nullptr;
    QPushButton* m_historyButton = nullptr; // opens the History menu
    QMenu* m_historyMenu = nullptr;
    QAction* m_exportCsv = nullptr;
    QAction* m_delete = nullptr;
};
