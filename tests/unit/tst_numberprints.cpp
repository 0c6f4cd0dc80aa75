// SPDX-License-Identifier: GPL-3.0-or-later
// The copied prints of numbers against QPainter's own: the same pixels, never a pixel outside the reach.
#include "platform/NumberPrints.h"
#include "platform/PictureSurface.h"

#include <QPainter>
#include <QTest>

namespace {

constexpr QRgb grey = 0xFFC0C0C0;

// The board's font at a cell size, as the main window sets it.
QFont fontFor(int cell)
{
    PictureSurface surface;
    surface.SetFontSize((cell / 8 - 2) * 3 + 10);
    return surface.Font();
}

QImage blank(QSize size, qreal dpr, QRgb back)
{
    QImage image(size * dpr, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.setDotsPerMeterX(NumberPrints::DotsPerMeter);
    image.setDotsPerMeterY(NumberPrints::DotsPerMeter);
    image.fill(back);
    return image;
}

NumberPrints::Pixels pixelsOf(QImage& image) { return { reinterpret_cast<QRgb*>(image.bits()), image.bytesPerLine() }; }

// The number as QPainter prints it, with its baseline starting at `at`.
void paint(QImage& image, const QFont& font, QRgb pen, const QPointF& at, int64_t number)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.setFont(font);
    p.setPen(QColor::fromRgb(pen));
    p.drawText(at, NumberPrints::Text(number));
}

// The first pixel (in device pixels) that differs, or that is not the back colour outside the
// reach (in pixels); nothing when there is none.
std::optional<QPoint> firstFault(const QImage& image, const QImage& expected, QRgb back, const QRect& reach)
{
    const qreal dpr = image.devicePixelRatio();
    const QRect device(reach.topLeft() * dpr, reach.size() * dpr);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != expected.pixel(x, y) || (expected.pixel(x, y) != back && !device.contains(x, y)))
                return QPoint(x, y);
    return std::nullopt;
}

QByteArray where(const std::optional<QPoint>& fault, const QString& what = {})
{
    return fault ? QStringLiteral("%1 at %2, %3").arg(what).arg(fault->x()).arg(fault->y()).toUtf8() : QByteArray();
}

} // namespace

class TestNumberPrints : public QObject {
    Q_OBJECT
private slots:
    void sizes_data()
    {
        QTest::addColumn<int>("cell");
        QTest::newRow("16") << 16;
        QTest::newRow("24") << 24;
        QTest::newRow("32") << 32;
    }

    // Every count, a sign and several digits, at the board's place in a cell and at other
    // fractions of a pixel, in two pens on two back colours; each print made once, then copied
    // again from the kept print at another whole pixel.
    void copyEqualsQPainter_data() { sizes_data(); }
    void copyEqualsQPainter()
    {
        QFETCH(int, cell);
        const QFont font = fontFor(cell);
        NumberPrints prints;
        prints.SetFont(font);
        const QImage device = blank(QSize(1, 1), 1, grey);
        const QFontMetricsF metrics(font, &device);
        // Where the board prints a one-digit count in the cell at (cell, cell).
        const QPointF boardPlace(cell - cell / metrics.horizontalAdvance(QStringLiteral("8")),
            cell + cell / 2.0 - metrics.height() / 2.0 + metrics.ascent());
        const QSize size(int(metrics.horizontalAdvance(NumberPrints::Text(-1234))) + 4 * cell, 4 * cell);

        for (const QPointF& at : { boardPlace, QPointF(cell, cell + 0.5), QPointF(cell + 0.3, cell + 0.71) })
            for (const int64_t number : { 0, 1, 2, 3, 4, 5, 6, 7, 8, -1, -1234 })
                for (const QRgb back : { grey, qRgb(255, 255, 255) })
                    for (const QRgb pen : { qRgb(0, 0, 255), qRgb(127, 0, 0) })
                        for (const QPointF& shift : { QPointF(0, 0), QPointF(cell, cell) }) {
                            const QPointF place = at + shift;
                            QImage copied = blank(size, 1, back);
                            const auto area = prints.Copy(number, place, pen, copied.rect(), pixelsOf(copied));
                            QVERIFY(area);
                            const QRect reach = prints.Reach(number, place);
                            QCOMPARE(*area, reach);
                            QImage painted = blank(size, 1, back);
                            paint(painted, font, pen, place, number);
                            const auto fault = firstFault(copied, painted, back, reach);
                            const QString what = QStringLiteral("%1 at (%2, %3) in %4 on %5")
                                                     .arg(number)
                                                     .arg(place.x())
                                                     .arg(place.y())
                                                     .arg(pen, 0, 16)
                                                     .arg(back, 0, 16);
                            QVERIFY2(!fault, where(fault, what).constData());
                        }
    }

