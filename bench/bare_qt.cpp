// SPDX-License-Identifier: GPL-3.0-or-later
// The bare Qt program the game is measured against: a main window with the game's menu bar
// and one line of text, so that it loads the fonts and builds the menus as any window with
// words in it must; ended at once after its first paint, as bench/'s copy of the game is
// (bh_game_first_paint). It prints its peak memory as it ends.
#include "bench/PeakMemory.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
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

// The menus of the game's main window, with the same items and shortcuts, doing nothing.
void addGameMenus(QMenuBar* bar)
{
    const auto item = [](QMenu* menu, const char* caption, const QKeySequence& key, bool checkable = false) {
        QAction* action = menu->addAction(QString::fromLatin1(caption));
        action->setShortcut(key);
        action->setCheckable(checkable);
    };
    QMenu* game = bar->addMenu(QStringLiteral("&Game"));
    item(game, "New", Qt::Key_F2);
    game->addSeparator();
    item(game, "Open", QKeySequence(Qt::CTRL | Qt::Key_O));
    item(game, "Save", QKeySequence(Qt::CTRL | Qt::Key_S));
    game->addSeparator();
    item(game, "Beginner", QKeySequence(Qt::CTRL | Qt::Key_B), true);
    item(game, "Intermediate", QKeySequence(Qt::CTRL | Qt::Key_I), true);
    item(game, "Expert", QKeySequence(Qt::CTRL | Qt::Key_E), true);
    item(game, "Custom ...", QKeySequence(Qt::CTRL | Qt::Key_C), true);
    game->addSeparator();
    item(game, "Best times", QKeySequence(Qt::CTRL | Qt::Key_H));
    game->addSeparator();
    item(game, "Statistics", QKeySequence(Qt::CTRL | Qt::Key_T));
    game->addSeparator();
    item(game, "Exit", Qt::Key_F12);

    QMenu* options = bar->addMenu(QStringLiteral("&Options"));
    QMenu* cellSize = options->addMenu(QStringLiteral("Cell size"));
    item(cellSize, "Normal", Qt::Key_F3, true);
    item(cellSize, "Large", Qt::Key_F4, true);
    item(cellSize, "Extra large", Qt::Key_F5, true);
    QMenu* clockFont = options->addMenu(QStringLiteral("Clock font"));
    item(clockFont, "Red", QKeySequence(), true);
    item(clockFont, "Green", QKeySequence(), true);
    options->addSeparator();
    item(options, "Sound", Qt::Key_F6, true);

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    item(help, "About", Qt::Key_F1);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    addGameMenus(window.menuBar());
    window.setCentralWidget(new QLabel(QStringLiteral("One line of text, so that the fonts load."), &window));
    QuitAfterFirstPaint quitter;
    window.installEventFilter(&quitter);
    window.show();
    return QApplication::exec();
}
