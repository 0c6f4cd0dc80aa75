// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/GameRecorder.h"

#include "core/GameNumbers.h"
#include "core/clsBoard.h"

#include <QDateTime>
#include <algorithm>
#include <limits>

namespace {

// Saturates instead of wrapping, so a far-off column such as 40000 is kept as 32767. Move compares
// through it too, so stored and fresh coordinates are narrowed alike before the same-cell test.
int16_t clampCell(int32_t value)
{
    return int16_t(
        std::clamp<int32_t>(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

} // namespace

GameRecorder::GameRecorder(clsBoard& board)
    : m_board(board)
{
    m_steady.start();
}

// Reads the injected clock when one is set, else the steady timer. The first call after the clock
// was stopped takes its reading as the start and stamps the wall-clock start time. Later calls
// give milliseconds since then, clamped to 0 and the uint32 range. Example: a start read at 5000
// and a later read of 7250 give 2250.
uint32_t GameRecorder::now()
{
    const int64_t clock = m_clock ? m_clock() : m_steady.elapsed();
    if (!m_clockRuns) {
        m_clockRuns = true;
        m_clockStart = clock;
        m_game.startedAtMs = QDateTime::currentMSecsSinceEpoch();
    }
    return uint32_t(std::clamp<int64_t>(clock - m_clockStart, 0, std::numeric_limits<uint32_t>::max()));
}

void GameRecorder::Begin(int32_t gameType)
{
    // Both flags drop before the suspended check, so a replay taking the board also ends any
    // recording and hides the last ended game.
    m_recording = false;
    m_ended = false;
    if (m_suspended) return;
    m_game = GameRecord {};
    m_game.gameType = gameType;
    m_recording = true;
    m_clockRuns = false;
    m_lastMs = 0;
    // The board's counters are taken as they stand, so changes made before the first input are not
    // credited to any click.
    m_seenChanges = m_board.Changes();
    m_uncoversAtStart = m_board.Uncovers();
    m_firstUncoverMs.reset();
    m_held = 0;
    m_click = Click::None;
    m_clickChanged = false;
    m_clickHeld = false;
    // Starts the clock at the moment the game begins.
    now();
}

void GameRecorder::BeginOpened(int32_t gameType)
{
    Begin(gameType);
    if (!m_recording) return;
    // Stops the clock that Begin just started, so the next now(), on the first input, becomes time
    // zero.
    m_clockRuns = false;
    const std::vector<Cell>& cells = m_board.Cells();
    m_game.startCells.resize(cells.size());
    for (size_t i = 0; i < cells.size(); ++i)
        m_game.startCells[i] = uint8_t(cells[i].Selected != 0 ? 1 : cells[i].Flag != 0 ? 2 : 0);
}

void GameRecorder::settle(uint32_t ms)
{
    const uint64_t changes = m_board.Changes();
    if (changes == m_seenChanges) return;
    m_seenChanges = changes;
    // Each click earns at most one effective click however many changes it makes, because
    // m_clickChanged stays set until click() or ChordKey starts the next click.
    if (m_click != Click::None && !m_clickChanged) {
        m_clickChanged = true;
        ++m_game.numbers.effectiveClicks;
    }
    // Only the first uncover after Begin sets this time, and end() measures the game from it.
    if (!m_firstUncoverMs && m_board.Uncovers() != m_uncoversAtStart) m_firstUncoverMs = ms;
}

void GameRecorder::add(InputKind kind, uint8_t buttons, int32_t column, int32_t row, uint32_t ms)
{
    m_game.inputs.push_back({ kind, buttons, clampCell(column), clampCell(row), ms });
    m_lastMs = ms;
}

void GameRecorder::click(uint8_t button)
{
    GameNumbersRecord& n = m_game.numbers;
    // Another button besides this one is still down, so this press makes a chord.
    if ((m_held & ~button) != 0) {
        // A second button joins one held: the click in hand becomes a chord, if it is not one yet.
        if (m_clickHeld && m_click != Click::Chord) {
            (m_click == Click::Left ? n.leftClicks : n.rightClicks) -= 1;
            ++n.chordClicks;
            m_click = Click::Chord;
            return;
        }
        ++n.chordClicks;
        m_click = Click::Chord;
    } else if (button == 1) {
        ++n.leftClicks;
        m_click = Click::Left;
    } else {
        // The middle button flags on release here, as the right one does.
        ++n.rightClicks;
        m_click = Click::Right;
    }
    m_clickChanged = false;
    m_clickHeld = true;
}

void GameRecorder::Press(uint8_t button, int32_t column, int32_t row)
{
    if (!m_recording) return;
    const uint32_t ms = now();
    // Changes found now came from inputs handled before this press, so they settle at the previous
    // input's time and go to the previous click, before click() replaces it.
    settle(m_lastMs);
    click(button);
    m_held |= button;
    add(InputKind::Press, button, column, row, ms);
}

void GameRecorder::Release(uint8_t button, int32_t column, int32_t row)
{
    if (!m_recording) return;
    const uint32_t ms = now();
    settle(m_lastMs);
    // The click stays in hand after its buttons go up, so a change the release makes is still
    // credited to it. Only once no button is down does the next press start a new click.
    m_held &= uint8_t(~button);
    if (m_held == 0) m_clickHeld = false;
    add(InputKind::Release, button, column, row, ms);
}

void GameRecorder::Move(uint8_t buttons, int32_t column, int32_t row, bool mattered)
{
    if (!m_recording) return;
    const InputEvent* last = m_game.inputs.empty() ? nullptr : &m_game.inputs.back();
    const bool sameCell = last && last->column == clampCell(column) && last->row == clampCell(row);
    // A move is dropped unless it mattered or, with a button held, reached another cell. The cell
    // test is against the last input of any kind.
    if (!mattered && (buttons == 0 || sameCell)) return;
    const uint32_t ms = now();
    // The move is told after it was handled, so a change found now happened at this move's own
    // time.
    settle(ms);
    add(InputKind::Move, buttons, column, row, ms);
}

void GameRecorder::ChordKey(int32_t column, int32_t row)
{
    if (!m_recording) return;
    const uint32_t ms = now();
    settle(m_lastMs);
    // A chord key is a whole click by itself. With m_clickHeld false, a following press starts a
    // new click instead of turning this one into a chord.
    ++m_game.numbers.chordClicks;
    m_click = Click::Chord;
    m_clickChanged = false;
    m_clickHeld = false;
    add(InputKind::ChordKey, 0, column, row, ms);
}

void GameRecorder::HintShown()
{
    if (!m_recording) return;
    m_game.hintUsed = true;
    NotCountedFor(NotCounted::Hint);
}

void GameRecorder::NotCountedFor(NotCounted why)
{
    if (m_recording) m_game.notCounted |= uint8_t(why);
}

void GameRecorder::Finish(RecordOutcome outcome, bool noGuess)
{
    if (m_recording) end(outcome, noGuess);
}

void GameRecorder::Leave(bool noGuess)
{
    // Cleared even when nothing is recorded, so Ended() gives nullptr once the game is left.
    m_ended = false;
    if (!m_recording) return;
    // A game with no input is dropped without touching m_last or the history.
    if (m_game.inputs.empty()) {
        m_recording = false;
        return;
    }
    end(RecordOutcome::Unfinished, noGuess);
}

void GameRecorder::end(RecordOutcome outcome, bool noGuess)
{
    m_recording = false;
    const uint32_t ms = now();
    // This last settle credits the final click with the change that ended the game, and can set
    // the first uncover time at this moment.
    settle(ms);
    GameRecord& g = m_game;
    g.outcome = outcome;
    g.noGuess = noGuess;
    // The board keeps its last column and row indexes, hence the +1.
    g.columns = m_board.Width + 1;
    g.rows = m_board.Height + 1;
    g.mines = m_board.Mines;
    // Time runs from the first uncover, not from the first input, and is 0 when nothing was
    // uncovered. Example: first uncover at 1200 ms and end at 9700 ms give 8500.
    g.timeMs = m_firstUncoverMs ? int64_t(ms) - int64_t(*m_firstUncoverMs) : 0;
    // A board whose mines were never made has no layout.
    if (!m_board.MinesPending) {
        const std::vector<Cell>& cells = m_board.Cells();
        g.layout.resize(cells.size());
        for (size_t i = 0; i < cells.size(); ++i)
            g.layout[i] = cells[i].Mine != 0 ? 1 : 0;
    }
    const GameNumbers::Bbbv bbbv = GameNumbers::Count(m_board);
    g.numbers.bbbv = bbbv.bbbv;
    g.numbers.solvedBbbv = bbbv.solved;
    m_last = std::move(m_game);
    // Only a won or lost game shows through Ended(). An unfinished one is still in Last().
    m_ended = outcome != RecordOutcome::Unfinished;
    m_game = GameRecord {};
    // The history receives the game only after m_last took it, and m_game is already empty for the
    // next Begin.
    if (m_history) m_history->Record(*m_last);
}
