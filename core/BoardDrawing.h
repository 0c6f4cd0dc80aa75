// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CellLook.h"

#include <QRect>
#include <QStringView>
#include <array>
#include <cstdint>
#include <vector>

class QImage;
class PictureSurface;
class clsBoard;

// The drawing of a board: every cell raised, flat or pressed, with its flag, mine or count.
// It remembers what it last drew on a surface, so that the next drawing redraws only the
// cells whose look changed, and it reports those cells. A copy remembers nothing: it draws
// its first picture whole.
class BoardDrawing {
public:
    BoardDrawing() = default;
    BoardDrawing(const BoardDrawing&) { }
    BoardDrawing& operator=(const BoardDrawing&)
    {
        forget();
        return *this;
    }

    // Draws the board as a full redraw would leave it, drawing again only what changed since
    // the last Draw on this surface and whatever that overlaps.
    void Draw(const clsBoard& board, PictureSurface& picDest, int32_t lightCell, int32_t darkCell);
    // One cell of the board in that look.
    static void DrawCell(const clsBoard& board, PictureSurface& picDest, int32_t x, int32_t y, const CellLook& look,
        int32_t lightCell, int32_t darkCell);

    // The cells (row by row index) whose look the drawings changed since the last take, or
    // `board` when a board of another make was drawn: then every cell may have changed.
    struct Changes {
        bool board = false;
        std::vector<int32_t> cells;
    };
    Changes TakeChanges();

private:
    // What the last Draw drew on a surface, so that the next one can tell what changed.
    struct DrawnBoard {
        uint64_t stamp = 0; // the surface's stamp right after that Draw; 0 for none
        std::array<int64_t, 11> context {}; // see drawingContext
        std::vector<CellLook> looks; // by index()
        std::vector<QRect> reaches; // the pixels each cell's look may touch
        int32_t overhang = 0; // how far any reach sticks out of its cell
        int32_t columns = 0; // the board the looks are of
        uint64_t generation = 0;
    };
    struct ChangedCells {
        bool board = false;
        std::vector<int32_t> cells;
        std::vector<bool> marked; // by index(): already in cells
    };

    CellLook lookAt(int32_t x, int32_t y) const;
    size_t index(int32_t x, int32_t y) const;
    QRect reachOf(PictureSurface& picDest, int32_t x, int32_t y, const CellLook& look) const;
    void drawEverything(PictureSurface& picDest, int32_t lightCell, int32_t darkCell);
    void drawChanges(PictureSurface& picDest, int32_t lightCell, int32_t darkCell);
    void noteReach(int32_t x, int32_t y, const QRect& reach);
    void noteChange(size_t cell);
    void forget();
    std::array<int64_t, 11> drawingContext(const PictureSurface& picDest, int32_t lightCell, int32_t darkCell) const;
    static const QImage* picture(const PictureSurface& picDest, QStringView name);
    static QRect pictureBox(const QImage& picture, int32_t left, int32_t top, int32_t cellWidth, int32_t cellHeight);
    static void drawPicture(
        PictureSurface& picDest, QStringView name, int32_t left, int32_t top, int32_t cellWidth, int32_t cellHeight);

    const clsBoard* m_board = nullptr; // the board being drawn, during Draw only
    DrawnBoard m_drawn;
    ChangedCells m_changes;
};
