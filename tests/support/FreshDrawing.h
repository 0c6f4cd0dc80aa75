// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/clsBoard.h"
#include "platform/PictureSurface.h"
#include "platform/SurfaceOwner.h"

#include <QImage>

// Lends a window's pictures to a surface of a test's own, and hears nothing.
class PictureLender : public ISurfaceOwner {
public:
    explicit PictureLender(const ISurfaceOwner* owner)
        : m_owner(owner)
    {
    }
    const QImage* Picture(QStringView name) const override { return m_owner->Picture(name); }
    void SurfaceResized() override { }
    void SurfaceChanged() override { }

private:
    const ISurfaceOwner* m_owner;
};

// The board as a full drawing on a new surface like `shown` leaves it: cleared, then every cell
// in order, the pressed one pressed.
inline QImage DrawnFromScratch(const clsBoard& board, PictureSurface& shown)
{
    PictureLender lender(shown.Owner());
    PictureSurface fresh(&lender, shown.DevicePixelRatio());
    fresh.SetBackColor(shown.BackColor());
    fresh.SetFontSize(shown.FontSize());
    fresh.SetWidth(shown.Width());
    fresh.SetHeight(shown.Height());
    fresh.Clear();
    for (int32_t x = 0; x <= board.Width; ++x)
        for (int32_t y = 0; y <= board.Height; ++y)
            board.DrawCell(fresh, x, y,
                (x == board.SelectedCellX && y == board.SelectedCellY) ? OverrideDraw::Pressed : OverrideDraw::Normal);
    return fresh.Image().copy();
}
