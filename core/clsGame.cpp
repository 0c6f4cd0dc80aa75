// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/clsGame.h"

#include "core/BoardMaker.h"
#include "core/GameHost.h"
#include "core/clsBoard.h"
#include "platform/Dialogs.h"
#include "platform/PictureSurface.h"
#include "platform/TextRules.h"
#include "platform/modGlobal.h"
#include "store/ReplayFile.h"
#include "store/clsHighscore.h"
#include "store/clsSettings.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

// How long the player may wait at the first uncover for a board that logic alone clears.
constexpr std::chrono::milliseconds kMakingTime { 200 };

} // namespace

clsGame::clsGame(clsBoard& board, clsSettings& settings, HighscoreLists highscores, IDialogs& dialogs)
    : Recorder(board)
    , m_board(board)
    , m_settings(settings)
    , m_highscores(highscores)
    , m_dialogs(dialogs)
{
}

IGameHost* clsGame::Host() const { return DrawBox ? dynamic_cast<IGameHost*>(DrawBox->Owner()) : nullptr; }

int32_t clsGame::ChooseCustom()
{
    if (!m_customDialogs) return 1;
    auto dialog = m_customDialogs();
    dialog->SetTexts(QString::number(m_settings.CustomWidth()), QString::number(m_settings.CustomHeight()),
        QString::number(m_settings.CustomMines()));
    if (dialog->WaitForAnswer() != QStringLiteral("OK")) return 1;
    // Read by the leading-number rule; beyond the 32-bit range a number is bounded to it.
    const auto number = [](const QString& text) { return TextRules::RoundToInt32(TextRules::ReadNumber(text)); };
    m_settings.SetCustomWidth(number(dialog->WidthText()));
    m_settings.SetCustomHeight(number(dialog->HeightText()));
    m_settings.SetCustomMines(number(dialog->MinesText()));
    return 0;
}

void clsGame::Leaving() { Recorder.Leave(NoGuessGame); }

void clsGame::endReplay()
{
    if (!m_replaying) return;
    m_replaying = false;
    m_replayLayout.clear();
    Recorder.SetSuspended(false);
}

bool clsGame::BeginReplay(const GameRecord& game)
{
    const int64_t cells = int64_t(game.columns) * int64_t(game.rows);
    const auto fits
        = [cells](const std::vector<uint8_t>& bytes) { return bytes.empty() || int64_t(bytes.size()) == cells; };
    if (game.columns < 1 || game.rows < 1 || game.columns > ReplayFile::MaxColumns || game.rows > ReplayFile::MaxRows
        || game.mines < 0 || game.mines > cells || !fits(game.layout) || !fits(game.startCells))
        return false;
    Leaving();
    m_replaying = true;
    Recorder.SetSuspended(true);
    m_board.Width = game.columns - 1;
    m_board.Height = game.rows - 1;
    m_board.Mines = game.mines;
    m_board.AllocateBoard();
    for (size_t i = 0; i < game.startCells.size(); ++i) {
        Cell& cell = m_board.At(int32_t(i % size_t(game.columns)), int32_t(i / size_t(game.columns)));
        cell.Selected = game.startCells[i] == 1 ? kSet : kClear;
        cell.Flag = game.startCells[i] == 2 ? kSet : kClear;
    }
    // A game begun without guessing had no mines until its first uncover, unless it was opened
    // with cells already uncovered.
    const bool pending = game.noGuess
        && std::none_of(game.startCells.begin(), game.startCells.end(), [](uint8_t c) { return c == 1; });
    if (pending || game.layout.empty()) {
        m_board.MinesPending = true;
        m_replayLayout = game.layout;
        m_board.RefreshValues();
    } else {
        m_board.PlaceMines(game.layout);
    }
    NoGuessGame = game.noGuess;
    NoBestTime = true;
    if (DrawBox) {
        DrawBox->SetWidth(m_board.SurfaceWidth());
        DrawBox->SetHeight(m_board.SurfaceHeight());
        DrawBox->SetFontSize(m_settings.CellFontSize());
    }
    if (IGameHost* host = Host()) {
        host->ChangePicture(Face::Smile);
        host->SetTimerInterval(0);
        host->SetSeconds(0);
        host->SetTimeText(QStringLiteral("000"));
        host->SetMinesText(modGlobal::PadNumber(3, int64_t(m_board.Mines) - m_board.CountFlags()));
    }
    if (DrawBox) m_board.DrawAll(*DrawBox);
    Started = kSet;
    m_outcome = GameOutcome::Running;
    return true;
}

