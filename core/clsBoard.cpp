// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/clsBoard.h"

#include "core/GameHost.h"
#include "core/SavedGame.h"
#include "core/clsGame.h"
#include "platform/Dialogs.h"
#include "platform/PictureSurface.h"
#include "platform/RandomSource.h"
#include "platform/TextRules.h"
#include "platform/modGlobal.h"
#include "store/clsSettings.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <utility>

clsBoard::clsBoard(clsSettings& settings, IDialogs& dialogs, RandomSource& random)
    : m_settings(settings)
    , m_dialogs(dialogs)
    , m_random(random)
{
    // Width and Height start at 0, which are the highest indices, so the first board has one cell.
    AllocateBoard();
}

int32_t clsBoard::IsCell(int32_t x, int32_t y) const
{
    // The bounds are inclusive because Width and Height are highest indices: with Width 8, columns
    // 0 to 8 are on the board. The -1 is true in a condition.
    return (x >= 0 && x <= Width && y >= 0 && y <= Height) ? -1 : 0;
}

int16_t clsBoard::CellSelected(int32_t x, int32_t y) const { return IsCell(x, y) ? At(x, y).Selected : 0; }
void clsBoard::SetCellSelected(int32_t x, int32_t y, int16_t value)
{
    if (IsCell(x, y)) At(x, y).Selected = value;
}
int16_t clsBoard::CellMine(int32_t x, int32_t y) const { return IsCell(x, y) ? At(x, y).Mine : 0; }
void clsBoard::SetCellMine(int32_t x, int32_t y, int16_t value)
{
    if (IsCell(x, y)) At(x, y).Mine = value;
}
int16_t clsBoard::CellFlag(int32_t x, int32_t y) const { return IsCell(x, y) ? At(x, y).Flag : 0; }
void clsBoard::SetCellFlag(int32_t x, int32_t y, int16_t value)
{
    // Only a real change is counted, so setting a flag to the value it already has leaves
    // Changes() as it was.
    if (!IsCell(x, y) || At(x, y).Flag == value) return;
    At(x, y).Flag = value;
    ++m_flagChanges;
}
int32_t clsBoard::CellValue(int32_t x, int32_t y) const { return IsCell(x, y) ? At(x, y).Value : 0; }

int32_t clsBoard::SurfaceWidth() const
{
    // With CellWidth 16 and Width 8 this gives 16 × 9 + 1 = 145 pixels.
    return TextRules::ClampToInt32(int64_t(CellWidth) * (int64_t(Width) + 1) + 1);
}

int32_t clsBoard::SurfaceHeight() const
{
    return TextRules::ClampToInt32(int64_t(CellHeight) * (int64_t(Height) + 1) + 1);
}

void clsBoard::AllocateBoard()
{
    // A size below zero (only an edited store can give one) makes a board without cells.
    const int64_t columns = std::max<int64_t>(0, int64_t(Width) + 1);
    const int64_t rows = std::max<int64_t>(0, int64_t(Height) + 1);
    // Every cell is reset to a default Cell. The generation moves on, so the drawing treats this
    // as a new board.
    m_cells.assign(size_t(columns * rows), Cell {});
    MinesPending = false;
    ++m_generation;
}

