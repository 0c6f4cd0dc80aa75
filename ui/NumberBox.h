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
};