void clsGame::NewGame()
{
    endReplay();
    Leaving();
    switch (static_cast<GameType>(m_settings.GameType())) {
        case GameType::Beginner:
        case GameType::Intermediate:
        case GameType::Expert: {
            const BoardSize size = FixedBoardSize(static_cast<GameType>(m_settings.GameType()));
            m_board.Width = size.width, m_board.Height = size.height, m_board.Mines = size.mines;
            break;
        }
        case GameType::Custom: {
            // The limit is worked out in 64 bits so that any stored width and height give it as written.
            const int64_t mines = m_settings.CustomMines();
            const int64_t cells = (int64_t(m_settings.CustomHeight()) + 1) * (int64_t(m_settings.CustomWidth()) + 1);
            if (double(mines) > double(cells) * CustomMaxMineShare) {
                const int64_t again
                    = (int64_t(m_settings.CustomHeight()) + 1) * (int64_t(m_settings.CustomWidth()) + 1);
                m_settings.SetCustomMines(TextRules::RoundToInt32(double(again) * CustomMaxMineShare));
            }
            if (m_settings.CustomWidth() > CustomMaxWidth) m_settings.SetCustomWidth(CustomMaxWidth);
            if (m_settings.CustomHeight() > CustomMaxHeight) m_settings.SetCustomHeight(CustomMaxHeight);
            m_board.Width = m_settings.CustomWidth();
            m_board.Height = m_settings.CustomHeight();
            m_board.Mines = m_settings.CustomMines();
            break;
        }
        default: break; // a number that names no game type: the board keeps its size and mine count
    }

    m_board.AllocateBoard();
    IGameHost* host = Host();
    NoGuessGame = m_again ? m_again->noGuess : m_settings.NoGuess() != 0;
    NoBestTime = m_again != nullptr;
    // Without guessing, the mines wait for the first uncover; a count the board cannot hold
    // is refused just as it is otherwise.
    const bool wait = NoGuessGame && int64_t(m_board.Mines) < int64_t(m_board.Cells().size());
    if (m_again)
        m_board.PlaceMines(m_again->layout);
    else if (wait)
        m_board.MinesPending = true;
    else if (m_board.AddMines() != 0) {
        // No game runs on a board without mines: a click there would count a win never played.
        Started = kClear;
        m_outcome = GameOutcome::None;
        if (host) host->SetTimerInterval(0);
        return;
    }
    m_board.RefreshValues();

    if (DrawBox) {
        DrawBox->SetWidth(m_board.SurfaceWidth());
        DrawBox->SetHeight(m_board.SurfaceHeight());
        DrawBox->SetFontSize(m_settings.CellFontSize());
    }
    if (host) {
        host->ChangePicture(Face::Smile);
        host->SetTimerInterval(0);
        host->SetSeconds(0);
        host->SetTimeText(QStringLiteral("000"));
        host->SetMinesText(modGlobal::PadNumber(3, m_board.Mines));
    }
    if (DrawBox) m_board.DrawAll(*DrawBox);

    m_settings.SetGamesUnfinished(clsSettings::Counted(m_settings.GamesUnfinished(), 1));
    m_settings.SetGamesPlayed(clsSettings::Counted(m_settings.GamesPlayed(), 1));
    Started = kSet;
    m_outcome = GameOutcome::Running;
    Recorder.Begin(m_settings.GameType());
}