int32_t clsBoard::AddMines()
{
    const int64_t n = int64_t(m_cells.size());
    // At least one cell must stay safe: a 9 × 9 board (n = 81) refuses 81 mines.
    if (Mines >= n) {
        m_dialogs.MessageBox(QCoreApplication::translate("clsBoard", "Too many mines"),
            QCoreApplication::translate("clsBoard", "Error"), IDialogs::Icon::Error);
        return -1;
    }
    // The coordinates are listed column by column, unlike the row order of m_cells. Each entry is
    // parsed back to x and y, so the order only sets where the shuffle starts.
    QStringList list;
    list.reserve(n);
    for (int32_t x = 0; x <= Width; ++x)
        for (int32_t y = 0; y <= Height; ++y)
            list.append(QString::number(x) + u',' + QString::number(y));

    m_random.reseedFromClock();
    // The loop below is inclusive, so the shuffle runs passes + 1 times.
    const int32_t passes = TextRules::RoundToInt32(m_random.next() * 20);
    for (int32_t pass = 0; pass <= passes; ++pass) {
        // Only swaps are made, so the list stays one entry per cell. k goes to Mines inclusive,
        // and list[Mines] exists because Mines < n.
        for (int32_t k = 0; k <= Mines; ++k) {
            const int32_t j = TextRules::RoundToInt32(m_random.next() * double(n - 1));
            modGlobal::SwapStrings(list[k], list[j]);
        }
    }
    // The first Mines entries are distinct cells, so exactly Mines cells get a mine. Their counts
    // are not made here; RefreshValues does that.
    for (int32_t k = 0; k < Mines; ++k) {
        const auto comma = list[k].indexOf(u',');
        const int32_t x = list[k].left(comma).toInt();
        const int32_t y = list[k].mid(comma + 1).toInt();
        At(x, y).Mine = kSet;
    }
    return 0;
}

void clsBoard::PlaceMines(const std::vector<uint8_t>& layout)
{
    // Only as many cells as both sizes allow are set; cells past the end of the layout keep their
    // mine.
    for (size_t i = 0; i < m_cells.size() && i < layout.size(); ++i)
        m_cells[i].Mine = layout[i] != 0 ? kSet : kClear;
    MinesPending = false;
    RefreshValues();
}

void clsBoard::RefreshValues()
{
    for (int32_t x = 0; x <= Width; ++x) {
        for (int32_t y = 0; y <= Height; ++y) {
            Cell& cell = At(x, y);
            // A mine keeps its Value. For a safe cell the 3 × 3 scan includes the cell itself,
            // which adds nothing, and IsCell limits a corner cell to its 3 neighbours.
            if (cell.Mine != 0) continue;
            int32_t count = 0;
            for (int32_t i = -1; i <= 1; ++i)
                for (int32_t j = -1; j <= 1; ++j)
                    if (IsCell(x + i, y + j) && At(x + i, y + j).Mine != 0) ++count;
            cell.Value = count;
        }
    }
}

int32_t clsBoard::CellsNotSelected() const
{
    int32_t count = 0;
    for (const Cell& cell : m_cells)
        if (cell.Mine == 0 && cell.Selected == 0) ++count;
    return count;
}

int32_t clsBoard::CountFlags() const
{
    int32_t count = 0;
    for (const Cell& cell : m_cells)
        if (cell.Flag == kSet) ++count;
    return count;
}

void clsBoard::ClickCell(int32_t x, int32_t y)
{
    if (!IsCell(x, y)) return;
    Cell& cell = At(x, y);
    // An open or flagged cell is left alone, so clicking it again does not add to m_uncovers.
    if (cell.Selected != 0 || cell.Flag != 0) return;
    cell.Selected = kSet;
    ++m_uncovers;
    // Without a wired game, only the cell's colour changes.
    if (cell.Mine != 0) {
        cell.FillColor = m_settings.WrongCell();
        if (m_game) {
            if (IGameHost* host = m_game->Host()) host->ChangePicture(Face::Dead);
            m_game->EndGame();
        }
        return;
    }
    // FloodFill takes the start cell only while it is covered, so the empty cell is covered again
    // here; the fill then uncovers it with its region.
    if (cell.Value == 0) {
        cell.Selected = kClear;
        FloodFill(x, y);
    }
}

void clsBoard::ClickCells(int32_t x, int32_t y, int16_t w, int16_t h)
{
    // w and h are inclusive: x 3 and w 2 click columns 3, 4 and 5. ClickCell skips cells off the
    // board.
    const int32_t lastX = x + w;
    const int32_t lastY = y + h;
    for (int32_t j = x; j <= lastX; ++j)
        for (int32_t i = y; i <= lastY; ++i)
            ClickCell(j, i);
}

