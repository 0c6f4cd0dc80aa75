// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/AsciiBoard.h"
#include "tests/support/TestWorld.h"

#include <QTest>
#include <algorithm>

namespace {

constexpr QRgb back = 0xFFC0C0C0;
constexpr QRgb light = 0xFFFFFFFF;
constexpr QRgb dark = 0xFF7F7F7F;

// True when every pixel of the picture but white lies at (x, y) on the image.
bool pictureAt(const QImage& image, const QImage& picture, int x, int y)
{
    for (int py = 0; py < picture.height(); ++py)
        for (int px = 0; px < picture.width(); ++px) {
            const QRgb p = picture.pixel(px, py) | 0xFF000000;
            if (p != 0xFFFFFFFF && image.pixel(x + px, y + py) != p) return false;
        }
    return true;
}

} // namespace

class TestDrawing : public QObject {
    Q_OBJECT

    // A world whose board is the picture, with cells of the given size and a plain back colour.
    static void setUp(TestWorld& w, const QString& picture, int cell)
    {
        LoadBoard(w.board, picture);
        w.board.CellWidth = w.board.CellHeight = cell;
        w.surface.SetBackColor(0x00C0C0C0);
        w.surface.SetWidth(cell * (w.board.Width + 1) + 1);
        w.surface.SetHeight(cell * (w.board.Height + 1) + 1);
    }

private slots:
    void sizes_data()
    {
        QTest::addColumn<int>("cell");
        QTest::newRow("16") << 16;
        QTest::newRow("24") << 24;
        QTest::newRow("32") << 32;
    }

    void raisedCell_data() { sizes_data(); }
    void raisedCell()
    {
        QFETCH(int, cell);
        TestWorld w;
        setUp(w, QStringLiteral(".."), cell);
        w.board.DrawAll(w.surface);
        const QImage img = w.surface.Image();
        const int l = 0, t = 0, s = cell;
        const struct {
            int x, y;
            QRgb colour;
        } spots[] = {
            { l, t, back }, { l, t + 5, back }, // column L and row T are left to the back colour
            { l + 1, t + 1, light }, { l + 2, t + s - 2, light }, { l + 1, t + s - 1, light },
            { l + s - 1, t + 1, light }, { l + s - 2, t + 2, light }, { l + s, t + 1, dark },
            { l + s - 1, t + 2, dark }, { l + s, t + s, dark }, { l + 1, t + s, dark }, { l + 2, t + s - 1, dark },
            { l + 3, t + s - 1, dark }, { l + s / 2, t + s / 2, back },
            { l + 3, t + 3, back }, // the inside is not drawn
        };
        for (const auto& spot : spots)
            QVERIFY2(img.pixel(spot.x, spot.y) == spot.colour,
                qPrintable(
                    QStringLiteral("(%1, %2) is %3").arg(spot.x).arg(spot.y).arg(img.pixel(spot.x, spot.y), 0, 16)));
    }

    void pressedAndFlatCells_data() { sizes_data(); }
    void pressedAndFlatCells()
    {
        QFETCH(int, cell);
        TestWorld w;
        setUp(w, QStringLiteral(".o*"), cell);
        w.board.At(1, 0).FillColor = 0x0000FF; // a filled, uncovered cell
        w.board.SelectedCellX = 0; // the covered cell (0, 0) is pressed
        w.board.SelectedCellY = 0;
        w.board.DrawAll(w.surface);
        const QImage img = w.surface.Image();
        const QRgb grey = 0xFF7F7F7F;
        // Pressed: the grey box and nothing inside.
        QCOMPARE(img.pixel(0, 0), grey);
        QCOMPARE(img.pixel(cell, cell), grey);
        QCOMPARE(img.pixel(cell / 2, cell), grey);
        QCOMPARE(img.pixel(1, 1), back);
        QCOMPARE(img.pixel(cell / 2, cell / 2), back);
        // Filled: the fill inside the grey box, both corners included.
        QCOMPARE(img.pixel(cell + 1, 1), 0xFFFF0000);
        QCOMPARE(img.pixel(2 * cell - 1, cell - 1), 0xFFFF0000);
        QCOMPARE(img.pixel(2 * cell, cell / 2), grey);
        // The pressed mark leaves a covered mine raised.
        QCOMPARE(img.pixel(2 * cell + 1, 1), light);
    }

