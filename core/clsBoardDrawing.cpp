// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing of the board: every cell raised, flat or pressed, with its flag, mine or count.
#include "core/clsBoard.h"
#include "core/clsGame.h"
#include "platform/PictureSurface.h"
#include "platform/SurfaceOwner.h"
#include "platform/TextRules.h"
#include "store/clsSettings.h"

#include <QRegion>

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

// Where a count is printed in the cell whose top-left pixel is (l, t): its left is L minus
// W / TW, the old layout, which lands a digit near the middle.
QPointF countPosition(const PictureSurface& picDest, int32_t l, int32_t t, int32_t w, int32_t h, int32_t count)
{
    const QString digits = countText(count);
    const double tw = picDest.TextWidth(digits);
    const double th = picDest.TextHeight(digits);
    return { l - w / tw, t + h / 2.0 - th / 2.0 };
}

int32_t floorDiv(int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

const QStringView kPictureNames[] = { u"picMine", u"picFlag", u"picNoBomb" };
} // namespace

void clsBoard::DrawAll(PictureSurface& picDest) const
{
    // Nothing can change the store between two cells of one DrawAll, so each colour is read once.
    const int32_t lightCell = m_settings.LightCell();
    const int32_t darkCell = m_settings.DarkCell();
    const auto context = drawingContext(picDest, lightCell, darkCell);
    // Only a surface untouched since this board last drew on it, with everything else that
    // decides the pixels as it was, can keep the cells whose look did not change.
    const bool known = m_drawn.stamp != 0 && m_drawn.stamp == picDest.Stamp() && m_drawn.context == context
        && m_drawn.looks.size() == m_cells.size() && picDest.CanDrawInParts();
    if (known) {
        drawChanges(picDest, lightCell, darkCell);
    } else {
        m_drawn.context = context;
        drawEverything(picDest, lightCell, darkCell);
    }
    m_drawn.stamp = picDest.Stamp();
}

// The colours, sizes, board and pictures the drawing depends on; the surface's own state
// (size, pixel density, back colour, font, pixels) is in its stamp.
std::array<int64_t, 11> clsBoard::drawingContext(
    const PictureSurface& picDest, int32_t lightCell, int32_t darkCell) const
{
    std::array<int64_t, 11> context { lightCell, darkCell, CellWidth, CellHeight, Width, Height, int64_t(m_generation),
        PictureSurface::SystemColoursKey() };
    for (size_t i = 0; i < std::size(kPictureNames); ++i) {
        const QImage* image = picture(picDest, kPictureNames[i]);
        context[8 + i] = image ? image->cacheKey() : 0;
    }
    return context;
}

void clsBoard::drawEverything(PictureSurface& picDest, int32_t lightCell, int32_t darkCell) const
{
    picDest.Clear();
    m_drawn.looks.assign(m_cells.size(), CellLook {});
    m_drawn.reaches.assign(m_cells.size(), QRect());
    m_drawn.overhang = 0;
    for (int32_t x = 0; x <= Width; ++x)
        for (int32_t y = 0; y <= Height; ++y) {
            const CellLook look = lookOf(
                At(x, y), (x == SelectedCellX && y == SelectedCellY) ? OverrideDraw::Pressed : OverrideDraw::Normal);
            drawLook(picDest, x, y, look, lightCell, darkCell);
            m_drawn.looks[index(x, y)] = look;
            noteReach(x, y, reachOf(picDest, x, y, look));
        }
}

