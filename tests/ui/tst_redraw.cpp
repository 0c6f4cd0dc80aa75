// SPDX-License-Identifier: GPL-3.0-or-later
// DrawAll draws again only what changed, and the board widget repaints only that: random play
// must leave the surface exactly as a full drawing from scratch, and the window exactly as a
// full repaint.
#include "platform/SurfaceOwner.h"
#include "tests/support/WindowFixture.h"
#include "ui/BoardWidget.h"
#include "ui/Number.h"

#include <QBackingStore>
#include <QPaintEvent>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

namespace {

// Where two pictures of one size differ, for the message of a failure.
QString difference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return QStringLiteral("sizes %1x%2 and %3x%4").arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
    if (qEnvironmentVariableIsSet("BH_REDRAW_KEEP")) {
        a.save(QStringLiteral("/tmp/redraw-a.png"));
        b.save(QStringLiteral("/tmp/redraw-b.png"));
    }
    return QStringLiteral("pixels differ in %1,%2 %3x%4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
}

// Lends the window's pictures to a surface of the test's own, and hears nothing.
class PictureLender : public ISurfaceOwner {
public:
    explicit PictureLender(const ISurfaceOwner* owner)
        : m_owner(owner)
    {
    }
    const QImage* Picture(QStringView name) const override { return m_owner->Picture(name); }
    void SurfaceResized() override { }
    void SurfaceChanged() override { }

private:
    const ISurfaceOwner* m_owner;
};

// The surface as a full DrawAll leaves it: cleared, then every cell in order.
QImage drawnFromScratch(const clsBoard& board, PictureSurface& shown)
{
    PictureLender lender(shown.Owner());
    PictureSurface fresh(&lender, shown.DevicePixelRatio());
    fresh.SetBackColor(shown.BackColor());
    fresh.SetFontSize(shown.FontSize());
    fresh.SetWidth(shown.Width());
    fresh.SetHeight(shown.Height());
    fresh.Clear();
    for (int32_t x = 0; x <= board.Width; ++x)
        for (int32_t y = 0; y <= board.Height; ++y)
            board.DrawCell(fresh, x, y,
                (x == board.SelectedCellX && y == board.SelectedCellY) ? OverrideDraw::Pressed : OverrideDraw::Normal);
    return fresh.Image().copy();
}

// Lets the queued repaint of the changed areas run and reach the window's backing store.
void settle()
{
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

// What the window's backing store holds where a widget is, in device pixels: what the window
// last sent to the screen there.
QImage onWindow(frmMain& form, const QWidget* widget)
{
    const auto* store = dynamic_cast<const QImage*>(form.backingStore()->paintDevice());
    if (!store) return {};
    const qreal dpr = store->devicePixelRatio();
    const QRect area(widget->mapTo(&form, QPoint(0, 0)), widget->size());
    QImage image = store->copy(
        qRound(area.x() * dpr), qRound(area.y() * dpr), qRound(area.width() * dpr), qRound(area.height() * dpr));
    image.setDevicePixelRatio(1);
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage boardOnWindow(frmMain& form) { return onWindow(form, form.picBoard()); }

// The strip above the board (counters and face) as the plain way of painting leaves it: the
// whole window repainted, the face button drawn through the style over what the window
// painted beneath it.
QImage stripPaintedThePlainWay(frmMain& form)
{
    FaceButton* face = form.cmdGame();
    face->SetKeepsLooks(false);
    form.repaint();
    QImage image = onWindow(form, face->parentWidget());
    face->SetKeepsLooks(true);
    return image;
}

QImage boardRepaintedInFull(frmMain& form)
{
    QImage image = form.picBoard()->grab().toImage();
    image.setDevicePixelRatio(1);
    return image.convertToFormat(QImage::Format_RGB32);
}

// Counts the paint events of a widget and keeps the last one's region.
class PaintSpy : public QObject {
public:
    explicit PaintSpy(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;
    QRegion region;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++count;
            region = static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

// One random game: a board of random size and cell size, played by random steps.
class RandomPlay {
public:
    RandomPlay(Window& win, quint32 seed)
        : m_win(win)
        , m_random(seed)
    {
    }

    // Plays one random step and names it.
    QString step()
    {
        clsBoard& board = m_win.w.board;
        if (m_win.w.game.Started == 0 && pick(3) != 0) {
            m_win.form.cmdGame()->click();
            return QStringLiteral("new game after the end");
        }
        switch (pick(15)) {
            case 0:
            case 1: {
                const QPoint c = cell();
                m_win.press(1, c.x(), c.y());
                for (int moves = pick(6); moves > 0; --moves) {
                    const QPoint to = near(c);
                    m_win.move(1, to.x(), to.y());
                }
                const QPoint end = near(c);
                m_win.release(1, end.x(), end.y());
                return QStringLiteral("left press, drag and release");
            }
            case 2:
            case 3: {
                const QPoint c = cell();
                m_win.click(2, c.x(), c.y());
                return QStringLiteral("flag at %1,%2").arg(c.x()).arg(c.y());
            }
            case 4: {
                const QPoint c = cell();
                m_win.press(1, c.x(), c.y());
                m_win.press(2, c.x(), c.y());
                const QPoint to = near(c);
                m_win.move(pick(2) ? 1 : 2, to.x(), to.y());
                m_win.release(2, to.x(), to.y());
                m_win.release(1, to.x(), to.y());
                return QStringLiteral("chord");
            }
            case 5: {
                // A press that stays held: the pressed cell is drawn sunken.
                const QPoint c = cell();
                m_win.press(pick(2) ? 1 : 4, c.x(), c.y());
                const QPoint to = near(c);
                m_win.move(pick(4), to.x(), to.y());
                return QStringLiteral("press held");
            }
            case 6: {
                const QPoint c = cell();
                m_win.release(pick(3) == 0 ? 4 : 1, c.x(), c.y());
                return QStringLiteral("release");
            }
            case 7: {
                // A covered empty cell if there is one: a flood.
                for (int tries = 0; tries < 50; ++tries) {
                    const QPoint c(pick(board.Width + 1), pick(board.Height + 1));
                    const Cell& at = board.At(c.x(), c.y());
                    if (at.Mine == 0 && at.Value == 0 && at.Selected == 0 && at.Flag == 0) {
                        m_win.click(1, c.x(), c.y());
                        return QStringLiteral("flood from %1,%2").arg(c.x()).arg(c.y());
                    }
                }
                return QStringLiteral("no flood found");
            }
            case 8: {
                for (int32_t x = 0; x <= board.Width; ++x)
                    for (int32_t y = 0; y <= board.Height; ++y)
                        if (board.At(x, y).Mine != 0 && board.At(x, y).Flag == 0) {
                            m_win.click(1, x, y);
                            return QStringLiteral("loss at %1,%2").arg(x).arg(y);
                        }
                return QStringLiteral("no mine to lose on");
            }
            case 9: {
                // Everything safe but one cell uncovered, then that cell clicked: a win.
                QPoint last(-1, -1);
                for (int32_t x = 0; x <= board.Width; ++x)
                    for (int32_t y = 0; y <= board.Height; ++y) {
                        Cell& at = board.At(x, y);
                        if (at.Mine != 0 || at.Selected != 0) continue;
                        at.Flag = kClear;
                        if (last.x() >= 0) board.At(last.x(), last.y()).Selected = kSet;
                        last = QPoint(x, y);
                    }
                if (last.x() < 0) return QStringLiteral("nothing left to win");
                m_win.click(1, last.x(), last.y());
                return QStringLiteral("win");
            }
            case 10: {
                clsSettings& settings = m_win.w.settings;
                const int32_t colour = int32_t(m_random.bounded(0x1000000u));
                switch (pick(4)) {
                    case 0: settings.SetLightCell(colour); break;
                    case 1: settings.SetDarkCell(colour); break;
                    case 2: settings.SetWrongCell(colour); break;
                    default:
                        settings.SetBackground(pick(2) ? colour : int32_t(0x8000000F));
                        settings.RefreshValues();
                        break;
                }
                board.DrawAll(m_win.form.picBoardSurface());
                return QStringLiteral("colour in the store");
            }
            case 11: {
                const int size = pick(3);
                m_win.form.mnuSize(size)->trigger();
                return QStringLiteral("cell size %1").arg(size);
            }
            case 12: {
                // What the board widget does when the window moves to a screen of another density.
                PictureSurface& surface = m_win.form.picBoardSurface();
                const qreal densities[] = { 1.0, 1.5, 2.0, 3.0 };
                surface.SetDevicePixelRatio(densities[pick(4)]);
                board.DrawAll(surface);
                return QStringLiteral("pixel density %1").arg(surface.DevicePixelRatio());
            }
            case 13: {
                // A board of another size and then a new game on it.
                m_win.w.settings.SetCustomWidth(int32_t(m_random.bounded(4, 20)));
                m_win.w.settings.SetCustomHeight(int32_t(m_random.bounded(4, 16)));
                m_win.w.settings.SetCustomMines(int32_t(m_random.bounded(3, 30)));
                m_win.w.settings.SetGameType(3);
                m_win.form.cmdGame()->click();
                return QStringLiteral("new game");
            }
            default: {
                // The game as it stands saved and opened again.
                const QString path = m_win.w.path(QStringLiteral("random"));
                m_win.w.dialogs.fileToChoose = path;
                m_win.form.mnuSave_Click();
                m_win.w.dialogs.fileToChoose = path + QStringLiteral(".bhg");
                m_win.form.mnuOpen_Click();
                return QStringLiteral("opened file");
            }
        }
    }

private:
    int pick(int n) { return int(m_random.bounded(n)); }
    // A cell of the board, now and then one just off it.
    QPoint cell()
    {
        const clsBoard& board = m_win.w.board;
        return QPoint(int(m_random.bounded(-1, board.Width + 2)), int(m_random.bounded(-1, board.Height + 2)));
    }
    QPoint near(QPoint c) { return c + QPoint(pick(3) - 1, pick(3) - 1); }

    Window& m_win;
    QRandomGenerator m_random;
};

} // namespace

class tst_Redraw : public QObject {
    Q_OBJECT

private slots:
    // After every step of random play DrawAll leaves exactly what a full drawing from scratch
    // gives, and the window holds exactly what a full repaint of the board gives.
    void randomPlayDrawsAsAFullRedraw()
    {
        const quint32 seed = qEnvironmentVariableIsSet("BH_REDRAW_SEED")
            ? quint32(qEnvironmentVariableIntValue("BH_REDRAW_SEED"))
            : 20261213u;
        for (int game = 0; game < 6; ++game) {
            Window win;
            win.w.settings.SetCellSize(game % 3);
            win.w.settings.SetGameType(game % 2 == 0 ? 1 : 0);
            win.w.settings.RefreshValues();
            win.w.game.NewGame();
            QVERIFY(QTest::qWaitForWindowExposed(&win.form));
            RandomPlay play(win, seed + quint32(game));
            QStringList steps;
            for (int i = 0; i < 60; ++i) {
                steps << play.step();
                PictureSurface& surface = win.form.picBoardSurface();
                // Some moves leave the surface as it was drawn before they changed the pressed
                // cell, so the board is drawn once more: as any DrawAll, it must come out whole.
                win.w.board.DrawAll(surface);
                const QImage expected = drawnFromScratch(win.w.board, surface);
                // Names the game and every step so far when two pictures differ.
                const auto sameOrFail = [&](const char* what, const QImage& shown, const QImage& wanted) {
                    if (shown == wanted) return true;
                    QTest::qFail(qPrintable(QStringLiteral("game %1: the %2 differs (%3) after: ")
                                                .arg(game)
                                                .arg(QLatin1String(what))
                                                .arg(difference(shown, wanted))
                                     + steps.join(QStringLiteral(", "))),
                        __FILE__, __LINE__);
                    return false;
                };
                if (!sameOrFail("surface", surface.Image(), expected)) return;
                settle();
                const QImage shown = boardOnWindow(win.form);
                if (!sameOrFail("window", shown, boardRepaintedInFull(win.form))) return;
                const QImage strip = onWindow(win.form, win.form.cmdGame()->parentWidget());
                if (!sameOrFail("strip", strip, stripPaintedThePlainWay(win.form))) return;
            }
        }
    }

    // A count that reaches past its cell, drawn and taken away beside neighbours that change.
    void countsReachingPastTheirCell()
    {
        Window win;
        win.board(QStringLiteral("o.o\n...\no.o"));
        clsBoard& board = win.w.board;
        PictureSurface& surface = win.form.picBoardSurface();
        const int32_t values[] = { 1234, 7, 99999, 0 };
        for (const int32_t value : values) {
            board.At(0, 0).Value = value;
            board.At(2, 2).Value = -value;
            for (const QPoint pressed : { QPoint(1, 0), QPoint(0, 0), QPoint(-1, -1), QPoint(1, 1) }) {
                board.SelectedCellX = pressed.x();
                board.SelectedCellY = pressed.y();
                board.At(1, 0).Flag = int16_t(~board.At(1, 0).Flag);
                board.DrawAll(surface);
                QCOMPARE(surface.Image(), drawnFromScratch(board, surface));
            }
        }
    }

    // A flag costs the window only the cell it changed; the face and the counters repaint
    // only when they show something new.
    void aFlagRepaintsOnlyItsCell()
    {
        Window win;
        win.form.mnuSize(2)->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(&win.form));
        // Taking the keyboard focus repaints a widget whole: the board has it before the click.
        win.form.picBoard()->setFocus();
        settle();
        PaintSpy board(win.form.picBoard());
        PaintSpy face(win.form.cmdGame());
        PaintSpy strip(win.form.cmdGame()->parentWidget());
        PaintSpy time(win.form.numTime());
        const int cell = win.w.board.CellWidth;
        const QPoint middle(3 * cell + cell / 2, 2 * cell + cell / 2);
        QTest::mouseClick(win.form.picBoard(), Qt::RightButton, {}, middle);
        QCOMPARE(win.w.board.CellFlag(3, 2), kSet);
        win.form.tmrCount().stop(); // the clock's first tick would repaint its counter
        settle();
        QCOMPARE(board.count, 1);
        QVERIFY(board.region.boundingRect().width() <= cell + 1);
        QVERIFY(board.region.boundingRect().contains(QRect(3 * cell, 2 * cell, cell + 1, cell + 1)));
        QCOMPARE(time.count, 0);
        // Nothing but the window's background lies beneath the face, which paints it itself:
        // its two new faces leave the strip behind it as it was.
        QVERIFY(win.form.cmdGame()->PaintsBeneath());
        QVERIFY(face.count > 0);
        QCOMPARE(strip.count, 0);

        // The smile asked for again while it shows: nothing is repainted.
        face.count = 0;
        win.form.ChangePicture(Face::Smile);
        settle();
        QCOMPARE(face.count, 0);
        win.form.ChangePicture(Face::Scared);
        settle();
        QCOMPARE(face.count, 1);
    }

    // On a board narrow enough to bring a counter under the face button's corners, the button
    // leaves what lies beneath it to the window again, and a new face still shows the counter there.
    void aCounterBeneathTheFaceShowsThroughItsCorners()
    {
        Window win([](TestWorld& w) {
            w.settings.SetCustomWidth(5);
            w.settings.SetCustomHeight(9);
            w.settings.SetCustomMines(10);
            w.settings.SetGameType(3);
        });
        QVERIFY(QTest::qWaitForWindowExposed(&win.form));
        FaceButton* face = win.form.cmdGame();
        QVERIFY(face->geometry().intersects(win.form.numMines()->geometry()));
        QVERIFY(!face->PaintsBeneath());
        win.press(1, 3, 3);
        settle();
        QCOMPARE(onWindow(win.form, face->parentWidget()), stripPaintedThePlainWay(win.form));

        // A wider board again: the counters move away, and the button paints beneath itself.
        win.w.settings.SetGameType(1);
        win.form.cmdGame()->click();
        settle();
        QVERIFY(face->PaintsBeneath());
        win.press(1, 3, 3);
        settle();
        QCOMPARE(onWindow(win.form, face->parentWidget()), stripPaintedThePlainWay(win.form));
    }
};

QTEST_MAIN(tst_Redraw)
#include "tst_redraw.moc"