void clsBoard::FloodFill(int32_t x, int32_t y)
{
    // What is uncovered: the region of covered empty cells 4-connected to the start, every
    // 4-neighbour of the region, and every diagonal neighbour of it that has a count. It is
    // found a span at a time (a run of the region within one row, uncovered as it is found),
    // so each cell is looked at about twice and the largest board needs no deep nesting. The
    // row a span was found from has already dealt with its own span and both of that span's ends.
    if (!IsCell(x, y)) return;
    // A cell is open only while empty and covered, so a cell the fill has uncovered is never taken
    // again, and that ends the fill.
    const auto open = [](const Cell& c) { return c.Value == 0 && c.Selected == 0; };
    Cell& first = At(x, y);
    // A start cell with a count, or one already uncovered, is just uncovered.
    if (!open(first)) {
        first.Selected = kSet;
        return;
    }
    struct Span {
        int32_t left, right, y;
        int32_t fromY, fromLeft, fromRight;
    };
    std::vector<Span> spans;
    // Grows a run in the row from column i while its neighbour is open, uncovering each cell. It
    // returns the run's right end so the caller's scan jumps past it.
    const auto take = [&](int32_t i, int32_t row, int32_t fromY, int32_t fromLeft, int32_t fromRight) {
        Cell* line = &At(0, row);
        int32_t left = i, right = i;
        line[i].Selected = kSet;
        while (left > 0 && open(line[left - 1]))
            line[--left].Selected = kSet;
        while (right < Width && open(line[right + 1]))
            line[++right].Selected = kSet;
        spans.push_back({ left, right, row, fromY, fromLeft, fromRight });
        return right;
    };
    // fromY -2 never equals a neighbour row, and fromLeft 1 above fromRight 0 leaves the done
    // range empty.
    take(x, y, -2, 1, 0);
    while (!spans.empty()) {
        const Span s = spans.back();
        spans.pop_back();
        Cell* line = &At(0, s.y);
        // Each row neighbour at a span's ends has a count or is already uncovered, since take
        // would otherwise have joined it to the span.
        if (s.left > 0) line[s.left - 1].Selected = kSet;
        if (s.right < Width) line[s.right + 1].Selected = kSet;
        for (const int32_t row : { s.y - 1, s.y + 1 }) {
            if (row < 0 || row > Height) continue;
            Cell* next = &At(0, row);
            // For a parent span at columns 4 to 7, columns 3 to 8 of the parent's row are skipped.
            // On the other row, 1 above 0 skips nothing.
            const int32_t doneLeft = row == s.fromY ? s.fromLeft - 1 : 1;
            const int32_t doneRight = row == s.fromY ? s.fromRight + 1 : 0;
            const auto done = [&](int32_t i) { return i >= doneLeft && i <= doneRight; };
            // A span's diagonal corners open only when they have a count, so empty corner cells
            // stay covered.
            if (s.left > 0 && !done(s.left - 1) && next[s.left - 1].Value != 0) next[s.left - 1].Selected = kSet;
            if (s.right < Width && !done(s.right + 1) && next[s.right + 1].Value != 0)
                next[s.right + 1].Selected = kSet;
            // Done cells are jumped over (the loop's ++ steps past doneRight). An open cell starts
            // a new span, and any other cell is a count cell or already uncovered and is uncovered
            // here.
            for (int32_t i = s.left; i <= s.right; ++i) {
                if (done(i))
                    i = doneRight;
                else if (open(next[i]))
                    i = take(i, row, s.y, s.left, s.right);
                else
                    next[i].Selected = kSet;
            }
        }
    }
}

void clsBoard::ShowMines(ShowMinesAction action)
{
    // Safe cells are always uncovered. A mine is uncovered only by Uncover and flagged only by
    // Flag.
    for (Cell& cell : m_cells) {
        if (cell.Mine == 0 || action == ShowMinesAction::Uncover)
            cell.Selected = kSet;
        else if (action == ShowMinesAction::Flag)
            cell.Flag = kSet;
    }
}

