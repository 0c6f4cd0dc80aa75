// The program's own objects and main window, offscreen, playing one Expert game through the
// window's mouse handlers: some mines flagged, every safe cell but one uncovered, then a mine.
// The peak-memory benchmark reads this process's highest resident set when it ends.
#include "frmMain.h"
#include "modGlobal.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brackenholt"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/icon48.png")));

    ProgramObjects program;
    program.Settings.SetGameType(2);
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

    int32_t mines = 0;
    for (int32_t y = 0; y <= board.Height; ++y)
        for (int32_t x = 0; x <= board.Width; ++x)
            if (board.At(x, y).Mine != 0 && mines++ % 2 == 0) click(2, x, y);
    for (int32_t y = 0; y <= board.Height; ++y)
        for (int32_t x = 0; x <= board.Width; ++x)
            if (board.CellsNotSelected() > 1 && board.At(x, y).Mine == 0 && board.At(x, y).Selected == 0) click(1, x, y);
    for (int32_t y = 0; y <= board.Height && program.Game.Started != 0; ++y)
        for (int32_t x = 0; x <= board.Width && program.Game.Started != 0; ++x)
            if (board.At(x, y).Mine != 0 && board.At(x, y).Flag == 0) click(1, x, y);
    QApplication::processEvents();

    const bool lost = program.Game.Started == 0 && form.CurrentFace() == 2 && board.CellsNotSelected() == 0;
    program.Settings.SetTarget(nullptr);
    return lost ? 0 : 1;
}
