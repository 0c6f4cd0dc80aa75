// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/GameHost.h"
#include "core/clsGame.h"
#include "platform/PictureSurface.h"
#include "store/GameRecord.h"
#include "store/clsSettings.h"
#include "ui/FaceButton.h"

#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QTimer>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class Announcer;
class BoardWidget;
class Number;
class QAction;
class QFrame;
class QLabel;
class HistoryStore;
class HistoryWindow;
class ReplayBar;
class ReplayNarrator;
class ReplayPlayer;
class clsBoard;
class clsHighscore;
class clsOpenSave;
class frmHighscore;
class IDialogs;

// The program-wide objects the main window works with.
struct GameWorld {
    clsGame& Game;
    clsBoard& Board;
    clsSettings& Settings;
    clsOpenSave& OpenSave;
    std::array<clsHighscore*, 3> Highscores;
    IDialogs& Dialogs;
    // The lists of games without guessing; the dialog shows them while the option is on.
    std::array<clsHighscore*, 3> NoGuessHighscores {};
};

// The main window: menus, the two counters, the face button, the clock and the board; the
// board's mouse and key input handed to the game and its recorder; the History window's
// commands (replay, export, import, back up, restore) and the replay's bar under the board.
// It is the owner of the board surface, so the game reaches it as its host.
class frmMain : public QMainWindow, public IGameHost, public ISettingsTarget {
    Q_OBJECT
public:
    explicit frmMain(GameWorld world, QWidget* parent = nullptr);
    ~frmMain() override;

    PictureSurface& picBoardSurface() { return m_surface; }
    BoardWidget* picBoard() const { return m_picBoard; }
    Number* numMines() const { return m_numMines; }
    Number* numTime() const { return m_numTime; }
    FaceButton* cmdGame() const { return m_cmdGame; }
    QFrame* picMenu() const { return m_picMenu; }
    QTimer& tmrCount() { return m_tmrCount; }
    frmHighscore* highscoreDialog() const { return m_highscore; }
    // The face on the game button; none before the first game.
    std::optional<Face> CurrentFace() const { return m_face; }

    // IGameHost
    const QImage* Picture(QStringView name) const override;
    void SurfaceResized() override;
    void SurfaceChanged() override;
    void ChangePicture(Face picType) override;
    void SetTimerInterval(int32_t milliseconds) override;
    int32_t Seconds() const override { return m_seconds; }
    void SetSeconds(int32_t seconds) override { m_seconds = seconds; }
    QString TimeText() const override;
    void SetTimeText(const QString& text) override;
    QString MinesText() const override;
    void SetMinesText(const QString& text) override;
    void GameOver(GameOutcome outcome) override;

    // ISettingsTarget: applies the stored settings to the window.
    void RefreshValues() override;

    void SelectCellSize(int32_t cellSize);
    // Checks that game type's menu item; a stored number that names none leaves every item unchecked.
    void SelectGameType(int32_t gameType);
    void SelectFontType(int32_t fontType);
    // -1 (true) when the 3 × 3 block around the cell holds no mine without its flag, so a chord may open it.
    int16_t MinesUncovered(int16_t x, int16_t y) const;
    void ArrangeWindow();

    // The menu commands, as the menus and the tests run them.
    void mnuNew_Click();
    void mnuOpen_Click();
    void mnuSave_Click();
    void mnuGameType_Click(GameType gameType);
    void mnuHighscore_Click();
    void mnuStatistics_Click();
    void mnuExit_Click();
    void mnuSize_Click(int index);
    void mnuFont_Click(int index);
    void mnuSound_Click();
    void mnuNoGuess_Click();
    void mnuHint_Click();
    void mnuGameSummary_Click();
    void mnuHistory_Click();
    void mnuAbout_Click();
    void cmdGame_Click();

    // The mouse over the board (button codes 1, 2, 4; pixels of picBoard).
    void picBoard_MouseDown(int16_t button, double x, double y);
    void picBoard_MouseMove(int16_t button, double x, double y);
    void picBoard_MouseUp(int16_t button, double x, double y);
    // D over the cursor's cell: the chord, where it can open the block.
    void picBoard_ChordKey(double x, double y);
    // A held Space or Enter forgotten: no pressed cell, the chord disarmed, the smile while a game runs.
    void picBoard_PressForgotten();

    QAction* mnuGameType(int index) const { return m_mnuGameType[size_t(index)]; }
    QAction* mnuSize(int index) const { return m_mnuSize[size_t(index)]; }
    QAction* mnuFont(int index) const { return m_mnuFont[size_t(index)]; }
    QAction* mnuSound() const { return m_mnuSound; }
    QAction* mnuNoGuess() const { return m_mnuNoGuess; }
    QAction* mnuHint() const { return m_mnuHint; }
    QAction* mnuGameSummary() const { return m_mnuGameSummary; }
    QAction* mnuHistory() const { return m_mnuHistory; }
    // Where every game is kept; without it Game › History tells there is none.
    void SetHistory(HistoryStore* history) { m_history = history; }
    // The History window, once opened.
    HistoryWindow* historyWindow() const { return m_historyWindow; }
    // The line of numbers of the game just ended under the board; shown while the option is on.
    QLabel* lblSummary() const { return m_lblSummary; }

