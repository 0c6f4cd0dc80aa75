// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/clsOpenSave.h"
#include "tests/support/AsciiBoard.h"
#include "tests/support/TestWorld.h"
#include "ui/frmMain.h"

#include <functional>
#include <memory>

// A Custom field dialog that answers at once.
class AnsweringDialog : public ICustomFieldDialog {
public:
    AnsweringDialog(QString answer, QString width, QString height, QString mines)
        : m_answer(std::move(answer))
        , m_width(std::move(width))
        , m_height(std::move(height))
        , m_mines(std::move(mines))
    {
    }
    void SetTexts(const QString&, const QString&, const QString&) override { }
    QString WaitForAnswer() override { return m_answer; }
    QString WidthText() const override { return m_width; }
    QString HeightText() const override { return m_height; }
    QString MinesText() const override { return m_mines; }

private:
    QString m_answer, m_width, m_height, m_mines;
};

// A Custom field dialog that lets the test look at or act on the window while it is open, then answers.
class WatchedDialog : public AnsweringDialog {
public:
    WatchedDialog(std::function<void()> whileOpen, QString answer, QString width, QString height, QString mines)
        : AnsweringDialog(std::move(answer), std::move(width), std::move(height), std::move(mines))
        , m_whileOpen(std::move(whileOpen))
    {
    }
    QString WaitForAnswer() override
    {
        m_whileOpen();
        return AnsweringDialog::WaitForAnswer();
    }

private:
    std::function<void()> m_whileOpen;
};

// The game in its main window, on a temporary store, started as the program starts it.
struct Window {
    TestWorld w;
    clsOpenSave openSave { w.dialogs };
    frmMain form { GameWorld { w.game, w.board, w.settings, openSave, { &w.beginner, &w.intermediate, &w.expert },
        w.dialogs, { &w.beginnerNoGuess, &w.intermediateNoGuess, &w.expertNoGuess } } };

    // prepare runs on the world before the settings are applied and the first game starts.
    explicit Window(const std::function<void(TestWorld&)>& prepare = {})
    {
        if (prepare) prepare(w);
        w.settings.SetTarget(&form);
        w.game.DrawBox = &form.picBoardSurface();
        w.settings.RefreshValues();
        w.game.NewGame();
        form.show();
    }
    // Replaces the mines of the running game with a picture's.
    void board(const QString& picture)
    {
        LoadBoard(w.board, picture);
        w.board.DrawAll(form.picBoardSurface());
    }
    // The pixel in the middle of a cell.
    double at(int cell) const { return cell * w.board.CellWidth + w.board.CellWidth / 2.0; }
    // That pixel as a point on the board's widget, for the mouse events a player's click sends.
    QPoint centre(int x, int y) const { return QPoint(int(at(x)), int(at(y))); }
    void press(int16_t button, int x, int y) { form.picBoard_MouseDown(button, at(x), at(y)); }
    void move(int16_t buttons, int x, int y) { form.picBoard_MouseMove(buttons, at(x), at(y)); }
    void release(int16_t button, int x, int y) { form.picBoard_MouseUp(button, at(x), at(y)); }
    void click(int16_t button, int x, int y)
    {
        press(button, x, y);
        release(button, x, y);
    }
};