bool clsGame::PlayBoardAgain(const GameRecord& played)
{
    const int64_t cells = int64_t(played.columns) * int64_t(played.rows);
    if (!IsGameType(played.gameType) || played.columns < 1 || played.rows < 1 || played.mines < 1
        || played.mines >= cells || int64_t(played.layout.size()) != cells
        || std::count_if(played.layout.begin(), played.layout.end(), [](uint8_t cell) { return cell != 0; })
            != played.mines)
        return false;
    // The size NewGame makes of the type: a Custom board as it would make one from the values stored.
    const auto type = static_cast<GameType>(played.gameType);
    if (type == GameType::Custom) {
        if (played.columns > CustomMaxWidth + 1 || played.rows > CustomMaxHeight + 1
            || double(played.mines) > double(cells) * CustomMaxMineShare)
            return false;
        m_settings.SetCustomWidth(played.columns - 1);
        m_settings.SetCustomHeight(played.rows - 1);
        m_settings.SetCustomMines(played.mines);
    } else {
        const BoardSize size = FixedBoardSize(type);
        if (size.width + 1 != played.columns || size.height + 1 != played.rows || size.mines != played.mines)
            return false;
    }
    m_settings.SetGameType(type);
    m_again = &played;
    NewGame();
    m_again = nullptr;
    Recorder.NotCountedFor(NotCounted::PlayedAgain);
    return true;
}

int32_t clsGame::NumberColor(int32_t number)
{
    switch (number) {
        case 1: return 0xFF0000;
        case 2: return 0x00FF00;
        case 3: return 0x0000FF;
        case 4: return 0x7F0000;
        case 5: return 0x00007F;
        case 6: return 0x007F00;
        case 8: return 0x7F7F7F;
        default: return 0x000000;
    }
}

int32_t clsGame::timeOfGame() const
{
    const IGameHost* host = Host();
    return host ? TextRules::RoundToInt32(TextRules::ReadNumber(host->TimeText())) : 0;
}

void clsGame::addTimeToStatistics()
{
    m_settings.SetGamesTimePlayed(clsSettings::Counted(m_settings.GamesTimePlayed(), timeOfGame()));
}

void clsGame::EndGame()
{
    Recorder.Finish(RecordOutcome::Lost, NoGuessGame);
    m_board.ShowMines(ShowMinesAction::Uncover);
    if (DrawBox) m_board.DrawAll(*DrawBox);
    Started = kClear;
    m_outcome = GameOutcome::Lost;
    // Counted beside its history row, before the window hears of the end: a kill from here on
    // leaves the statistics and the history agreeing. A replayed game was counted when it was played.
    if (!m_replaying) {
        m_settings.SetGamesLost(clsSettings::Counted(m_settings.GamesLost(), 1));
        addTimeToStatistics();
        m_settings.SetGamesUnfinished(clsSettings::Counted(m_settings.GamesUnfinished(), -1));
    }
    if (IGameHost* host = Host()) {
        host->SetTimerInterval(0);
        host->GameOver(GameOutcome::Lost);
    }
    if (m_settings.Sound() != 0) m_dialogs.MakeBeep(IDialogs::Beep::Error);
}

void clsGame::Opened(int16_t started, bool noGuess, bool noBestTime)
{
    endReplay();
    Started = started;
    NoGuessGame = noGuess;
    NoBestTime = noBestTime;
    if (started == 0) return;
    Recorder.BeginOpened(m_settings.GameType());
    Recorder.NotCountedFor(NotCounted::OpenedFromFile);
}

clsGame::BoardMaking clsGame::MakeBoardAt(int32_t x, int32_t y)
{
    if (!m_board.MinesPending) return BoardMaking::Made;
    if (m_replaying) {
        // A replay's board is the one its game was played on; a record without one makes none.
        if (m_replayLayout.empty()) return BoardMaking::NoBoardCanOpen;
        m_board.PlaceMines(m_replayLayout);
        return BoardMaking::Made;
    }
    const BoardMaker::Request request { m_board.Width + 1, m_board.Height + 1, m_board.Mines, x, y };
    if (!BoardMaker::opens(request)) return BoardMaking::NoBoardCanOpen;
    BoardMaker maker(m_board.Random());
    const std::optional<BoardMaker::Layout> layout = maker.make(request, kMakingTime);
    if (!layout) return BoardMaking::NoBoardInTime;
    m_board.PlaceMines(*layout);
    return BoardMaking::Made;
}