    // Plays the recorded game again on the board through the board's own handlers, playing at
    // once, with its controls under the board; the next new or opened game ends it. False, with
    // nothing changed, for a record whose board the game cannot make.
    bool StartReplay(const GameRecord& game);
    // The replay's controls, none before the first replay, and its player.
    ReplayBar* replayBar() const { return m_replayBar; }
    ReplayPlayer* replayPlayer() const { return m_replay; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the board handlers do, unrecorded: the chord key runs them as its own steps.
    void boardDown(double x, double y);
    void boardMove(int16_t button, double x, double y);
    void boardUp(int16_t button, double x, double y);
    void buildMenus();
    void buildControls();
    void tmrCount_Timer();
    // Shows the face m_face at the window's pixel density.
    void showFace();
    // A new game or an opened one: no cursor yet, and the keys go to the board (unless a replay
    // takes them).
    void startedAfresh(bool focusBoard = true);
    // The face button's description says the state of the game to a screen reader.
    void describeFace();
    // Makes a waiting board at the first uncover of (x, y); false when the uncover must stop
    // there, the player to be asked once the handler has returned.
    bool makeBoardAt(int32_t x, int32_t y);
    // Asks what follows when no board was made for the first uncover of (x, y) in the game
    // begun as number `game`, and carries the answer out.
    void askAboutBoard(int32_t x, int32_t y, clsGame::BoardMaking made, int32_t game);
    // While held, the board takes no click and no key.
    void holdBoard(bool held);
    // Tells a screen reader the size of the game just begun.
    void announceNewGame();
    void announceCounters();
    // The History window shows the games kept since it last read them.
    void historyChanged();
    // A new game on the board of that game of the history.
    void playBoardAgain(int64_t id);
    // Shows or hides the summary line as the option stands.
    void showSummaryLine();
    // Replays the game, or tells the player why it cannot be replayed.
    bool replayOrTell(const GameRecord& game);
    // The History window's game actions: a game of the history replayed or exported to a
    // replay file, a replay file imported and replayed (not added to the history).
    void replayFromHistory(int64_t id);
    void exportGame(int64_t id);
    void importGame();
    // History › Back up and Restore: the whole history written to a file the player chooses,
    // and every game replaced by those of such a file, after asking.
    void backUpHistory();
    void restoreHistory();
    // The replay hands on an input: the board's handlers take it as they take the player's, and
    // a screen reader hears what it did.
    void replayInput(const InputEvent& event);
    void tellReplayed(const InputEvent& event, int openedBefore, int64_t flagsBefore, GameOutcome outcomeBefore);
    // The replay's place in its game's time moved: the clock shows it.
    void replayMoved(int64_t position);
    // The last input was replayed: a game left unfinished shows the clock it showed when left.
    void replayEnded();
    static void selectInArray(const std::vector<QAction*>& items, int32_t index);

    GameWorld m_world;
    PictureSurface m_surface;
    QFrame* m_picMenu = nullptr;
    Number* m_numMines = nullptr;
    Number* m_numTime = nullptr;
    FaceButton* m_cmdGame = nullptr;
    BoardWidget* m_picBoard = nullptr;
    std::unique_ptr<Announcer> m_announcer;
    frmHighscore* m_highscore = nullptr;
    QTimer m_tmrCount;
    int32_t m_seconds = 0;
    int16_t m_chordArmed = 0;
    int32_t m_gamesBegun = 0; // counts new and opened games, so a late question knows its game
    std::optional<Face> m_face;
    // The game type that carries the check mark: Qt flips a checkable item before its command
    // runs, and a command that changes nothing must leave the marks as they were.
    int32_t m_checkedGameType = -1;
    bool m_closing = false;
    bool m_describePending = false;
    ReplayPlayer* m_replay = nullptr;
    // How long the replayed game had run from its first uncover when it was left unfinished.
    std::optional<int64_t> m_replayLeftAfterMs;
    ReplayBar* m_replayBar = nullptr;
    ReplayNarrator* m_narrator = nullptr;
    // The replayed game's record, without its inputs: its end is told with its numbers.
    std::optional<GameRecord> m_replayed;
    // The end of the replayed game, told after the result of its last input.
    QString m_replayEnd;
    // The replay began while another window was active: the keys go to its controls when this
    // window is next activated, whatever had them before.
    bool m_replayFocusPending = false;

    std::array<QImage, 4> m_faces; // indexed by Face
    // The faces as the button shows them, made once per pixel density.
    std::array<QIcon, 4> m_faceIcons;
    qreal m_faceDpr = 0;
    QImage m_picMine, m_picFlag, m_picNoBomb;

    std::vector<QAction*> m_mnuGameType, m_mnuSize, m_mnuFont;
    QAction* m_mnuSound = nullptr;
    QAction* m_mnuNoGuess = nullptr;
    QAction* m_mnuHint = nullptr;
    QAction* m_mnuGameSummary = nullptr;
    QLabel* m_lblSummary = nullptr;
    QAction* m_mnuHistory = nullptr;
    HistoryStore* m_history = nullptr;
    HistoryWindow* m_historyWindow = nullptr;
    QAction* m_mnuRestoreHistory = nullptr;
};
