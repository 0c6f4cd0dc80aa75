// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/support/WindowFixture.h"
#include "ui/BoardWidget.h"

#include <QApplication>
#include <QTest>
#include <functional>
#include <initializer_list>

// The game in its window, active, with the keys sent to the board as a player types them.
struct BoardKeys : Window {
    explicit BoardKeys(const std::function<void(TestWorld&)>& prepare = {})
        : Window(prepare)
    {
        QApplication::setActiveWindow(&form);
        QVERIFY2(QTest::qWaitForWindowActive(&form), "the window did not become active");
    }
    BoardWidget* picBoard() const { return form.picBoard(); }
    void key(Qt::Key key) { QTest::keyClick(picBoard(), key); }
    void keys(std::initializer_list<Qt::Key> list)
    {
        for (Qt::Key k : list)
            key(k);
    }
    // Shows the cursor and puts it on (x, y).
    void cursorTo(int x, int y)
    {
        if (!picBoard()->cursorShown()) key(Qt::Key_Right);
        keys({ Qt::Key_Home, Qt::Key_PageUp });
        for (int i = 0; i < x; ++i)
            key(Qt::Key_Right);
        for (int i = 0; i < y; ++i)
            key(Qt::Key_Down);
    }
};
