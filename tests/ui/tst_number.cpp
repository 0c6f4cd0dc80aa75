// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Number.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

namespace {

// Any letter type other than 0 gets the green strip, which is why type 7 later draws green. Both
// strips go to RGB32 so pixel comparisons with the counter's picture use one format.
QImage strip(int letterType)
{
    return QImage(
        letterType == 0 ? QStringLiteral(":/pictures/digits_red.png") : QStringLiteral(":/pictures/digits_green.png"))
        .convertToFormat(QImage::Format_RGB32);
}

// The picture a counter of that width should show: strip cells laid side by side from
// x = 0, a cell of -1 being an empty black place, everything else black.
QImage expectedPicture(int letterType, int width, const QList<int>& cells)
{
    const QImage source = strip(letterType);
    // Cell i starts at i * cellWidth. At red width 44 the cells start at 0, 13, 26 and 39, so only
    // 5 columns of a fourth letter fit.
    const int cellWidth = letterType == 0 ? 13 : 14;
    QImage image(width, letterType == 0 ? 27 : 29, QImage::Format_RGB32);
    // Black is both the background and what a cell of -1 shows, because skipped cells are never
    // painted over.
    image.fill(Qt::black);
    for (int i = 0; i < cells.size(); ++i) {
        if (cells[i] < 0) continue;
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < cellWidth && i * cellWidth + x < width; ++x)
                image.setPixel(i * cellWidth + x, y, source.pixel(cells[i] * cellWidth + x, y));
    }
    return image;
}

// A counter on a shown host window, as wide as the main window makes it.
struct ShownNumber {
    // The host is declared first, so it is built before the counter and destroyed after it. The
    // counter, a member and a child of the host, is then gone before the host deletes its
    // children.
    QWidget host;
    Number number { &host };
    explicit ShownNumber(int width)
    {
        host.resize(100, 60);
        // The requested height matches the red strip's 27, and the width varies per test.
        number.setGeometry(4, 4, width, 27);
        host.show();
        // Waits until the window is on screen so the counter has been laid out and painted. A
        // failure only warns, and the test still runs.
        if (!QTest::qWaitForWindowExposed(&host)) qWarning("host not exposed");
    }
};

} // namespace

class tst_Number : public QObject {
    Q_OBJECT

private slots:
    void startsRedAndEmpty();
    void paintsLetters_data();
    void paintsLetters();
    void sameTextIsQuiet();
    void letterTypeAlwaysRepaints();
    void switchingStripsChangesHeightAndDigits();
    void keepsItsHeightAndFollowsItsWidth();
    void clickIsReported();
    void sharpOnDoubleDensity();
};

void tst_Number::startsRedAndEmpty()
{
    ShownNumber shown(44);
    QCOMPARE(shown.number.LetterType(), 0);
    QCOMPARE(shown.number.Text(), QString());
    QCOMPARE(shown.number.ControlHeight(), 400);
    QCOMPARE(shown.number.height(), 27);
    // With no text the picture is all black at the full width.
    QCOMPARE(shown.number.Picture().convertToFormat(QImage::Format_RGB32), expectedPicture(0, 44, {}));
}

void tst_Number::paintsLetters_data()
{
    QTest::addColumn<int>("letterType");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("cells");

    QTest::newRow("red 042") << 0 << 44 << "042" << QList<int> { 0, 4, 2 };
    QTest::newRow("green 042") << 1 << 47 << "042" << QList<int> { 0, 4, 2 };
    // The data expects a blank and a minus to draw red cell 10.
    QTest::newRow("red blanks and minus") << 0 << 44 << " -2" << QList<int> { 10, 10, 2 };
    // In green a blank draws nothing, so its place stays black.
    QTest::newRow("green has no empty cell") << 1 << 47 << "7 9" << QList<int> { 7, -1, 9 };
    QTest::newRow("fourth letter cut at the edge") << 0 << 44 << "1000" << QList<int> { 1, 0, 0, 0 };
    // Only the first four letters reach into 44 columns; the rest start past the edge.
    QTest::newRow("letters far past the edge") << 0 << 44 << "98765432109876" << QList<int> { 9, 8, 7, 6 };
    QTest::newRow("empty") << 0 << 44 << "" << QList<int> {};
}

void tst_Number::paintsLetters()
{
    QFETCH(int, letterType);
    QFETCH(int, width);
    QFETCH(QString, text);
    QFETCH(QList<int>, cells);

    ShownNumber shown(width);
    shown.number.SetLetterType(letterType);
    shown.number.SetText(text);
    // At normal density the picture has one pixel per logical pixel.
    QCOMPARE(shown.number.Picture().devicePixelRatio(), 1.0);
    QCOMPARE(shown.number.Picture().convertToFormat(QImage::Format_RGB32), expectedPicture(letterType, width, cells));
}