// The cells whose look changed, and every pixel they may have touched, old look or new, are
// drawn again: each such area is cleared and every cell that reaches into it is drawn in the
// full order, clipped to the area. So a neighbour's shared edge or a count that reaches past
// its cell comes out as a full redraw leaves it, and nothing outside the areas is touched.
void clsBoard::drawChanges(PictureSurface& picDest, int32_t lightCell, int32_t darkCell) const
{
    struct Change {
        int32_t x, y;
        CellLook look;
    };
    // Every click comes here, so the walk over the cells is kept lean: in the order they are
    // stored, and the pressed cell found once rather than asked of every cell.
    std::vector<Change> changes;
    const auto columns = size_t(Width) + 1;
    const size_t pressed
        = IsCell(SelectedCellX, SelectedCellY) != 0 ? index(SelectedCellX, SelectedCellY) : m_cells.size();
    const Cell* const cells = m_cells.data();
    const CellLook* const drawn = m_drawn.looks.data();
    const size_t count = std::min(m_cells.size(), columns * (size_t(Height) + 1));
    for (size_t i = 0; i < count; ++i) {
        // Most cells of a board in play are covered and unmarked, and were drawn so: nothing
        // to work out for them. (A raised look is always the plain one: lookOf gives it no
        // fill and no count.)
        const Cell& cell = cells[i];
        if ((cell.Flag | cell.Selected) == 0 && drawn[i].kind == CellLook::Kind::Raised && i != pressed) continue;
        const CellLook look = lookOf(cell, i == pressed ? OverrideDraw::Pressed : OverrideDraw::Normal);
        if (!(look == drawn[i])) changes.push_back({ int32_t(i % columns), int32_t(i / columns), look });
    }
    if (changes.empty()) return;
    // Past a quarter of the board, clearing and drawing everything once is the cheaper way.
    if (changes.size() > m_cells.size() / 4) {
        drawEverything(picDest, lightCell, darkCell);
        return;
    }

    QRegion areas;
    for (const Change& change : changes) {
        const size_t i = index(change.x, change.y);
        areas += m_drawn.reaches[i];
        m_drawn.looks[i] = change.look;
        noteReach(change.x, change.y, reachOf(picDest, change.x, change.y, change.look));
        areas += m_drawn.reaches[i];
    }

    const int32_t reachOut = m_drawn.overhang;
    for (const QRect& area : areas) {
        picDest.SetClip(area);
        picDest.ClearBox(area);
        const int32_t firstX = std::max(0, floorDiv(area.left() - reachOut - CellWidth, CellWidth));
        const int32_t lastX = std::min(Width, floorDiv(area.right() + reachOut, CellWidth));
        const int32_t firstY = std::max(0, floorDiv(area.top() - reachOut - CellHeight, CellHeight));
        const int32_t lastY = std::min(Height, floorDiv(area.bottom() + reachOut, CellHeight));
        for (int32_t x = firstX; x <= lastX; ++x)
            for (int32_t y = firstY; y <= lastY; ++y)
                if (m_drawn.reaches[index(x, y)].intersects(area))
                    drawLook(picDest, x, y, m_drawn.looks[index(x, y)], lightCell, darkCell);
    }
    picDest.ResetClip();
}

void clsBoard::noteReach(int32_t x, int32_t y, const QRect& reach) const
{
    m_drawn.reaches[index(x, y)] = reach;
    const int32_t l = x * CellWidth;
    const int32_t t = y * CellHeight;
    const int32_t out = std::max(
        { l - reach.left(), reach.right() - (l + CellWidth), t - reach.top(), reach.bottom() - (t + CellHeight), 0 });
    m_drawn.overhang = std::max(m_drawn.overhang, out);
}

clsBoard::CellLook clsBoard::lookOf(const Cell& cell, OverrideDraw overrideDraw) const
{
    using Kind = CellLook::Kind;
    const bool pressed = overrideDraw == OverrideDraw::Pressed;
    // Any value above 0 asks for the zero count, as CountZero does.
    const bool countZero = int32_t(overrideDraw) > 0;
    const bool raised = cell.Flag != 0 || (cell.Selected == 0 && !pressed);
    if (raised) {
        if (cell.Flag == 0) return { Kind::Raised, 0, 0 };
        return { (cell.Selected != 0 && cell.Mine == 0) ? Kind::NoBomb : Kind::Flag, 0, 0 };
    }
    if (pressed) return { Kind::Pressed, cell.FillColor, 0 };
    if (cell.Mine != 0) return { Kind::Mine, cell.FillColor, 0 };
    if (cell.Value == 0 && !countZero) return { Kind::Flat, cell.FillColor, 0 };
    return { Kind::Count, cell.FillColor, cell.Value };
}

