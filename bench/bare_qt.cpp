// SPDX-License-Identifier: GPL-3.0-or-later
// The bare Qt program the game is measured against: one empty main window, ended at once
// after its first paint, as bench/'s copy of the game is (bh_game_first_paint). It prints
// its peak memory as it ends.
#include "bench/PeakMemory.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <cstdlib>

namespace {

class QuitAfterFirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    printPeakMemory();
                    std::_Exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    QuitAfterFirstPaint quitter;
    window.installEventFilter(&quitter);
    window.show();
    return QApplication::exec();
}