void tst_Number::sameTextIsQuiet()
{
    ShownNumber shown(44);
    QSignalSpy changes(&shown.number, &Number::Change);
    // The change is told before the new digits are drawn.
    qint64 keyWhenTold = 0;
    // The lambda records the picture's cache key at the moment Change fires, so comparing it with
    // the key before shows whether the repaint came before or after the signal.
    connect(&shown.number, &Number::Change, this, [&] { keyWhenTold = shown.number.Picture().cacheKey(); });

    const qint64 before = shown.number.Picture().cacheKey();
    shown.number.SetText(QStringLiteral("12"));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(keyWhenTold, before);
    const qint64 drawn = shown.number.Picture().cacheKey();
    QVERIFY(drawn != before);

    // Repeating the text neither signals nor builds a new picture, because the cache key is
    // unchanged.
    shown.number.SetText(QStringLiteral("12"));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(shown.number.Picture().cacheKey(), drawn);

    // "012" differs from "12" even though it shows the same value, so it signals and redraws.
    shown.number.SetText(QStringLiteral("012"));
    QCOMPARE(changes.count(), 2);
    QVERIFY(shown.number.Picture().cacheKey() != drawn);
}

void tst_Number::letterTypeAlwaysRepaints()
{
    ShownNumber shown(44);
    shown.number.SetText(QStringLiteral("3"));
    QSignalSpy changes(&shown.number, &Number::Change);
    const qint64 before = shown.number.Picture().cacheKey();
    // Setting the type it already has still builds a new picture, yet Change is not emitted, since
    // the text did not change.
    shown.number.SetLetterType(0);
    QVERIFY(shown.number.Picture().cacheKey() != before);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(shown.number.Picture().convertToFormat(QImage::Format_RGB32), expectedPicture(0, 44, { 3 }));
}

void tst_Number::switchingStripsChangesHeightAndDigits()
{
    ShownNumber shown(47);
    shown.number.SetText(QStringLiteral("58"));

    shown.number.SetLetterType(1);
    QCOMPARE(shown.number.ControlHeight(), 430);
    QCOMPARE(shown.number.height(), 29);
    QCOMPARE(shown.number.Picture().convertToFormat(QImage::Format_RGB32), expectedPicture(1, 47, { 5, 8 }));

    // There is no third strip: the green one stays, with its size.
    shown.number.SetLetterType(7);
    // The getter returns the stored 7 even though drawing falls back to green.
    QCOMPARE(shown.number.LetterType(), 7);
    QCOMPARE(shown.number.ControlHeight(), 430);
    QCOMPARE(shown.number.height(), 29);
    QCOMPARE(shown.number.Picture().convertToFormat(QImage::Format_RGB32), expectedPicture(1, 47, { 5, 8 }));

    shown.number.SetLetterType(0);
    QCOMPARE(shown.number.ControlHeight(), 400);
    QCOMPARE(shown.number.height(), 27);
    QCOMPARE(shown.number.Picture().convertToFormat(QImage::Format_RGB32), expectedPicture(0, 47, { 5, 8 }));
}

void tst_Number::keepsItsHeightAndFollowsItsWidth()
{
    ShownNumber shown(44);
    shown.number.SetText(QStringLiteral("1000"));

    // The counter keeps its height whatever height it is given, whether by resize or by
    // setGeometry.
    shown.number.resize(44, 60);
    QCOMPARE(shown.number.height(), 27);
    shown.number.setGeometry(shown.number.x(), shown.number.y(), 60, 10);
    QCOMPARE(shown.number.height(), 27);
    QCOMPARE(shown.number.width(), 60);
    // A wider counter uncovers the whole fourth letter.
    QCOMPARE(shown.number.Picture().convertToFormat(QImage::Format_RGB32), expectedPicture(0, 60, { 1, 0, 0, 0 }));
}

void tst_Number::clickIsReported()
{
    ShownNumber shown(44);
    QSignalSpy clicks(&shown.number, &Number::Click);
    // The point (5, 5) lies inside the 44 by 27 counter.
    QTest::mouseClick(&shown.number, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(clicks.count(), 1);
}

// The density of the screen is fixed when the program starts, so this runs the same test
// again in a child process on a screen of twice the density.
void tst_Number::sharpOnDoubleDensity()
{
    // Unless this process already runs at scale 2, it starts itself again with that factor, asking
    // for this one test only.
    if (qEnvironmentVariable("QT_SCALE_FACTOR") != QStringLiteral("2")) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
        child.setProcessEnvironment(env);
        // Forwarded channels put the child's test log into the parent's output.
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("sharpOnDoubleDensity") });
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        // QTest exits with the number of failures, so 0 means the child's check passed.
        QCOMPARE(child.exitCode(), 0);
        return;
    }

    ShownNumber shown(44);
    QCOMPARE(shown.number.devicePixelRatioF(), 2.0);
    shown.number.SetText(QStringLiteral("042"));
    const QImage picture = shown.number.Picture().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.devicePixelRatio(), 2.0);
    // The picture holds 44 by 27 logical pixels at twice the density, which gives 88 by 54 device
    // pixels.
    QCOMPARE(picture.size(), QSize(88, 54));
    const QImage logical = expectedPicture(0, 44, { 0, 4, 2 });
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != logical.pixel(x / 2, y / 2))
                QFAIL(qPrintable(QStringLiteral("device pixel %1,%2 is not its logical pixel").arg(x).arg(y)));
}

// QTEST_MAIN builds the application and runs the private slots in order. The moc include is needed
// because the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(tst_Number)
#include "tst_number.moc"
