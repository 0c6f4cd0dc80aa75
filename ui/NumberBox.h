// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>
#include <QRect>

// A one-line box for a number. It edits as a QLineEdit does; a screen reader reads its text
// through the interface in ui/Accessible.h, which hands it whole, as one run of one style.
class NumberBox : public QLineEdit {
    Q_OBJECT

public:
    explicit NumberBox(QWidget* parent = nullptr);

    // Where the character at offset is drawn, on the screen; empty past the text.
    QRect characterRect(int offset) const;

protected:
    // With a screen reader, the whole text selected as Tab brings the focus, and the selection
    // taken away as the focus leaves, are not told as changes of the selection: told before the
    // focus (Qt tells the focus last), Orca speaks each number twice and "Text unselected" at every
    // Tab. What the box says as it takes the focus already holds the number and its selection.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Changes the selection without a word to a screen reader, and repaints.
    void selectQuietly(bool all);
};