bool clsGame::GuessingBoardKeepsFirstCell() const
{
    return BoardMaker::keepsFirstCell({ m_board.Width + 1, m_board.Height + 1, m_board.Mines, 0, 0 });
}

bool clsGame::MakeGuessingBoardAt(int32_t x, int32_t y)
{
    if (!m_board.MinesPending) return true;
    if (m_replaying) return MakeBoardAt(x, y) == BoardMaking::Made;
    BoardMaker maker(m_board.Random());
    const std::optional<BoardMaker::Layout> layout
        = maker.makeOpening({ m_board.Width + 1, m_board.Height + 1, m_board.Mines, x, y });
    if (!layout) return false;
    // The first cell still opens; only the rest may need a guess. Such a board belongs in
    // neither kind of list: the free first cell is more than a classic game gives.
    NoGuessGame = false;
    NoBestTime = true;
    m_board.PlaceMines(*layout);
    return true;
}

void clsGame::HasWon()
{
    if (Started == 0) return;
    if (m_board.CellsNotSelected() != 0) return;
    Recorder.Finish(RecordOutcome::Won, NoGuessGame);
    // Counted beside the history's row, before anything is drawn or asked: a program ended at any
    // later moment, the name prompt open, leaves the two agreeing. A replayed game was counted
    // when it was played.
    if (!m_replaying) {
        m_settings.SetGamesWon(clsSettings::Counted(m_settings.GamesWon(), 1));
        addTimeToStatistics();
        m_settings.SetGamesUnfinished(clsSettings::Counted(m_settings.GamesUnfinished(), -1));
    }
    m_board.ShowMines(ShowMinesAction::Flag);
    if (DrawBox) m_board.DrawAll(*DrawBox);
    IGameHost* host = Host();
    if (host) {
        host->ChangePicture(Face::Won);
        host->SetMinesText(QStringLiteral("000"));
    }
    Started = kClear;
    m_outcome = GameOutcome::Won;
    if (host) {
        host->SetTimerInterval(0);
        host->GameOver(GameOutcome::Won);
    }
    if (m_replaying) {
        // A replayed game earned its best time when it was played.
        if (m_settings.Sound() != 0) m_dialogs.MakeBeep(IDialogs::Beep::Information);
        return;
    }

    // An empty place in a best-time list has 0 points, so a game won within its first second scores 1.
    const auto points = [this] {
        const int32_t time = timeOfGame();
        return time == 0 ? 1 : time;
    };
    const int32_t gameType = m_settings.GameType();
    // A game without guessing has lists of its own; a hint forfeits the best time.
    const HighscoreLists& lists = NoGuessGame ? m_noGuessHighscores : m_highscores;
    if (NoGuessGame && HasBestTimes(gameType) && lists[size_t(gameType)])
        lists[size_t(gameType)]->OpenNoGuessList(gameType);
    if (!NoBestTime && HasBestTimes(gameType) && lists[size_t(gameType)]) {
        clsHighscore& list = *lists[size_t(gameType)];
        const QString unreadable = list.UnreadableReason();
        if (!unreadable.isEmpty()) {
            // Told before any name is asked for: the list on disk is left as it is.
            if (list.IsHighscore(points()) >= 0)
                m_dialogs.MessageBox(
                    QCoreApplication::translate("clsGame",
                        "Congratulations! %1 seconds would be a best time, but it cannot be kept: the "
                        "best-time list cannot be read.\n\n%2\n\nThe list's files are left as they are.")
                        .arg(points())
                        .arg(unreadable),
                    QCoreApplication::translate("clsGame", "Best times"), IDialogs::Icon::Error);
        } else if (list.EnterTime(points()) >= 0) {
            // The time took its place on disk, nameless, before the player is congratulated: no other
            // copy can take the place in between, and a program killed while the prompt is open keeps it.
            const QString name
                = m_dialogs.InputBox(QCoreApplication::translate("clsGame",
                                         "Congratulations! You've got a highscore! \r\nPlease state your name."),
                    QStringLiteral("pBrackenholt"));
            list.NameEntry(name);
        }
    }
    if (m_settings.Sound() != 0) m_dialogs.MakeBeep(IDialogs::Beep::Information);
}
