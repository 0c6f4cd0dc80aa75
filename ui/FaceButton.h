// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <vector>

// The face button. Every click on the board changes its face twice (scared on the press, the
// smile again on the release), so each look it takes (face, pressed, hovered, focused, size,
// palette, pixel density) is drawn through the style once and kept, and later shown as a copy
// of that picture. Only with the Fusion style, which draws a button from its state alone,
// and at whole device pixels, where the copy lands on exactly the pixels drawing would.
class FaceButton : public QPushButton {
    Q_OBJECT

public:
    using QPushButton::QPushButton;

    // How many looks are kept; for tests.
    int KeptLooks() const { return int(m_looks.size()); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Look {
        QStyle::State state;
        int features;
        qint64 icon;
        QSize iconSize;
        QSize size;
        qreal dpr;
        qint64 palette;
        const QStyle* style;
        QPixmap picture;
    };
    std::vector<Look> m_looks;
};
