// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the pictures as the game gets them: from the resource linked in
// through bh_assets, at the right size, and keeping pure white for the
// see-through parts only.

#include <QImage>
#include <QList>
#include <QPoint>
#include <QSet>
#include <QSize>
#include <QTest>

namespace {

constexpr QRgb keyWhite = 0xFFFFFF;

enum class WhiteRule {
    Background, // white only around the drawing (reachable from the edge) and at `holes`
    None, // no white pixel at all
    Any, // not keyed (has an alpha channel)
};

bool isWhite(const QImage& image, int x, int y)
{
    return (image.pixel(x, y) & 0xFFFFFF) == keyWhite && qAlpha(image.pixel(x, y)) == 255;
}

// White pixels that cannot be reached from the picture's edge through white pixels.
QSet<QPoint> enclosedWhite(const QImage& image)
{
    const int w = image.width();
    const int h = image.height();
    QList<bool> outside(w * h, false);
    QList<QPoint> todo;
    for (int x = 0; x < w; ++x)
        todo << QPoint(x, 0) << QPoint(x, h - 1);
    for (int y = 0; y < h; ++y)
        todo << QPoint(0, y) << QPoint(w - 1, y);
    while (!todo.isEmpty()) {
        const QPoint p = todo.takeLast();
        if (p.x() < 0 || p.y() < 0 || p.x() >= w || p.y() >= h) continue;
        if (outside[p.y() * w + p.x()] || !isWhite(image, p.x(), p.y())) continue;
        outside[p.y() * w + p.x()] = true;
        todo << p + QPoint(1, 0) << p - QPoint(1, 0) << p + QPoint(0, 1) << p - QPoint(0, 1);
    }
    QSet<QPoint> enclosed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (isWhite(image, x, y) && !outside[y * w + x]) enclosed.insert(QPoint(x, y));
    return enclosed;
}

int whiteCount(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += isWhite(image, x, y);
    return n;
}

} // namespace

Q_DECLARE_METATYPE(WhiteRule)

class TestAssets : public QObject {
    Q_OBJECT

private slots:
    void pictures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<WhiteRule>("rule");
        QTest::addColumn<QSet<QPoint>>("holes");

        const QSet<QPoint> highlight = { { 4, 4 }, { 5, 4 }, { 4, 5 }, { 5, 5 } };
        const auto row = [](const char* name, QSize size, WhiteRule rule, QSet<QPoint> holes = {}) {
            QTest::newRow(name) << QString(":/pictures/") + name << size << rule << holes;
        };
        row("mine.png", { 13, 13 }, WhiteRule::Background, highlight);
        row("flag.png", { 8, 10 }, WhiteRule::Background);
        row("nobomb.png", { 13, 13 }, WhiteRule::Background, highlight);
        row("face_smile.png", { 17, 18 }, WhiteRule::Background);
        row("face_scared.png", { 17, 18 }, WhiteRule::Background);
        row("face_dead.png", { 17, 18 }, WhiteRule::Background);
        row("face_won.png", { 17, 18 }, WhiteRule::Background);
        row("digits_red.png", { 143, 23 }, WhiteRule::None);
        row("digits_green.png", { 141, 27 }, WhiteRule::None);
        row("icon48.png", { 48, 48 }, WhiteRule::Any);
        row("icon64.png", { 64, 64 }, WhiteRule::Any);
        row("icon128.png", { 128, 128 }, WhiteRule::Any);
        row("icon256.png", { 256, 256 }, WhiteRule::Any);
    }

    void pictures()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        QFETCH(WhiteRule, rule);
        QFETCH(QSet<QPoint>, holes);

        const QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path + " is missing"));
        QCOMPARE(image.size(), size);

        switch (rule) {
            case WhiteRule::Background:
                QVERIFY(!image.hasAlphaChannel());
                QVERIFY(enclosedWhite(image).subtract(holes).isEmpty());
                break;
            case WhiteRule::None: QCOMPARE(whiteCount(image), 0); break;
            case WhiteRule::Any: break;
        }
    }

    // The highlight must stay see-through: it is the only white inside the mine.
    void mineHighlight()
    {
        const QImage mine(":/pictures/mine.png");
        QCOMPARE(enclosedWhite(mine), (QSet<QPoint> { { 4, 4 }, { 5, 4 }, { 4, 5 }, { 5, 5 } }));
    }
};

QTEST_APPLESS_MAIN(TestAssets)
#include "test_assets.moc"
