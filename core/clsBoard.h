// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/BoardDrawing.h"
#include "core/Cell.h"
#include "core/CellLook.h"
#include "core/GameOutcome.h"

#include <QRect>
#include <QString>
#include <QtGlobal>
#include <array>
#include <cstdint>
#include <vector>

// What ShowMines does with the mines when a game ends; safe cells are always uncovered, and
// a mine under any other value stays as it is.
enum class ShowMinesAction : int32_t {
    Uncover = 0, // the game is lost: every mine is uncovered
    Flag = 1, // the game is won: every mine gets a flag and stays covered
};

class QImage;
class clsGame;
class clsSettings;
class IDialogs;
class PictureSurface;
class RandomSource;

// The board: its size, its mines, its cells and the rules that uncover them.
// Width and Height are the highest column and row indices.
class clsBoard {
public:
    clsBoard(clsSettings& settings, IDialogs& dialogs, RandomSource& random);

    // The game whose end a lost click reports; set once when the program is wired.
    void SetGame(clsGame* game) { m_game = game; }

    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Mines = 0;
    int32_t CellWidth = 16;
    int32_t CellHeight = 16;
    int32_t SelectedCellX = -1;
    int32_t SelectedCellY = -1;
    // No mines are placed yet: the first uncover makes the board (no guessing).
    bool MinesPending = false;

    // Guarded access: a cell off the board reads 0 and ignores writes.
    int16_t CellSelected(int32_t x, int32_t y) const;
    void SetCellSelected(int32_t x, int32_t y, int16_t value);
    int16_t CellMine(int32_t x, int32_t y) const;
    void SetCellMine(int32_t x, int32_t y, int16_t value);
    int16_t CellFlag(int32_t x, int32_t y) const;
    void SetCellFlag(int32_t x, int32_t y, int16_t value);
    int32_t CellValue(int32_t x, int32_t y) const;

    void AllocateBoard();
    // Places Mines mines at random; -1 when refused (too many mines), 0 when placed.
    int32_t AddMines();
    void RefreshValues();
    // Places the mines of a made board, one byte per cell row by row (1 for a mine), and counts them.
    void PlaceMines(const std::vector<uint8_t>& layout);
    RandomSource& Random() { return m_random; }
    int32_t CellsNotSelected() const;
    int32_t CountFlags() const;

    // Draws the board as a full redraw would leave it, but draws again only the cells whose
    // look changed since the last DrawAll on this surface, and whatever they overlap.
    void DrawAll(PictureSurface& picDest);
    void DrawCell(PictureSurface& picDest, int32_t x, int32_t y, OverrideDraw overrideDraw) const;

    void ClickCell(int32_t x, int32_t y);
    // Clicks every cell from (x, y) to (x + w, y + h): w and h are inclusive, so 2, 2 covers 3 × 3.
    void ClickCells(int32_t x, int32_t y, int16_t w, int16_t h);
    void ShowMines(ShowMinesAction action);
    void FloodFill(int32_t x, int32_t y);

    // Writes the board, the stored game type, lTime, the running flag and the game's mode and
    // hint flag; false after telling the player why not.
    bool SaveBoard(const QString& sFile, int32_t lTime);
    // Replaces the board from the file and sets the game type, the running flag and the
    // game's mode and hint flag.
    // A file that is not a saved game changes nothing: false after telling the player why.
    bool OpenBoard(const QString& sFile, int32_t& lTime);

    // The board surface's size for the board's cells: CellWidth by CellHeight pixels each and
    // one line more. Worked out in 64 bits, so that no stored size can wrap it.
    int32_t SurfaceWidth() const;
    int32_t SurfaceHeight() const;

    // -1 on the board, 0 off it.
    int32_t IsCell(int32_t x, int32_t y) const;
    // What the cell shows, as the drawing draws it without a press; a cell off the board reads covered.
    CellLook LookAt(int32_t x, int32_t y) const
    {
        return IsCell(x, y) ? CellLook::Of(At(x, y), OverrideDraw::Normal) : CellLook {};
    }

    // The cells whose look the drawing changed since the last ask (see BoardDrawing::Changes):
    // what a screen reader is told of.
    BoardDrawing::Changes TakeDrawnChanges() { return m_drawing.TakeChanges(); }
    // Counts the boards made (new games, opened files), each of which is drawn whole.
    uint64_t Generation() const { return m_generation; }
    // Count the clicks on cells that uncovered something, and the flags set or taken away, since
    // the program began: a click that moves either changed the board.
    uint64_t Uncovers() const { return m_uncovers; }
    uint64_t Changes() const { return m_uncovers + m_flagChanges; }

    // Whole-board access for the saved game and for tests.
    const std::vector<Cell>& Cells() const { return m_cells; }
    Cell& At(int32_t x, int32_t y) { return m_cells[index(x, y)]; }
    const Cell& At(int32_t x, int32_t y) const { return m_cells[index(x, y)]; }

private:
    // Every caller has checked the cell is on the board; IsCell is the guarded way in.
    size_t index(int32_t x, int32_t y) const
    {
        const size_t i = size_t(y) * size_t(Width + 1) + size_t(x);
        Q_ASSERT(IsCell(x, y) && i < m_cells.size());
        return i;
    }
    // How a game saved after its end had ended, read from its cells.
    GameOutcome endedOutcome() const;

    clsSettings& m_settings;
    IDialogs& m_dialogs;
    RandomSource& m_random;
    clsGame* m_game = nullptr;
    std::vector<Cell> m_cells;
    uint64_t m_generation = 0; // see Generation()
    uint64_t m_uncovers = 0; // see Uncovers()
    uint64_t m_flagChanges = 0;
    BoardDrawing m_drawing;
};