void clsBoard::DrawAll(PictureSurface& picDest)
{
    // Nothing can change the store between two cells of one DrawAll, so each colour is read once.
    m_drawing.Draw(*this, picDest, m_settings.LightCell(), m_settings.DarkCell());
}

void clsBoard::DrawCell(PictureSurface& picDest, int32_t x, int32_t y, OverrideDraw overrideDraw) const
{
    // The colours are read before the bounds check, so a cell off the board draws nothing.
    const int32_t lightCell = m_settings.LightCell();
    const int32_t darkCell = m_settings.DarkCell();
    if (!IsCell(x, y)) return;
    BoardDrawing::DrawCell(*this, picDest, x, y, CellLook::Of(At(x, y), overrideDraw), lightCell, darkCell);
}

GameOutcome clsBoard::endedOutcome() const
{
    // A mine lies open without its flag only after a loss; every safe cell open is a win.
    for (const Cell& cell : m_cells)
        if (cell.Mine != 0 && cell.Selected != 0 && cell.Flag == 0) return GameOutcome::Lost;
    return !m_cells.empty() && CellsNotSelected() == 0 ? GameOutcome::Won : GameOutcome::None;
}

bool clsBoard::SaveBoard(const QString& sFile, int32_t lTime)
{
    SavedGame game;
    game.Width = Width;
    game.Height = Height;
    game.Mines = Mines;
    game.GameType = m_settings.GameType();
    game.Seconds = lTime;
    // Without a wired game the saved game reads as not running.
    game.Started = m_game ? m_game->Started : kClear;
    game.Cells = m_cells;
    game.NoGuess = m_game && m_game->NoGuessGame;
    game.NoBestTime = m_game && m_game->NoBestTime;
    QString why;
    if (SavedGame::WriteFile(sFile, game, why)) return true;
    m_dialogs.MessageBox(QCoreApplication::translate("clsBoard", "The game could not be saved to \"%1\".").arg(sFile)
            + QStringLiteral("\n\n") + why,
        QCoreApplication::translate("clsBoard", "Error"), IDialogs::Icon::Error);
    return false;
}

bool clsBoard::OpenBoard(const QString& sFile, int32_t& lTime)
{
    SavedGame game;
    QString why;
    if (!SavedGame::ReadFile(sFile, game, why)) {
        m_dialogs.MessageBox(
            QCoreApplication::translate("clsBoard", "The game could not be opened from \"%1\".").arg(sFile)
                + QStringLiteral("\n\n") + why,
            QCoreApplication::translate("clsBoard", "Error"), IDialogs::Icon::Error);
        return false;
    }
    // The game in hand is left here: its record needs its board.
    if (m_game) m_game->Leaving();
    Width = game.Width;
    Height = game.Height;
    Mines = game.Mines;
    lTime = game.Seconds;
    // AllocateBoard's cells are replaced at once by the file's. The call serves for its new
    // generation and its cleared MinesPending.
    AllocateBoard();
    m_cells = std::move(game.Cells);
    m_settings.SetGameType(game.GameType);
    m_settings.RefreshValues();
    // A game begun without guessing and saved before its first uncover holds no mines yet: its
    // first uncover makes them.
    const bool untouched = game.Started != 0
        && std::none_of(m_cells.begin(), m_cells.end(), [](const Cell& c) { return c.Mine != 0 || c.Selected != 0; });
    MinesPending = untouched && game.NoGuess;
    if (m_game) {
        // The game is told it plays without guessing also when mines are pending, so that its
        // first uncover can make the board.
        m_game->Opened(game.Started, game.NoGuess || MinesPending, game.NoBestTime);
        // A running game stays Running; for a game saved after its end, the outcome is read from
        // its cells.
        m_game->SetOutcome(game.Started != 0 ? GameOutcome::Running : endedOutcome());
    }
    return true;
}
