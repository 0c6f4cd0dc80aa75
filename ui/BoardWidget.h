// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <cstdint>

class PictureSurface;

// picBoard: shows the board's persistent picture and reports the mouse over it with the
// old button codes (1 left, 2 right, 4 middle; a move carries the sum of the buttons held).
// Qt grabs the mouse on a press, so moves and the release follow it outside the board.
class BoardWidget : public QWidget {
    Q_OBJECT
public:
    explicit BoardWidget(PictureSurface& surface, QWidget* parent = nullptr);

    // Sizes the widget to the surface.
    void fitToSurface();

    // The surface changed: once the drawing in hand is done, only its changed areas are repainted.
    void surfaceChanged();

signals:
    void mouseDown(int16_t button, double x, double y);
    void mouseMove(int16_t buttons, double x, double y);
    void mouseUp(int16_t button, double x, double y);
    // The screen's pixel density changed: the picture must be drawn again at the new one.
    void devicePixelRatioChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Holds the picture at the screen's device pixels; a change there asks for a redraw.
    void followDevicePixelRatio();
    void repaintChangedAreas();

    PictureSurface& m_surface;
    bool m_repaintAsked = false;
};
