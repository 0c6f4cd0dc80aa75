// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing of the board: every cell raised, flat or pressed, with its flag, mine or count.
#include "core/clsBoard.h"
#include "core/clsGame.h"
#include "platform/PictureSurface.h"
#include "platform/SurfaceOwner.h"
#include "platform/TextRules.h"
#include "store/clsSettings.h"

namespace {
constexpr int32_t kGrey = 0x7F7F7F;

// The text of a count; the counts a board can have are made once, not at every cell drawn.
QString countText(int32_t value)
{
    static const QString counts[]
        = { QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
              QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8") };
    return value >= 0 && value <= 8 ? counts[value] : QString::number(value);
}
} // namespace

void clsBoard::DrawAll(PictureSurface& picDest) const
{
    picDest.Clear();
    for (int32_t x = 0; x <= Width; ++x)
        for (int32_t y = 0; y <= Height; ++y)
            DrawCell(picDest, x, y,
                (x == SelectedCellX && y == SelectedCellY) ? OverrideDraw::Pressed : OverrideDraw::Normal);
}

void clsBoard::DrawCell(PictureSurface& picDest, int32_t x, int32_t y, OverrideDraw overrideDraw) const
{
    const bool pressed = overrideDraw == OverrideDraw::Pressed;
    // Any value above 0 asks for the zero count, as CountZero does.
    const bool countZero = int32_t(overrideDraw) > 0;
    const int32_t lightCell = m_settings.LightCell();
    const int32_t darkCell = m_settings.DarkCell();
    if (!IsCell(x, y)) return;
    const int32_t l = x * CellWidth;
    const int32_t t = y * CellHeight;
    const int32_t w = CellWidth;
    const int32_t h = CellHeight;
    const Cell& cell = At(x, y);

    const bool raised = cell.Flag != 0 || (cell.Selected == 0 && !pressed);
    if (raised) {
        picDest.FillBox(l + 1, t + 1, l + 2, t + h, lightCell);
        picDest.FillBox(l + 1, t + 1, l + w, t + 2, lightCell);
        picDest.FillBox(l + w - 1, t + 2, l + w, t + h, darkCell);
        picDest.FillBox(l + 2, t + h - 1, l + w, t + h, darkCell);
        picDest.Point(l + 1, t + h, darkCell);
        picDest.Point(l + w, t + 1, darkCell);
        if (cell.Flag != 0)
            drawPicture(picDest, (cell.Selected != 0 && cell.Mine == 0) ? u"picNoBomb" : u"picFlag", l, t);
        return;
    }

    if (cell.FillColor != 0) picDest.FillBox(l + 1, t + 1, l + w - 1, t + h - 1, cell.FillColor);
    picDest.OutlineBox(l, t, l + w, t + h, kGrey);
    if (pressed) return;
    if (cell.Mine != 0) {
        drawPicture(picDest, u"picMine", l, t);
        return;
    }
    if (cell.Value == 0 && !countZero) return;

    picDest.SetForeColor(clsGame::NumberColor(cell.Value));
    const QString digits = countText(cell.Value);
    const double tw = picDest.TextWidth(digits);
    const double th = picDest.TextHeight(digits);
    // The count's left is L minus W / TW: the old layout, which lands a digit near the middle.
    picDest.PrintNumber(l - w / tw, t + h / 2.0 - th / 2.0, cell.Value);
}

void clsBoard::drawPicture(PictureSurface& picDest, QStringView name, int32_t left, int32_t top) const
{
    const ISurfaceOwner* owner = picDest.Owner();
    const QImage* picture = owner ? owner->Picture(name) : nullptr;
    if (!picture || picture->isNull()) return;
    const int32_t w = picture->width();
    const int32_t h = picture->height();
    const int32_t destLeft = TextRules::RoundToInt32(left + CellWidth / 2.0 - w / 2.0);
    const int32_t destTop = TextRules::RoundToInt32(top + CellHeight / 2.0 - h / 2.0);
    picDest.TransparentCopy(*picture, destLeft, destTop);
}
