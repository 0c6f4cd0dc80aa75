// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/frmMain.h"

#include "core/Hint.h"
#include "core/clsBoard.h"
#include "core/clsGame.h"
#include "platform/Dialogs.h"
#include "platform/TextRules.h"
#include "platform/modGlobal.h"
#include "store/HistoryStore.h"
#include "store/ReplayFile.h"
#include "store/clsOpenSave.h"
#include "ui/Announcer.h"
#include "ui/BoardWidget.h"
#include "ui/FaceButton.h"
#include "ui/GameSummary.h"
#include "ui/HistoryWindow.h"
#include "ui/Number.h"
#include "ui/ReplayBar.h"
#include "ui/ReplayNarrator.h"
#include "ui/ReplayPlayer.h"
#include "ui/UnloadAllForms.h"
#include "ui/frmHighscore.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace {

// Made when asked for, not at start-up: the name is shown in the player's language.
QString gameFilter()
{
    return QCoreApplication::translate("frmMain", "Brackenholt game (*.bhg)") + QChar(0) + QStringLiteral("*.bhg");
}

// The cell under a pixel; a pointer far off the board stays far off it.
int32_t cellUnder(double pixel, int32_t cellSize)
{
    if (cellSize <= 0) return -1;
    const double cell = std::floor(pixel / cellSize);
    return int32_t(
        std::clamp(cell, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max())));
}