    void countsArePrintedInTheirColours_data() { sizes_data(); }
    void countsArePrintedInTheirColours()
    {
        QFETCH(int, cell);
        TestWorld w;
        setUp(w, QStringLiteral("o*o\n***\no*o"), cell);
        w.board.At(0, 0).Value = 1;
        w.board.At(2, 0).Value = 2;
        w.board.At(0, 2).Value = 7;
        w.board.At(2, 2).Value = 0;
        w.surface.SetFontSize((cell / 8 - 2) * 3 + 10);
        w.board.DrawAll(w.surface);
        QImage img = w.surface.Image();
        const auto inkIn = [&](int cx, int cy, QRgb colour) {
            int count = 0;
            for (int y = cy * cell + 1; y < (cy + 1) * cell; ++y)
                for (int x = cx * cell + 1; x < (cx + 1) * cell; ++x)
                    count += img.pixel(x, y) == colour;
            return count;
        };
        QVERIFY(inkIn(0, 0, 0xFF0000FF) > 4); // 1 in blue
        QVERIFY(inkIn(2, 0, 0xFF00FF00) > 4); // 2 in green
        QVERIFY(inkIn(0, 2, 0xFF000000) > 4); // 7 in black
        QCOMPARE(inkIn(2, 2, 0xFF000000), 0); // 0 is not printed ...
        w.board.DrawCell(w.surface, 2, 2, OverrideDraw::CountZero);
        img = w.surface.Image();
        QVERIFY(inkIn(2, 2, 0xFF000000) > 4); // ... unless asked for
    }

    void picturesLandInTheMiddle_data()
    {
        QTest::addColumn<int>("cell");
        QTest::addColumn<QPoint>("mineAt");
        QTest::addColumn<QPoint>("flagAt");
        QTest::newRow("16") << 16 << QPoint(2, 2) << QPoint(4, 3);
        QTest::newRow("24") << 24 << QPoint(6, 6) << QPoint(8, 7);
        QTest::newRow("32") << 32 << QPoint(10, 10) << QPoint(12, 11);
    }
    void picturesLandInTheMiddle()
    {
        QFETCH(int, cell);
        QFETCH(QPoint, mineAt);
        QFETCH(QPoint, flagAt);
        TestWorld w;
        // A flagged mine, a wrong flag on an uncovered safe cell, an uncovered mine, a covered flag.
        setUp(w, QStringLiteral("MF*F"), cell);
        w.board.At(1, 0).Selected = kSet;
        w.board.At(2, 0).Selected = kSet;
        w.board.DrawAll(w.surface);
        const QImage img = w.surface.Image();
        QVERIFY(pictureAt(img, w.host.flag, flagAt.x(), flagAt.y()));
        QVERIFY(pictureAt(img, w.host.noBomb, cell + mineAt.x(), mineAt.y()));
        QCOMPARE(img.pixel(cell + 1, 1), light); // the wrong flag stands on the raised look
        QVERIFY(pictureAt(img, w.host.mine, 2 * cell + mineAt.x(), mineAt.y()));
        QCOMPARE(img.pixel(2 * cell + mineAt.x() + 4, mineAt.y() + 4), back); // the mine's white spot is see-through
        QCOMPARE(img.pixel(2 * cell, 0), 0xFF7F7F7F); // on the flat look
        QVERIFY(pictureAt(img, w.host.flag, 3 * cell + flagAt.x(), flagAt.y()));
    }

