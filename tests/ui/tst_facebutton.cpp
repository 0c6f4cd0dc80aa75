// SPDX-License-Identifier: GPL-3.0-or-later
// The face button shows a kept picture of each look: it must be the very pixels the style
// draws for a plain button in the same state, through a run of changes like a game's.
#include "ui/FaceButton.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyleFactory>
#include <QTest>

namespace {

QIcon face(QColor colour)
{
    // A face of the button's icon size with a soft edge, so that blending shows.
    QPixmap pixmap(17, 18);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(0.5, 0.5, 16, 17));
    return QIcon(pixmap);
}

template <typename Button> void setUp(Button& button)
{
    button.resize(25, 25);
    button.setIconSize(QSize(17, 18));
}

} // namespace

class TestFaceButton : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("fusion"))); }

    void looksAsThePlainButtonThroughAClickRun()
    {
        const QIcon smile = face(Qt::yellow);
        const QIcon scared = face(Qt::red);
        FaceButton kept;
        QPushButton plain;
        setUp(kept);
        setUp(plain);
        struct Step {
            const char* what;
            const QIcon* icon;
            bool down;
            bool enabled;
        };
        // Two clicks' worth of faces and presses, then the looks of a game's end and a
        // disabled button: a kept picture shown for the wrong state would differ at one of them.
        const Step steps[] = { { "smile", &smile, false, true }, { "scared", &scared, false, true },
            { "smile again", &smile, false, true }, { "scared again", &scared, false, true },
            { "smile pressed", &smile, true, true }, { "smile released", &smile, false, true },
            { "scared disabled", &scared, false, false }, { "smile at last", &smile, false, true } };
        for (const Step& step : steps) {
            for (QPushButton* button : { static_cast<QPushButton*>(&kept), &plain }) {
                button->setIcon(*step.icon);
                button->setDown(step.down);
                button->setEnabled(step.enabled);
            }
            const QImage shown = kept.grab().toImage();
            QCOMPARE(shown.devicePixelRatio(), plain.devicePixelRatioF());
            QVERIFY2(shown == plain.grab().toImage(), step.what);
        }
        // Smile, scared, smile pressed and the disabled scared face: four looks, each drawn once.
        QCOMPARE(kept.KeptLooks(), 4);
    }

    void aNewSizeOrPaletteIsDrawnAfresh()
    {
        FaceButton kept;
        QPushButton plain;
        for (QPushButton* button : { static_cast<QPushButton*>(&kept), &plain }) {
            setUp(*button);
            button->setIcon(face(Qt::yellow));
        }
        QVERIFY(kept.grab().toImage() == plain.grab().toImage());
        QPalette palette = plain.palette();
        palette.setColor(QPalette::Button, Qt::darkCyan);
        for (QPushButton* button : { static_cast<QPushButton*>(&kept), &plain }) {
            button->resize(31, 29);
            button->setPalette(palette);
        }
        QVERIFY(kept.grab().toImage() == plain.grab().toImage());
    }
};

QTEST_MAIN(TestFaceButton)
#include "tst_facebutton.moc"