    // A copy is refused wherever QPainter could leave other pixels than the print: something
    // already drawn where the ink can fall, or the ink reaching out of the allowed area.
    void copyRefusedWhereThePlaceIsNotPlain()
    {
        NumberPrints prints;
        prints.SetFont(fontFor(16));
        const QPointF at(20.25, 30.5);
        const QRect reach = prints.Reach(8, at);
        QVERIFY(!reach.isEmpty());
        QImage image = blank(QSize(64, 64), 1, grey);
        const NumberPrints::Pixels pixels = pixelsOf(image);

        image.setPixel(reach.bottomRight(), qRgb(0, 0, 0));
        QImage before = image.copy();
        QVERIFY(!prints.Copy(8, at, qRgb(0, 0, 255), image.rect(), pixels));
        QCOMPARE(image, before);

        image.fill(grey);
        before = image.copy();
        QVERIFY(!prints.Copy(8, at, qRgb(0, 0, 255), reach.adjusted(1, 0, 0, 0), pixels));
        QCOMPARE(image, before);
        QCOMPARE(prints.Copy(8, at, qRgb(0, 0, 255), reach, pixels), reach);
    }

    // The surface prints as QPainter does and notes no more than the reach, at one device pixel
    // per pixel (copied) and at two (printed by QPainter, the reach taken from the prints at one).
    void surfacePrintsAsQPainter_data()
    {
        QTest::addColumn<int>("cell");
        QTest::addColumn<qreal>("dpr");
        for (const int cell : { 16, 24, 32 })
            for (const qreal dpr : { 1.0, 2.0 })
                QTest::addRow("%d at %g", cell, dpr) << cell << dpr;
    }
    void surfacePrintsAsQPainter()
    {
        QFETCH(int, cell);
        QFETCH(qreal, dpr);
        PictureSurface surface(nullptr, dpr);
        surface.SetBackColor(0x00C0C0C0);
        surface.SetFontSize((cell / 8 - 2) * 3 + 10);
        const QRect whole(0, 0, 12 * cell, 3 * cell);
        surface.SetWidth(whole.width());
        surface.SetHeight(whole.height());
        surface.Clear();
        surface.SetForeColor(0x7F0000);
        QImage expected = blank(whole.size(), dpr, grey);
        const QFontMetricsF metrics(surface.Font(), &expected);
        const int64_t numbers[] = { 1, 2, 3, 4, 5, 6, 7, 8, -1, 10 };
        for (int i = 0; i < 10; ++i) {
            // In the middle row, where the board would print it.
            const QString digits = QString::number(numbers[i]);
            const QPointF at(
                (i + 1) * cell - cell / surface.TextWidth(digits), 1.5 * cell - surface.TextHeight(digits) / 2.0);
            surface.TakeChangedRegion();
            surface.PrintNumber(at.x(), at.y(), numbers[i]);
            const QRect reach = surface.PrintReach(at.x(), at.y(), numbers[i]);
            QCOMPARE(surface.TakeChangedRegion(), QRegion(reach & whole));
            QImage alone = blank(whole.size(), dpr, grey);
            paint(alone, surface.Font(), qRgb(0, 0, 127), at + QPointF(0, metrics.ascent()), numbers[i]);
            const auto outside = firstFault(alone, alone, grey, reach);
            QVERIFY2(!outside, where(outside).constData());
            paint(expected, surface.Font(), qRgb(0, 0, 127), at + QPointF(0, metrics.ascent()), numbers[i]);
        }
        const auto fault = firstFault(surface.Image(), expected, grey, whole);
        QVERIFY2(!fault, where(fault).constData());
    }
};

QTEST_MAIN(TestNumberPrints)
#include "tst_numberprints.moc"
