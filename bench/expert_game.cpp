// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own objects and main window, offscreen, playing one Expert game through the
// window's mouse handlers: half the mines flagged, every safe cell but one uncovered, then a
// mine, so the game is lost with the board nearly cleared.
// The peak-memory benchmark reads this process's highest resident set when it ends.
#include "app/ProgramObjects.h"
#include "bench/PeakMemory.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brackenholt"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/icon48.png")));

    ProgramObjects program;
    program.Settings.SetGameType(GameType::Expert);
    Main(program);
    QApplication::processEvents();

    frmMain& form = *program.MainForm;
    clsBoard& board = program.Board;
    const auto click = [&](int16_t button, int32_t x, int32_t y) {
        const double px = (x + 0.5) * board.CellWidth;
        const double py = (y + 0.5) * board.CellHeight;
        form.picBoard_MouseDown(button, px, py);
        form.picBoard_MouseUp(button, px, py);
        QApplication::processEvents();
    };

    // One safe cell is held back so the game is never won (a win would wait for a name): a count
    // with no empty cell around it, which no flood can uncover.
    const auto floodProof = [&](int32_t x, int32_t y) {
        if (board.At(x, y).Mine != 0 || board.At(x, y).Value == 0) return false;
        for (int32_t i = x - 1; i <= x + 1; ++i)
            for (int32_t j = y - 1; j <= y + 1; ++j)
                if (board.IsCell(i, j) && board.At(i, j).Mine == 0 && board.At(i, j).Value == 0) return false;
        return true;
    };
    int32_t heldX = -1, heldY = -1;
    for (int32_t y = 0; y <= board.Height && heldX < 0; ++y)
        for (int32_t x = 0; x <= board.Width && heldX < 0; ++x)
            if (floodProof(x, y)) heldX = x, heldY = y;

    int32_t mines = 0;
    for (int32_t y = 0; y <= board.Height; ++y)
        for (int32_t x = 0; x <= board.Width; ++x)
            if (board.At(x, y).Mine != 0 && mines++ % 2 == 0) click(2, x, y);
    if (heldX >= 0)
        for (int32_t y = 0; y <= board.Height; ++y)
            for (int32_t x = 0; x <= board.Width; ++x)
                if ((x != heldX || y != heldY) && board.At(x, y).Mine == 0 && board.At(x, y).Selected == 0)
                    click(1, x, y);
    for (int32_t y = 0; y <= board.Height && program.Game.Started != 0; ++y)
        for (int32_t x = 0; x <= board.Width && program.Game.Started != 0; ++x)
            if (board.At(x, y).Mine != 0 && board.At(x, y).Flag == 0) click(1, x, y);
    QApplication::processEvents();

    const bool lost = program.Game.Started == 0 && form.CurrentFace() == Face::Dead && board.CellsNotSelected() == 0;
    program.Settings.SetTarget(nullptr);
    printPeakMemory();
    return lost ? 0 : 1;
}
