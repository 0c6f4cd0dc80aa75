// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <vector>

// The face button. Every click on the board changes its face twice (scared on the press, the
// smile again on the release), so each look it takes (face, pressed, hovered, focused, size,
// palette, pixel density) is drawn through the style once and kept, and later shown as a copy
// of that picture. Only with the Fusion style, which draws a button from its state alone,
// and at whole device pixels, where the copy lands on exactly the pixels drawing would.
//
// Its rounded corners let what lies beneath show through, so each of its repaints would repaint
// the window beneath it as well. Where nothing but the window's own plain background lies
// beneath (no sibling under it, no ancestor that paints there), the button paints that
// background itself and tells Qt it is opaque, so a new face repaints the button alone.
class FaceButton : public QPushButton {
    Q_OBJECT

public:
    using QPushButton::QPushButton;

    // Works out again whether only the window's background lies beneath; the window calls it
    // once it has placed the button and everything around it.
    void CheckBeneath();
    // Whether the button paints the background beneath it itself; for tests.
    bool PaintsBeneath() const { return testAttribute(Qt::WA_OpaquePaintEvent); }
    // Off, the button paints as a plain one does: through the style every time, and never
    // beneath itself. Lets tests set its pictures beside the plain ones.
    void SetKeepsLooks(bool keeps);
    // How many looks are kept; for tests.
    int KeptLooks() const { return int(m_looks.size()); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Whether the window's plain background is all that lies beneath the button.
    bool onlyBackgroundBeneath() const;
    void paintBeneath(QPainter& painter) const;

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
    bool m_keepsLooks = true;
};