int16_t toInt16(int32_t value)
{
    return int16_t(
        std::clamp<int32_t>(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

// A picture enlarged without smoothing to whole device pixels, for a sharp face at any scale.
QIcon crispIcon(const QImage& image, qreal dpr)
{
    const int factor = qMax(1, qCeil(dpr));
    QPixmap pixmap
        = QPixmap::fromImage(image.scaled(image.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    pixmap.setDevicePixelRatio(factor);
    return QIcon(pixmap);
}

} // namespace

frmMain::frmMain(GameWorld world, QWidget* parent)
    : QMainWindow(parent)
    , m_world(world)
    , m_surface(this)
    , m_faces { QImage(QStringLiteral(":/pictures/face_smile.png")),
        QImage(QStringLiteral(":/pictures/face_scared.png")), QImage(QStringLiteral(":/pictures/face_dead.png")),
        QImage(QStringLiteral(":/pictures/face_won.png")) }
    , m_picMine(QStringLiteral(":/pictures/mine.png"))
    , m_picFlag(QStringLiteral(":/pictures/flag.png"))
    , m_picNoBomb(QStringLiteral(":/pictures/nobomb.png"))
{
    setObjectName(QStringLiteral("frmMain"));
    // The program's name, the same in every language.
    setWindowTitle(QStringLiteral("Brackenholt"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/icon48.png")));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
        | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    buildMenus();
    buildControls();
    // The window always takes the size of its contents: the board drives it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    m_tmrCount.setTimerType(Qt::PreciseTimer);
    connect(&m_tmrCount, &QTimer::timeout, this, &frmMain::tmrCount_Timer);
    m_highscore = new frmHighscore(m_world.Highscores, this);
    m_highscore->SetNoGuessLists(m_world.NoGuessHighscores, [this] { return m_world.Settings.NoGuess() != 0; });
    // The board takes the keys from the start: a Space meant for it must not press the face button.
    m_picBoard->setFocus();
    describeFace();
}

frmMain::~frmMain() = default;

void frmMain::buildMenus()
{
    QMenu* mnuGame = menuBar()->addMenu(tr("&Game"));
    const auto item = [this](QMenu* menu, const QString& caption, const QKeySequence& key, auto handler) {
        QAction* action = menu->addAction(caption);
        action->setShortcut(key);
        // A command acts once per press: only the board's movement keys repeat while held.
        action->setAutoRepeat(false);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    item(mnuGame, tr("New"), Qt::Key_F2, &frmMain::mnuNew_Click);
    mnuGame->addSeparator();
    item(mnuGame, tr("Open"), QKeySequence(Qt::CTRL | Qt::Key_O), &frmMain::mnuOpen_Click);
    item(mnuGame, tr("Save"), QKeySequence(Qt::CTRL | Qt::Key_S), &frmMain::mnuSave_Click);
    mnuGame->addSeparator();
    const std::array<std::pair<QString, Qt::Key>, 4> types { { { tr("Beginner"), Qt::Key_B },
        { tr("Intermediate"), Qt::Key_I }, { tr("Expert"), Qt::Key_E }, { tr("Custom ..."), Qt::Key_C } } };
    // Menu item i is game type i.
    for (int i = 0; i < int(types.size()); ++i) {
        QAction* action = item(mnuGame, types[size_t(i)].first, QKeySequence(Qt::CTRL | types[size_t(i)].second),
            [this, i] { mnuGameType_Click(static_cast<GameType>(i)); });
        action->setCheckable(true);
        m_mnuGameType.push_back(action);
    }
    mnuGame->addSeparator();
    item(mnuGame, tr("Best times"), QKeySequence(Qt::CTRL | Qt::Key_H), &frmMain::mnuHighscore_Click);
    mnuGame->addSeparator();
    item(mnuGame, tr("Statistics"), QKeySequence(Qt::CTRL | Qt::Key_T), &frmMain::mnuStatistics_Click);
    m_mnuHistory = item(mnuGame, tr("History ..."), QKeySequence(Qt::CTRL | Qt::Key_Y), &frmMain::mnuHistory_Click);
    mnuGame->addSeparator();
    item(mnuGame, tr("Exit"), Qt::Key_F12, &frmMain::mnuExit_Click);

    QMenu* mnuOptions = menuBar()->addMenu(tr("&Options"));
    QMenu* mnuCellSize = mnuOptions->addMenu(tr("Cell size"));
    const std::array<std::pair<QString, Qt::Key>, 3> sizes { { { tr("Normal"), Qt::Key_F3 },
        { tr("Large"), Qt::Key_F4 }, { tr("Extra large"), Qt::Key_F5 } } };
    for (int i = 0; i < int(sizes.size()); ++i) {
        QAction* action
            = item(mnuCellSize, sizes[size_t(i)].first, sizes[size_t(i)].second, [this, i] { mnuSize_Click(i); });
        action->setCheckable(true);
        m_mnuSize.push_back(action);
    }
    QMenu* mnuClockFont = mnuOptions->addMenu(tr("Clock font"));
    for (int i = 0; i < 2; ++i) {
        QAction* action
            = item(mnuClockFont, i == 0 ? tr("Red") : tr("Green"), QKeySequence(), [this, i] { mnuFont_Click(i); });
        action->setCheckable(true);
        m_mnuFont.push_back(action);
    }
    mnuOptions->addSeparator();
    m_mnuSound = item(mnuOptions, tr("Sound"), Qt::Key_F6, &frmMain::mnuSound_Click);
    m_mnuSound->setCheckable(true);
    mnuOptions->addSeparator();
    m_mnuNoGuess = item(mnuOptions, tr("No guessing"), Qt::Key_F7, &frmMain::mnuNoGuess_Click);
    m_mnuNoGuess->setCheckable(true);
    mnuOptions->addSeparator();
    m_mnuGameSummary = item(mnuOptions, tr("Game summary"), QKeySequence(), &frmMain::mnuGameSummary_Click);
    m_mnuGameSummary->setCheckable(true);

    QMenu* mnuHelp = menuBar()->addMenu(tr("&Help"));
    item(mnuHelp, tr("About"), Qt::Key_F1, &frmMain::mnuAbout_Click);
    m_mnuHint = item(mnuHelp, tr("Hint"), Qt::Key_H, &frmMain::mnuHint_Click);
}

void frmMain::buildControls()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);

    m_picMenu = new QFrame(central);
    m_picMenu->setObjectName(QStringLiteral("picMenu"));
    m_picMenu->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Only the strip's place and height are set here; its width, the face button's place and the
    // counters' widths and places follow the board in ArrangeWindow, which runs before the window
    // is first shown (applying the settings and the first game's board both call it).
    m_picMenu->move(8, 8);
    m_picMenu->resize(m_picMenu->width(), 36);

    m_numMines = new Number(m_picMenu);
    m_numMines->setObjectName(QStringLiteral("numMines"));
    m_numMines->setAccessibleName(tr("Mines left"));
    m_numMines->move(4, 0);

    m_cmdGame = new FaceButton(m_picMenu);
    m_cmdGame->setObjectName(QStringLiteral("cmdGame"));
    m_cmdGame->resize(25, 25);
    m_cmdGame->setIconSize(QSize(17, 18));
    connect(m_cmdGame, &QPushButton::clicked, this, &frmMain::cmdGame_Click);
    m_cmdGame->installEventFilter(this);
    m_cmdGame->setAccessibleName(tr("New game"));

    m_numTime = new Number(m_picMenu);
    m_numTime->setObjectName(QStringLiteral("numTime"));
    m_numTime->setAccessibleName(tr("Time"));

    m_picBoard = new BoardWidget(m_surface, m_world.Board, central);
    m_picBoard->setAccessibleName(tr("Board"));
    m_announcer = std::make_unique<Announcer>(this);
    m_lblSummary = new QLabel(central);
    m_lblSummary->setObjectName(QStringLiteral("lblSummary"));
    m_lblSummary->setAccessibleName(tr("Game summary"));
    m_lblSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_lblSummary->hide();
    m_picBoard->setAnnouncer(m_announcer.get());
    m_picBoard->move(8, 50);
    connect(m_picBoard, &BoardWidget::mouseDown, this, &frmMain::picBoard_MouseDown);
    connect(m_picBoard, &BoardWidget::mouseMove, this, &frmMain::picBoard_MouseMove);
    connect(m_picBoard, &BoardWidget::mouseUp, this, &frmMain::picBoard_MouseUp);
    connect(m_picBoard, &BoardWidget::chordKey, this, &frmMain::picBoard_ChordKey);
    connect(m_picBoard, &BoardWidget::pressForgotten, this, &frmMain::picBoard_PressForgotten);
    connect(m_picBoard, &BoardWidget::countersAsked, this, &frmMain::announceCounters);
    m_replay = new ReplayPlayer(this);
    connect(m_replay, &ReplayPlayer::input, this, &frmMain::replayInput);
    connect(m_replay, &ReplayPlayer::moved, this, &frmMain::replayMoved);
    connect(m_replay, &ReplayPlayer::ended, this, &frmMain::replayEnded);
    m_narrator = new ReplayNarrator(
        *m_announcer, [this] { return m_replay->Now(); }, this);
    connect(m_replay, &ReplayPlayer::playingChanged, m_narrator, [this](bool playing) {
        if (!playing) m_narrator->clear();
    });
    // What the player reads during a replay is heard whole before the replay's news.
    connect(m_picBoard, &BoardWidget::readAloud, m_narrator, [this](const QString& sentence) {
        if (m_world.Game.Replaying()) m_narrator->heard(sentence);
    });
    connect(m_picBoard, &BoardWidget::devicePixelRatioChanged, this, [this] {
        m_world.Board.DrawAll(m_surface);
        if (m_face) showFace();
    });
}

// ---- what the game asks of its host ----

const QImage* frmMain::Picture(QStringView name) const
{
    if (name == u"picMine") return &m_picMine;
    if (name == u"picFlag") return &m_picFlag;
    if (name == u"picNoBomb") return &m_picNoBomb;
    return nullptr;
}

void frmMain::SurfaceResized()
{
    m_picBoard->fitToSurface();
    ArrangeWindow();
}

void frmMain::SurfaceChanged() { m_picBoard->surfaceChanged(); }

void frmMain::ChangePicture(Face picType)
{
    static_assert(std::tuple_size_v<decltype(m_faces)> == size_t(Face::Won) + 1);
    const auto index = int32_t(picType);
    if (index < 0 || index > int32_t(Face::Won)) return;
    // The same face again changes nothing, so nothing is repainted.
    if (picType == m_face && m_faceDpr == devicePixelRatioF()) return;
    m_face = picType;
    showFace();
    describeFace();
}

void frmMain::showFace()
{
    const qreal dpr = devicePixelRatioF();
    if (dpr != m_faceDpr) {
        for (size_t i = 0; i < m_faces.size(); ++i)
            m_faceIcons[i] = crispIcon(m_faces[i], dpr);
        m_faceDpr = dpr;
    }
    m_cmdGame->setIcon(m_faceIcons[size_t(*m_face)]);
}

void frmMain::describeFace()
{
    // Worked out once the current step is over: a new game sets its face before it runs.
    if (m_describePending) return;
    m_describePending = true;
    QTimer::singleShot(0, this, [this] {
        m_describePending = false;
        QString state;
        if (m_world.Game.Started != 0)
            state = m_tmrCount.isActive() || m_replay->ClockStart() ? tr("Game running") : tr("Ready");
        else if (m_world.Game.Outcome() == GameOutcome::Lost)
            state = tr("Game lost");
        else if (m_world.Game.Outcome() == GameOutcome::Won)
            state = tr("Game won");
        if (m_cmdGame->accessibleDescription() != state) m_cmdGame->setAccessibleDescription(state);
    });
}

void frmMain::GameOver(GameOutcome outcome)
{
    describeFace();
    // A game played here from its start is told with its numbers; a replay tells its game's end as
    // it was told when played, with its record's numbers. One opened from a file was partly played
    // before: its clock tells the time.
    const GameRecord* game = m_world.Game.Recorder.Ended();
    QString sentence;
    const bool replayedEnd = m_world.Game.Replaying() && m_replayed && m_replayed->startCells.empty()
        && m_replayed->outcome == (outcome == GameOutcome::Won ? RecordOutcome::Won : RecordOutcome::Lost);
    if (game && game->startCells.empty()) {
        m_lblSummary->setText(GameSummary::Line(*game));
        sentence = GameSummary::Spoken(*game);
    } else if (replayedEnd) {
        sentence = GameSummary::Spoken(*m_replayed);
    } else if (outcome == GameOutcome::Won) {
        const int32_t seconds = TextRules::RoundToInt32(TextRules::ReadNumber(m_numTime->Text()));
        sentence = tr("Game won in %n seconds", nullptr, seconds);
    } else {
        sentence = tr("Game lost");
    }
    if (m_world.Game.Replaying()) {
        // Told after what the input did, and at the replay's end once the keys have moved on.
        m_replayEnd = sentence;
        return;
    }
    // What the key did comes first; the end is told before a name prompt can take the focus.
    m_picBoard->announcePendingResult(true);
    m_announcer->say(sentence);
    historyChanged();
}

void frmMain::announceNewGame()
{
    if (m_world.Game.Outcome() != GameOutcome::Running) return;
    const clsBoard& board = m_world.Board;
    const QString sentence = m_world.Game.NoGuessGame
        ? tr("New game: %1 × %2 cells, %n mines, no guessing. C reads the counters.", nullptr, board.Mines)
        : tr("New game: %1 × %2 cells, %n mines. C reads the counters.", nullptr, board.Mines);
    m_announcer->say(sentence.arg(int64_t(board.Width) + 1).arg(int64_t(board.Height) + 1));
}

void frmMain::announceCounters()
{
    const auto number
        = [](const Number* counter) { return TextRules::RoundToInt32(TextRules::ReadNumber(counter->Text())); };
    const int32_t minesLeft = number(m_numMines);
    // The form follows the count's size: one mine, and minus one mine, left.
    const QString sentence = tr("%1 mines left", nullptr, std::abs(minesLeft)).arg(minesLeft) + QStringLiteral(", ")
        + tr("%n seconds", nullptr, number(m_numTime));
    m_announcer->say(sentence);
    if (m_world.Game.Replaying()) m_narrator->heard(sentence);
}

void frmMain::SetTimerInterval(int32_t milliseconds)
{
    if (m_world.Game.Replaying()) {
        // A replay's clock runs in the replayed game's time, as fast as the replay.
        m_tmrCount.stop();
        if (milliseconds <= 0)
            m_replay->SetClockStart(std::nullopt);
        else if (!m_replay->ClockStart())
            m_replay->SetClockStart(m_replay->Position());
        describeFace();
        return;
    }
    if (milliseconds <= 0) {
        m_tmrCount.stop();
        describeFace();
        return;
    }
    // Setting the interval it already runs with leaves the count alone: restarting it on
    // every click would hold the clock back while the player clicks quickly.
    if (m_tmrCount.isActive() && m_tmrCount.interval() == milliseconds) return;
    m_tmrCount.start(milliseconds);
    describeFace();
}

QString frmMain::TimeText() const { return m_numTime->Text(); }
void frmMain::SetTimeText(const QString& text) { m_numTime->SetText(text); }
QString frmMain::MinesText() const { return m_numMines->Text(); }
void frmMain::SetMinesText(const QString& text) { m_numMines->SetText(text); }

void frmMain::tmrCount_Timer()
{
    if (m_seconds < std::numeric_limits<int32_t>::max()) ++m_seconds;
    m_numTime->SetText(modGlobal::PadNumber(3, m_seconds));
}

// ---- settings and layout ----

void frmMain::RefreshValues()
{
    clsSettings& settings = m_world.Settings;
    clsBoard& board = m_world.Board;
    m_surface.SetBackColor(settings.Background());
    SelectCellSize(settings.CellSize());
    SelectGameType(settings.GameType());
    SelectFontType(settings.FontType());
    // A size the menu does not offer keeps no check mark above, but is drawn as Normal: an
    // edited store must not make a board of thousands of pixels to a cell.
    board.CellWidth = settings.CellPixels();
    board.CellHeight = settings.CellPixels();
    m_surface.SetWidth(board.SurfaceWidth());
    m_surface.SetHeight(board.SurfaceHeight());
    m_surface.SetFontSize(settings.CellFontSize());
    m_mnuSound->setChecked(settings.Sound() != 0);
    m_mnuNoGuess->setChecked(settings.NoGuess() != 0);
    showSummaryLine();
}

void frmMain::showSummaryLine()
{
    const bool shown = m_world.Settings.GameSummary() != 0;
    m_mnuGameSummary->setChecked(shown);
    if (shown == !m_lblSummary->isHidden()) return;
    m_lblSummary->setVisible(shown);
    ArrangeWindow();
}

void frmMain::selectInArray(const std::vector<QAction*>& items, int32_t index)
{
    for (QAction* action : items)
        action->setChecked(false);
    if (index >= 0 && index < int32_t(items.size())) items[size_t(index)]->setChecked(true);
}

void frmMain::SelectCellSize(int32_t cellSize) { selectInArray(m_mnuSize, cellSize); }
void frmMain::SelectGameType(int32_t gameType)
{
    m_checkedGameType = gameType;
    selectInArray(m_mnuGameType, gameType);
}

void frmMain::SelectFontType(int32_t fontType)
{
    selectInArray(m_mnuFont, fontType);
    m_numTime->SetLetterType(fontType);
    m_numMines->SetLetterType(fontType);
    m_world.Settings.SetFontType(fontType);
    ArrangeWindow();
}

void frmMain::ArrangeWindow()
{
    if (isMinimized()) return;
    const int boardWidth = m_picBoard->width();
    const int boardHeight = m_picBoard->height();
    m_picMenu->resize(boardWidth, m_picMenu->height());
    // The window is sized from its inside: the strip and the board with an 8-pixel margin, but
    // never narrower than the menu bar with all its menus, which would otherwise fold them away
    // behind a button on a narrow Custom board. The extra width stays empty at the right.
    int insideWidth = std::max(boardWidth + 2 * m_picBoard->x(), menuBar()->sizeHint().width());
    int insideHeight = m_picBoard->y() + boardHeight + m_picMenu->y();
    if (!m_lblSummary->isHidden()) {
        // Below the board, as wide as the widest summary, so no game's numbers move the window.
        const QFontMetrics metrics = m_lblSummary->fontMetrics();
        const int lineWidth = metrics.horizontalAdvance(GameSummary::WidestLine());
        insideWidth = std::max(insideWidth, lineWidth + 2 * m_picBoard->x());
        m_lblSummary->setGeometry(m_picBoard->x(), insideHeight - m_picMenu->y() + 4, lineWidth, metrics.height());
        insideHeight += metrics.height() + 4;
    }
    centralWidget()->setFixedSize(insideWidth, insideHeight);
    const double menuWidth = m_picMenu->width();
    const double menuHeight = m_picMenu->height();
    m_cmdGame->move(
        qRound(menuWidth / 2 - m_cmdGame->width() / 2.0 - 1), qRound(menuHeight / 2 - m_cmdGame->height() / 2.0 - 2));
    const int counterTop = qRound(menuHeight / 2 - m_numMines->height() / 2.0 - 2);
    const int counterWidth = m_world.Settings.FontType() == 0 ? 44 : 47;
    m_numMines->setGeometry(m_numMines->x(), counterTop, counterWidth, m_numMines->height());
    m_numTime->setGeometry(int(menuWidth) - counterWidth - 8, counterTop, counterWidth, m_numMines->height());
    // A narrow board can bring a counter under the face button's corners.
    m_cmdGame->CheckBeneath();
}

void frmMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) ArrangeWindow();
    // Back from a dialog (or from another window), the keys go to the board again.
    // A replay keeps the keys where they were; one just begun takes them to its controls.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        if (!m_world.Game.Replaying()) {
            m_picBoard->setFocus(Qt::ActiveWindowFocusReason);
        } else if (m_replayBar && (m_replayFocusPending || !focusWidget())) {
            m_replayFocusPending = false;
            m_replayBar->focusControl()->setFocus(Qt::ActiveWindowFocusReason);
        }
    }
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    // A button outside a dialog takes only Space; the face button takes Enter as well.
    if (watched == m_cmdGame && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            if (!key->isAutoRepeat()) m_cmdGame->click();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::startedAfresh(bool focusBoard)
{
    m_lblSummary->clear();
    // The game left unfinished is in the history now.
    historyChanged();
    if (m_replayBar && !m_world.Game.Replaying() && !m_replayBar->isHidden()) {
        // A new or opened game ends the replay.
        m_replay->Load({});
        m_replayBar->hide();
        m_picBoard->setReadOnly(false);
        m_replayed.reset();
        m_replayEnd.clear();
        m_replayFocusPending = false;
    }
    m_narrator->clear();
    ++m_gamesBegun;
    describeFace();
    m_picBoard->hideCursor();
    if (focusBoard) m_picBoard->setFocus();
    m_picBoard->boardRedrawn();
}

// ---- commands ----

void frmMain::mnuNew_Click()
{
    m_world.Game.NewGame();
    startedAfresh();
    announceNewGame();
}

void frmMain::cmdGame_Click()
{
    m_world.Game.NewGame();
    startedAfresh();
    announceNewGame();
}

void frmMain::mnuOpen_Click()
{
    clsOpenSave& openSave = m_world.OpenSave;
    openSave.Filter = gameFilter();
    openSave.OpenFile(tr("Open game ..."));
    m_picBoard->setFocus();
    if (openSave.File.isEmpty()) return;
    // A file that is not a saved game is refused and changes nothing.
    if (!m_world.Board.OpenBoard(openSave.File, m_seconds)) return;
    startedAfresh();
    ChangePicture(Face::Smile);
    SetTimerInterval(m_world.Game.Started != 0 ? 1000 : 0);
    m_numTime->SetText(modGlobal::PadNumber(3, m_seconds));
    // Mines minus the flags the file holds: the full count would be wrong until the next flag.
    m_numMines->SetText(modGlobal::PadNumber(3, int64_t(m_world.Board.Mines) - m_world.Board.CountFlags()));
    m_world.Board.DrawAll(m_surface);
    // The running flag stays as the file held it: an ended game opens ended, so it can
    // never be won (and enter a best-time list) by the next click. Nor does it count as a
    // game begun: it could never leave the unfinished games again.
    const int64_t minesLeft = int64_t(m_world.Board.Mines) - m_world.Board.CountFlags();
    m_announcer->say(
        tr("Game opened: %1 × %2 cells, %3 mines left", nullptr, int(std::min<int64_t>(std::abs(minesLeft), 1000)))
            .arg(int64_t(m_world.Board.Width) + 1)
            .arg(int64_t(m_world.Board.Height) + 1)
            .arg(minesLeft));
    if (m_world.Game.Started == 0) return;
    clsSettings& settings = m_world.Settings;
    settings.SetGamesUnfinished(clsSettings::Counted(settings.GamesUnfinished(), 1));
    settings.SetGamesPlayed(clsSettings::Counted(settings.GamesPlayed(), 1));
}

void frmMain::mnuSave_Click()
{
    clsOpenSave& openSave = m_world.OpenSave;
    openSave.Filter = gameFilter();
    openSave.SaveFile(tr("Save game"));
    if (openSave.File.isEmpty()) return;
    m_world.Board.SaveBoard(openSave.File + QStringLiteral(".bhg"), m_seconds);
}

void frmMain::mnuGameType_Click(GameType gameType)
{
    Q_ASSERT(IsGameType(int32_t(gameType))); // the menu has exactly the four
    // The item chosen has already flipped its own mark; the marks stay on the previous type
    // until the command is carried out (the Custom dialog may still be cancelled).
    SelectGameType(m_checkedGameType);
    if (gameType == GameType::Custom && m_world.Game.ChooseCustom() != 0) {
        m_picBoard->setFocus();
        return;
    }
    SelectGameType(int32_t(gameType));
    m_world.Settings.SetGameType(gameType);
    m_world.Game.NewGame();
    startedAfresh();
    announceNewGame();
}

void frmMain::mnuHighscore_Click()
{
    m_highscore->show();
    m_highscore->raise();
    m_highscore->activateWindow();
}

void frmMain::mnuStatistics_Click()
{
    m_world.Dialogs.MessageBox(m_world.Settings.StatisticsReport(), tr("Statistics"), IDialogs::Icon::None);
}

void frmMain::mnuExit_Click() { UnloadAllForms(); }

void frmMain::mnuSize_Click(int index)
{
    m_world.Settings.SetCellSize(index);
    m_world.Settings.RefreshValues();
    m_world.Board.DrawAll(m_surface);
}

void frmMain::mnuFont_Click(int index) { SelectFontType(index); }

void frmMain::mnuSound_Click()
{
    m_world.Settings.SetSound(int16_t(~m_world.Settings.Sound()));
    m_mnuSound->setChecked(m_world.Settings.Sound() != 0);
    m_announcer->say(m_world.Settings.Sound() != 0 ? tr("Sound on") : tr("Sound off"));
}

void frmMain::mnuNoGuess_Click()
{
    // Taken up by the next new game: the game in hand stays as it was begun.
    m_world.Settings.SetNoGuess(int16_t(~m_world.Settings.NoGuess()));
    m_mnuNoGuess->setChecked(m_world.Settings.NoGuess() != 0);
    m_announcer->say(m_world.Settings.NoGuess() != 0 ? tr("No guessing on — from the next game")
                                                     : tr("No guessing off — from the next game"));
}

void frmMain::mnuHint_Click()
{
    m_picBoard->setFocus();
    if (m_world.Game.Started == 0) {
        m_announcer->say(tr("No game running"));
        return;
    }
    m_world.Game.Recorder.HintShown();
    const Hint hint = Hint::Find(m_world.Board);
    if (hint.marksCell()) m_world.Game.NoBestTime = true;
    m_picBoard->showHint(hint);
}

void frmMain::mnuGameSummary_Click()
{
    m_world.Settings.SetGameSummary(int16_t(~m_world.Settings.GameSummary()));
    showSummaryLine();
    m_announcer->say(m_world.Settings.GameSummary() != 0 ? tr("Game summary on") : tr("Game summary off"));
}

void frmMain::mnuHistory_Click()
{
    if (!m_history || !m_history->open()) {
        m_world.Dialogs.MessageBox(tr("No history of games can be shown: its file could not be opened."), tr("History"),
            IDialogs::Icon::Information);
        m_picBoard->setFocus();
        return;
    }
    if (!m_historyWindow) {
        m_historyWindow = new HistoryWindow(m_history->database(), this);
        m_historyWindow->setSettings(&m_world.Settings);
        connect(m_historyWindow, &HistoryWindow::playAgainRequested, this, &frmMain::playBoardAgain);
        m_historyWindow->offerGameActions(true);
        connect(m_historyWindow, &HistoryWindow::replayRequested, this, &frmMain::replayFromHistory);
        connect(m_historyWindow, &HistoryWindow::exportRequested, this, &frmMain::exportGame);
        connect(m_historyWindow, &HistoryWindow::importRequested, this, &frmMain::importGame);
        QMenu* menu = m_historyWindow->historyMenu();
        menu->addSeparator();
        connect(menu->addAction(tr("&Back up ...")), &QAction::triggered, this, &frmMain::backUpHistory);
        m_mnuRestoreHistory = menu->addAction(tr("&Restore ..."));
        connect(m_mnuRestoreHistory, &QAction::triggered, this, &frmMain::restoreHistory);
    } else {
        m_historyWindow->refresh();
    }
    // A history that cannot be written is shown, but nothing can be restored into it or deleted from it.
    m_mnuRestoreHistory->setVisible(!m_history->readOnly());
    m_historyWindow->deleteAction()->setVisible(!m_history->readOnly());
    m_historyWindow->deleteAction()->setEnabled(!m_history->readOnly());
    m_historyWindow->show();
    m_historyWindow->raise();
    m_historyWindow->activateWindow();
}

void frmMain::playBoardAgain(int64_t id)
{
    const std::optional<GameRecord> played = m_history ? m_history->load(id) : std::nullopt;
    if (!played || !m_world.Game.PlayBoardAgain(*played)) {
        m_world.Dialogs.MessageBox(tr("This game's board cannot be played again: its mines were never laid, or its "
                                      "record cannot be read."),
            tr("History"), IDialogs::Icon::Information);
        return;
    }
    SelectGameType(played->gameType);
    startedAfresh();
    announceNewGame();
    // The board is played in the main window: the keys go there.
    raise();
    activateWindow();
}

void frmMain::historyChanged()
{
    if (m_historyWindow && m_historyWindow->isVisible()) m_historyWindow->refresh();
}

void frmMain::mnuAbout_Click()
{
    m_world.Dialogs.MessageBox(
        tr("This game was made by the Brackenholt developers (see the README for how to reach us)"), tr("About"),
        IDialogs::Icon::Information);
}

void frmMain::closeEvent(QCloseEvent* event)
{
    if (!m_closing) {
        m_closing = true;
        // A game left by the end of the program goes to the history first.
        m_world.Game.Leaving();
        UnloadAllForms();
    }
    event->accept();
}

// ---- the mouse over the board ----

int16_t frmMain::MinesUncovered(int16_t x, int16_t y) const
{
    const clsBoard& board = m_world.Board;
    for (int32_t i = x - 1; i <= x + 1; ++i)
        for (int32_t j = y - 1; j <= y + 1; ++j)
            if ((board.CellMine(i, j) & int16_t(~board.CellFlag(i, j))) != 0) return 0;
    return -1;
}

void frmMain::picBoard_MouseMove(int16_t button, double x, double y)
{
    GameRecorder& recorder = m_world.Game.Recorder;
    if (!recorder.Recording()) {
        boardMove(button, x, y);
        return;
    }
    // Kept when it reaches another cell, or when it arms a chord, opens one or presses another
    // cell: a replay must meet every move that counted.
    const clsBoard& board = m_world.Board;
    const uint64_t changes = board.Changes();
    const int16_t armed = m_chordArmed;
    const QPoint pressed(board.SelectedCellX, board.SelectedCellY);
    boardMove(button, x, y);
    recorder.Move(uint8_t(button), cellUnder(x, board.CellWidth), cellUnder(y, board.CellHeight),
        changes != board.Changes() || armed != m_chordArmed
            || pressed != QPoint(board.SelectedCellX, board.SelectedCellY));
}

void frmMain::boardMove(int16_t button, double x, double y)
{
    clsBoard& board = m_world.Board;
    if (m_world.Game.Started == 0) return;
    const int16_t cx = toInt16(cellUnder(x, board.CellWidth));
    const int16_t cy = toInt16(cellUnder(y, board.CellHeight));
    if (button == 1 || button == 2) {
        // Before the board is made there is nothing a chord could open.
        if (m_chordArmed != 0 && !board.MinesPending && MinesUncovered(cx, cy) != 0) {
            board.ClickCells(cx - 1, cy - 1, 2, 2);
            board.DrawAll(m_surface);
            return;
        }
        if (m_chordArmed == 0) m_chordArmed = -1;
    }
    if (button != 1) return;
    const int32_t oldX = board.SelectedCellX;
    const int32_t oldY = board.SelectedCellY;
    board.SelectedCellX = cx;
    board.SelectedCellY = cy;
    if ((oldX != cx || oldY != cy) && board.CellSelected(cx, cy) == 0) board.DrawAll(m_surface);
}

void frmMain::picBoard_MouseDown(int16_t button, double x, double y)
{
    m_world.Game.Recorder.Press(
        uint8_t(button), cellUnder(x, m_world.Board.CellWidth), cellUnder(y, m_world.Board.CellHeight));
    boardDown(x, y);
}

void frmMain::boardDown(double x, double y)
{
    if (m_world.Game.Started == 0) return;
    boardMove(1, x, y);
    ChangePicture(Face::Scared);
}

void frmMain::picBoard_MouseUp(int16_t button, double x, double y)
{
    m_world.Game.Recorder.Release(
        uint8_t(button), cellUnder(x, m_world.Board.CellWidth), cellUnder(y, m_world.Board.CellHeight));
    boardUp(button, x, y);
}

void frmMain::boardUp(int16_t button, double x, double y)
{
    clsBoard& board = m_world.Board;
    if (m_world.Game.Started != 0) {
        // A board still to be made starts the clock once it exists.
        if (!board.MinesPending) SetTimerInterval(1000);
        board.SelectedCellX = -1;
        board.SelectedCellY = -1;
        ChangePicture(Face::Smile);
        const int32_t cx = cellUnder(x, board.CellWidth);
        const int32_t cy = cellUnder(y, board.CellHeight);
        if (button == 1) {
            if (!makeBoardAt(cx, cy)) {
                m_chordArmed = 0;
                return;
            }
            board.ClickCell(cx, cy);
            board.DrawAll(m_surface);
            m_world.Game.HasWon();
        } else if (board.CellSelected(cx, cy) == 0) {
            board.SetCellFlag(cx, cy, int16_t(~board.CellFlag(cx, cy)));
            m_numMines->SetText(modGlobal::PadNumber(3, int64_t(board.Mines) - board.CountFlags()));
            board.DrawAll(m_surface);
        }
    }
    if (button == 1 || button == 2) m_chordArmed = 0;
}

bool frmMain::makeBoardAt(int32_t x, int32_t y)
{
    clsBoard& board = m_world.Board;
    // Only an uncover makes the board: a release off the board or on a flag leaves it waiting.
    if (!board.MinesPending || board.IsCell(x, y) == 0 || board.CellFlag(x, y) != 0) return true;
    const clsGame::BoardMaking made = m_world.Game.MakeBoardAt(x, y);
    if (made == clsGame::BoardMaking::Made) {
        SetTimerInterval(1000);
        return true;
    }
    if (m_world.Game.Replaying()) return false; // a record without its board: nothing to ask
    // The question waits until the mouse or key handler has returned; till it is answered
    // (and any Custom dialog it opens is closed) the board takes no click and no key.
    holdBoard(true);
    board.DrawAll(m_surface); // the cell held down shows raised again
    const int32_t game = m_gamesBegun;
    QMetaObject::invokeMethod(
        this, [this, x, y, made, game] { askAboutBoard(x, y, made, game); }, Qt::QueuedConnection);
    return false;
}

void frmMain::holdBoard(bool held)
{
    if (!held && m_world.Game.Replaying()) return; // a replay takes no click and no key
    if (held == !m_picBoard->isEnabled()) return;
    m_picBoard->setEnabled(!held);
    if (!held) m_picBoard->setFocus();
}

void frmMain::askAboutBoard(int32_t x, int32_t y, clsGame::BoardMaking made, int32_t game)
{
    clsBoard& board = m_world.Board;
    // A command may have begun another game before the question's turn came.
    if (game != m_gamesBegun || !board.MinesPending || m_world.Game.Started == 0) {
        holdBoard(false);
        return;
    }
    const int64_t cells = int64_t(board.Width + 1) * int64_t(board.Height + 1);
    const QString field = tr("%1 mines on %2 × %3 cells (%4 % of the cells)")
                              .arg(board.Mines)
                              .arg(board.Width + 1)
                              .arg(board.Height + 1)
                              .arg(QLocale().toString(100.0 * double(board.Mines) / double(cells), 'f', 1));
    QString text = made == clsGame::BoardMaking::NoBoardInTime
        ? tr("No board that logic alone can clear was found in the time given for %1. Another try may find one.")
              .arg(field)
        : tr("No board without guessing can hold %1: the first cell and the cells around it must stay free of "
             "mines.")
              .arg(field);
    const bool guessing = m_world.Game.GuessingBoardKeepsFirstCell();
    if (!guessing) text += QLatin1Char(' ') + tr("Not even the first cell can be kept free of mines.");
    enum class Answer { TryAgain, Guessing, OtherValues };
    QStringList choices;
    std::vector<Answer> answers;
    if (made == clsGame::BoardMaking::NoBoardInTime) {
        choices << tr("Try again");
        answers.push_back(Answer::TryAgain);
    }
    if (guessing) {
        choices << tr("Play a board that may need a guess");
        answers.push_back(Answer::Guessing);
    }
    choices << tr("Choose other values");
    answers.push_back(Answer::OtherValues);
    const int32_t choice = m_world.Dialogs.Choose(text, tr("No guessing"), choices);
    if (choice < 0 || choice >= int32_t(answers.size())) {
        holdBoard(false); // closed: the board still waits for its first uncover
        return;
    }
    switch (answers[size_t(choice)]) {
        case Answer::TryAgain: {
            const clsGame::BoardMaking again = m_world.Game.MakeBoardAt(x, y);
            if (again != clsGame::BoardMaking::Made) {
                QMetaObject::invokeMethod(
                    this, [this, x, y, again, game] { askAboutBoard(x, y, again, game); }, Qt::QueuedConnection);
                return;
            }
            break;
        }
        case Answer::Guessing: m_world.Game.MakeGuessingBoardAt(x, y); break;
        case Answer::OtherValues:
            mnuGameType_Click(GameType::Custom);
            holdBoard(false);
            return;
    }
    holdBoard(false);
    // The uncover that asked goes on now that its board exists.
    SetTimerInterval(1000);
    board.ClickCell(x, y);
    board.DrawAll(m_surface);
    m_world.Game.HasWon();
    m_picBoard->boardRedrawn();
}

void frmMain::picBoard_ChordKey(double x, double y)
{
    // The chord's own mouse steps: a left press, a move within the cell, which opens the
    // block, and the left release with its win test. Only where every mine of the block is
    // flagged: a failed chord by mouse would go on to uncover the cell, a key must not.
    clsBoard& board = m_world.Board;
    m_world.Game.Recorder.ChordKey(cellUnder(x, board.CellWidth), cellUnder(y, board.CellHeight));
    if (m_world.Game.Started == 0 || board.MinesPending) return;
    if (MinesUncovered(toInt16(cellUnder(x, board.CellWidth)), toInt16(cellUnder(y, board.CellHeight))) == 0) return;
    boardDown(x, y);
    boardMove(1, x, y);
    boardUp(1, x, y);
}

// ---- replays ----

bool frmMain::StartReplay(const GameRecord& game)
{
    if (!m_replayBar) {
        m_replayBar = new ReplayBar(*m_replay, *m_announcer, this);
        m_replayBar->hide();
        addToolBar(Qt::BottomToolBarArea, m_replayBar);
        connect(m_replayBar, &ReplayBar::leaveAsked, this, &frmMain::mnuNew_Click);
    }
    if (!m_world.Game.BeginReplay(game)) return false;
    m_replayLeftAfterMs = game.outcome == RecordOutcome::Unfinished ? std::optional(game.timeMs) : std::nullopt;
    m_replayed = game;
    m_replayed->inputs.clear();
    m_replayEnd.clear();
    m_replay->Load(game.inputs);
    startedAfresh(false);
    // The board stays in reach of the keys, to be read, but takes no click and no key.
    m_picBoard->setReadOnly(true);
    // An opened game's clock ran from its start.
    if (!game.startCells.empty()) SetTimerInterval(1000);
    m_replayBar->show();
    m_replayBar->begin();
    m_replayBar->cmdPlay()->click();
    // The keys go to Pause, whatever had them; in another window's turn, once this one is active.
    m_replayBar->cmdPlay()->setFocus();
    m_replayFocusPending = !isActiveWindow();
    return true;
}

bool frmMain::replayOrTell(const GameRecord& game)
{
    if (!StartReplay(game)) {
        m_world.Dialogs.MessageBox(tr("This game cannot be replayed: its board is not one this game can make."),
            tr("Replay"), IDialogs::Icon::Information);
        return false;
    }
    // The replay plays in the main window: the keys go there.
    raise();
    activateWindow();
    return true;
}

void frmMain::replayFromHistory(int64_t id)
{
    const std::optional<GameRecord> game = m_history ? m_history->load(id) : std::nullopt;
    if (!game) {
        m_world.Dialogs.MessageBox(
            tr("This game cannot be replayed: its record cannot be read."), tr("Replay"), IDialogs::Icon::Information);
        return;
    }
    replayOrTell(*game);
}

void frmMain::exportGame(int64_t id)
{
    const std::optional<GameRecord> game = m_history ? m_history->load(id) : std::nullopt;
    if (!game) {
        m_world.Dialogs.MessageBox(
            tr("This game cannot be exported: its record cannot be read."), tr("Export"), IDialogs::Icon::Information);
        return;
    }
    const QString when = QDateTime::fromMSecsSinceEpoch(game->startedAtMs).toString(QStringLiteral("yyyy-MM-dd HH-mm"));
    QString file = m_world.Dialogs.SaveFileNameAs(
        tr("Export game"), tr("Brackenholt replay"), QStringLiteral("*.bhr"), tr("Brackenholt game %1.bhr").arg(when));
    if (file.isEmpty()) return;
    if (!file.endsWith(QStringLiteral(".bhr"), Qt::CaseInsensitive)) file += QStringLiteral(".bhr");
    QString why;
    if (!ReplayFile::WriteFile(file, *game, why)) {
        m_world.Dialogs.MessageBox(
            tr("The game could not be exported to \"%1\".").arg(file) + QStringLiteral("\n\n") + why, tr("Error"),
            IDialogs::Icon::Error);
        return;
    }
    m_announcer->say(tr("Saved to %1").arg(QDir::toNativeSeparators(file)));
}

void frmMain::importGame()
{
    const QString file
        = m_world.Dialogs.OpenFileName(tr("Import game"), tr("Brackenholt replay"), QStringLiteral("*.bhr"));
    if (file.isEmpty()) return;
    GameRecord game;
    QString why;
    if (!ReplayFile::ReadFile(file, game, why)) {
        m_world.Dialogs.MessageBox(
            tr("The replay could not be opened from \"%1\".").arg(file) + QStringLiteral("\n\n") + why, tr("Error"),
            IDialogs::Icon::Error);
        return;
    }
    replayOrTell(game);
}

void frmMain::backUpHistory()
{
    if (!m_history) return;
    const QString today = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd"));
    QString file = m_world.Dialogs.SaveFileNameAs(tr("Back up history"), tr("Brackenholt history"),
        QStringLiteral("*.sqlite"), tr("Brackenholt history %1.sqlite").arg(today));
    if (file.isEmpty()) return;
    if (!file.endsWith(QStringLiteral(".sqlite"), Qt::CaseInsensitive)) file += QStringLiteral(".sqlite");
    QString why;
    if (!m_history->backUpTo(file, &why)) {
        m_world.Dialogs.MessageBox(
            tr("The history could not be backed up to \"%1\".").arg(file) + QStringLiteral("\n\n") + why, tr("Error"),
            IDialogs::Icon::Error);
        return;
    }
    m_announcer->say(tr("Saved to %1").arg(QDir::toNativeSeparators(file)));
}

void frmMain::restoreHistory()
{
    if (!m_history) return;
    const QString file
        = m_world.Dialogs.OpenFileName(tr("Restore history"), tr("Brackenholt history"), QStringLiteral("*.sqlite"));
    if (file.isEmpty()) return;
    if (m_world.Dialogs.Choose(tr("Every game of your history will be replaced by the games of \"%1\". Restore "
                                  "the history from it?")
                                   .arg(file),
            tr("Restore history"), { tr("Restore"), tr("Cancel") })
        != 0)
        return;
    QString why;
    if (!m_history->restoreFrom(file, &why)) {
        m_world.Dialogs.MessageBox(
            tr("The history could not be restored from \"%1\".").arg(file) + QStringLiteral("\n\n") + why, tr("Error"),
            IDialogs::Icon::Error);
        return;
    }
    if (m_historyWindow) m_historyWindow->refresh();
}

void frmMain::replayInput(const InputEvent& event)
{
    const clsBoard& board = m_world.Board;
    // Counted only for a screen reader: without one, a replay does what it always did.
    const bool hearing = QAccessible::isActive();
    const int openedBefore = hearing ? m_picBoard->safeCellsOpen() : 0;
    const int64_t flagsBefore = hearing ? board.CountFlags() : 0;
    const GameOutcome outcomeBefore = m_world.Game.Outcome();
    const double x = event.column * board.CellWidth + board.CellWidth / 2.0;
    const double y = event.row * board.CellHeight + board.CellHeight / 2.0;
    switch (event.kind) {
        case InputKind::Press: picBoard_MouseDown(event.buttons, x, y); break;
        case InputKind::Move: picBoard_MouseMove(event.buttons, x, y); break;
        case InputKind::Release: picBoard_MouseUp(event.buttons, x, y); break;
        case InputKind::ChordKey: picBoard_ChordKey(x, y); break;
    }
    m_picBoard->boardRedrawn();
    if (hearing) tellReplayed(event, openedBefore, flagsBefore, outcomeBefore);
}

void frmMain::tellReplayed(const InputEvent& event, int openedBefore, int64_t flagsBefore, GameOutcome outcomeBefore)
{
    using Act = BoardWidget::Act;
    const clsBoard& board = m_world.Board;
    const int opened = m_picBoard->safeCellsOpen() - openedBefore;
    const bool flagged = board.CountFlags() != flagsBefore;
    const bool ended = outcomeBefore == GameOutcome::Running && m_world.Game.Outcome() != GameOutcome::Running;
    QString sentence;
    // (A win flags every mine: what opened comes first.)
    if (opened > 0 || ended) {
        // A left release uncovers its cell; a press or move with both buttons, or D, opens the block.
        const bool uncover = event.kind == InputKind::Release && event.buttons == 1;
        sentence
            = m_picBoard->resultSentence(uncover ? Act::Uncover : Act::Chord, event.column, event.row, opened, true);
    } else if (flagged) {
        sentence = m_picBoard->resultSentence(Act::Flag, event.column, event.row, 0, true);
    } else if (event.kind == InputKind::ChordKey) {
        sentence = m_picBoard->resultSentence(Act::Chord, event.column, event.row, 0, true);
    }
    // A step is heard though it changed nothing: the cell it acted on.
    const bool stepped = !m_replay->Playing();
    if (sentence.isEmpty() && stepped) {
        sentence = m_picBoard->cellSentence(event.column, event.row);
        if (sentence.isEmpty()) sentence = tr("outside the board");
    }
    if (stepped)
        m_narrator->tellNow(sentence);
    else if (!sentence.isEmpty())
        m_narrator->tell(sentence, opened,
            int(std::clamp<int64_t>(int64_t(board.Mines) - board.CountFlags(), std::numeric_limits<int>::min(),
                std::numeric_limits<int>::max())),
            flagged);
    // The game's end follows what ended it; at the replay's end it waits for the keys to move on.
    if (!m_replayEnd.isEmpty() && !m_replay->AtEnd()) m_narrator->tellNow(std::exchange(m_replayEnd, {}));
}

void frmMain::replayMoved(int64_t position)
{
    const std::optional<int64_t> start = m_replay->ClockStart();
    if (!start) return;
    const int64_t seconds = std::clamp<int64_t>((position - *start) / 1000, 0, std::numeric_limits<int32_t>::max());
    if (seconds == m_seconds) return;
    m_seconds = int32_t(seconds);
    m_numTime->SetText(modGlobal::PadNumber(3, m_seconds));
}

void frmMain::replayEnded()
{
    // A game won or lost stopped its clock at its last input; one left unfinished ran on until it
    // was left, after its last input.
    const std::optional<int64_t> start = m_replay->ClockStart();
    if (m_replayLeftAfterMs && start) replayMoved(std::max(m_replay->Position(), *start + *m_replayLeftAfterMs));
    // The keys move on to Leave first, so that the end is heard after Leave is named.
    m_replayBar->ended();
    m_narrator->tellNow(m_replayEnd.isEmpty() ? ReplayBar::endedSentence() : std::exchange(m_replayEnd, {}));
}

void frmMain::picBoard_PressForgotten()
{
    clsBoard& board = m_world.Board;
    m_chordArmed = 0;
    if (board.SelectedCellX != -1 || board.SelectedCellY != -1) {
        board.SelectedCellX = -1;
        board.SelectedCellY = -1;
        board.DrawAll(m_surface);
    }
    if (m_world.Game.Started != 0) ChangePicture(Face::Smile);
}