// Every pixel the look may touch: the cell with both its shared edges, its picture, its count's ink.
QRect clsBoard::reachOf(PictureSurface& picDest, int32_t x, int32_t y, const CellLook& look) const
{
    using Kind = CellLook::Kind;
    const int32_t l = x * CellWidth;
    const int32_t t = y * CellHeight;
    QRect reach(QPoint(l, t), QPoint(l + CellWidth, t + CellHeight));
    const auto withPicture = [&](QStringView name) {
        if (const QImage* image = picture(picDest, name)) reach |= pictureBox(*image, l, t);
    };
    switch (look.kind) {
        case Kind::Flag: withPicture(u"picFlag"); break;
        case Kind::NoBomb: withPicture(u"picNoBomb"); break;
        case Kind::Mine: withPicture(u"picMine"); break;
        case Kind::Count: {
            const QPointF at = countPosition(picDest, l, t, CellWidth, CellHeight, look.count);
            reach |= picDest.PrintReach(at.x(), at.y(), look.count);
            break;
        }
        default: break;
    }
    return reach;
}

void clsBoard::DrawCell(PictureSurface& picDest, int32_t x, int32_t y, OverrideDraw overrideDraw) const
{
    const int32_t lightCell = m_settings.LightCell();
    const int32_t darkCell = m_settings.DarkCell();
    if (!IsCell(x, y)) return;
    drawLook(picDest, x, y, lookOf(At(x, y), overrideDraw), lightCell, darkCell);
}

void clsBoard::drawLook(
    PictureSurface& picDest, int32_t x, int32_t y, const CellLook& look, int32_t lightCell, int32_t darkCell) const
{
    using Kind = CellLook::Kind;
    const int32_t l = x * CellWidth;
    const int32_t t = y * CellHeight;
    const int32_t w = CellWidth;
    const int32_t h = CellHeight;

    if (look.kind == Kind::Raised || look.kind == Kind::Flag || look.kind == Kind::NoBomb) {
        picDest.FillBox(l + 1, t + 1, l + 2, t + h, lightCell);
        picDest.FillBox(l + 1, t + 1, l + w, t + 2, lightCell);
        picDest.FillBox(l + w - 1, t + 2, l + w, t + h, darkCell);
        picDest.FillBox(l + 2, t + h - 1, l + w, t + h, darkCell);
        picDest.Point(l + 1, t + h, darkCell);
        picDest.Point(l + w, t + 1, darkCell);
        if (look.kind != Kind::Raised)
            drawPicture(picDest, look.kind == Kind::NoBomb ? u"picNoBomb" : u"picFlag", l, t);
        return;
    }

    if (look.fill != 0) picDest.FillBox(l + 1, t + 1, l + w - 1, t + h - 1, look.fill);
    picDest.OutlineBox(l, t, l + w, t + h, kGrey);
    if (look.kind == Kind::Mine) drawPicture(picDest, u"picMine", l, t);
    if (look.kind != Kind::Count) return;

    picDest.SetForeColor(clsGame::NumberColor(look.count));
    const QPointF at = countPosition(picDest, l, t, w, h, look.count);
    picDest.PrintNumber(at.x(), at.y(), look.count);
}

const QImage* clsBoard::picture(const PictureSurface& picDest, QStringView name) const
{
    const ISurfaceOwner* owner = picDest.Owner();
    const QImage* image = owner ? owner->Picture(name) : nullptr;
    return image && !image->isNull() ? image : nullptr;
}

QRect clsBoard::pictureBox(const QImage& image, int32_t left, int32_t top) const
{
    const int32_t w = image.width();
    const int32_t h = image.height();
    const int32_t destLeft = TextRules::RoundToInt32(left + CellWidth / 2.0 - w / 2.0);
    const int32_t destTop = TextRules::RoundToInt32(top + CellHeight / 2.0 - h / 2.0);
    return QRect(destLeft, destTop, w, h);
}

void clsBoard::drawPicture(PictureSurface& picDest, QStringView name, int32_t left, int32_t top) const
{
    const QImage* image = picture(picDest, name);
    if (!image) return;
    const QRect box = pictureBox(*image, left, top);
    picDest.TransparentCopy(*image, box.left(), box.top());
}