    void nothingIsDrawnOffTheBoard()
    {
        TestWorld w;
        setUp(w, QStringLiteral(".."), 16);
        w.surface.Clear();
        const QImage before = w.surface.Image().copy();
        for (const QPoint p : { QPoint(-1, 0), QPoint(0, -1), QPoint(2, 0), QPoint(0, 1) })
            w.board.DrawCell(w.surface, p.x(), p.y(), OverrideDraw::Normal);
        QCOMPARE(w.surface.Image(), before);
    }

    void sharpAtDoubleDensity()
    {
        // On a screen of two device pixels per pixel every picture pixel becomes a 2 × 2 block
        // of the same colour: enlarged, never smoothed.
        TestWorld w;
        w.surface.SetDevicePixelRatio(2.0);
        setUp(w, QStringLiteral("o*"), 16);
        w.board.At(1, 0).Selected = kSet;
        w.board.DrawAll(w.surface);
        const QImage& img = w.surface.Image();
        QCOMPARE(img.size(), QSize(66, 34));
        const QImage& mine = w.host.mine;
        for (int py = 0; py < mine.height(); ++py)
            for (int px = 0; px < mine.width(); ++px) {
                const QRgb p = mine.pixel(px, py) | 0xFF000000;
                const QRgb expected = p == 0xFFFFFFFF ? back : p;
                const int x = 2 * (16 + 2 + px), y = 2 * (2 + py);
                for (const QPoint d : { QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1) })
                    QCOMPARE(img.pixel(x + d.x(), y + d.y()), expected);
            }
        QCOMPARE(img.pixel(0, 0), 0xFF7F7F7F); // the grey outline two device pixels wide
        QCOMPARE(img.pixel(1, 1), 0xFF7F7F7F);
        QCOMPARE(img.pixel(2, 2), back);
    }

    void coloursAreReadAtEveryRedraw()
    {
        TestWorld w;
        setUp(w, QStringLiteral("."), 16);
        w.settings.SetLightCell(0x0000FF);
        w.board.DrawAll(w.surface);
        QCOMPARE(w.surface.Image().pixel(1, 1), 0xFFFF0000);
    }

    // The drawing reports the cells whose look it changed, once each until asked: that list is
    // what a screen reader is told of.
    void drawingReportsTheCellsItChanged()
    {
        TestWorld w;
        setUp(w, "*..\n...", 16);
        w.board.DrawAll(w.surface);
        QVERIFY(w.board.TakeDrawnChanges().board); // a new board: every cell may have changed
        w.board.DrawAll(w.surface);
        const BoardDrawing::Changes none = w.board.TakeDrawnChanges();
        QVERIFY(!none.board && none.cells.empty());

        w.board.SetCellFlag(1, 0, kSet);
        w.board.DrawAll(w.surface);
        w.board.At(2, 1).Selected = kSet;
        w.board.DrawAll(w.surface);
        w.board.DrawAll(w.surface);
        BoardDrawing::Changes some = w.board.TakeDrawnChanges();
        std::sort(some.cells.begin(), some.cells.end());
        QVERIFY(!some.board);
        QCOMPARE(some.cells, std::vector<int32_t>({ 1, 5 })); // (1, 0) and (2, 1), row by row

        // Past a quarter of the board the drawing starts afresh, and still reports each cell.
        w.board.ShowMines(ShowMinesAction::Uncover);
        w.board.DrawAll(w.surface);
        BoardDrawing::Changes most = w.board.TakeDrawnChanges();
        std::sort(most.cells.begin(), most.cells.end());
        QCOMPARE(most.cells, std::vector<int32_t>({ 0, 1, 2, 3, 4 })); // the flag on (1, 0) turns wrong

        // A copy of the board keeps no memory of the drawing: its first picture is whole.
        clsBoard copy = w.board;
        copy.DrawAll(w.surface);
        QVERIFY(copy.TakeDrawnChanges().board);
    }
};

QTEST_MAIN(TestDrawing)
#include "tst_drawing.moc"
