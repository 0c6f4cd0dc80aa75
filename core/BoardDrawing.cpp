// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/BoardDrawing.h"

#include "core/clsBoard.h"
#include "core/clsGame.h"
#include "platform/PictureSurface.h"
#include "platform/SurfaceOwner.h"
#include "platform/TextRules.h"
#include "store/clsSettings.h"

#include <QRegion>
#include <cstddef>
#include <cstring>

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

void BoardDrawing::Draw(const clsBoard& board, PictureSurface& picDest, int32_t lightCell, int32_t darkCell)
{
    m_board = &board;
    const auto context = drawingContext(picDest, lightCell, darkCell);
    // Only a surface untouched since this board last drew on it, with everything else that
    // decides the pixels as it was, can keep the cells whose look did not change.
    const bool known = m_drawn.stamp != 0 && m_drawn.stamp == picDest.Stamp() && m_drawn.context == context
        && m_drawn.looks.size() == board.Cells().size() && picDest.CanDrawInParts();
    if (known) {
        drawChanges(picDest, lightCell, darkCell);
    } else {
        m_drawn.context = context;
        drawEverything(picDest, lightCell, darkCell);
    }
    m_drawn.stamp = picDest.Stamp();
    m_board = nullptr;
}

// The colours, sizes, board and pictures the drawing depends on; the surface's own state
// (size, pixel density, back colour, font, pixels) is in its stamp.
std::array<int64_t, 11> BoardDrawing::drawingContext(
    const PictureSurface& picDest, int32_t lightCell, int32_t darkCell) const
{
    const clsBoard& b = *m_board;
    std::array<int64_t, 11> context { lightCell, darkCell, b.CellWidth, b.CellHeight, b.Width, b.Height,
        int64_t(b.Generation()), PictureSurface::SystemColoursKey() };
    for (size_t i = 0; i < std::size(kPictureNames); ++i) {
        const QImage* image = picture(picDest, kPictureNames[i]);
        context[8 + i] = image ? image->cacheKey() : 0;
    }
    return context;
}

void BoardDrawing::drawEverything(PictureSurface& picDest, int32_t lightCell, int32_t darkCell)
{
    const clsBoard& b = *m_board;
    picDest.Clear();
    // The cells are compared with what was drawn before, where it was this board's.
    const bool sameBoard = m_drawn.looks.size() == b.Cells().size() && m_drawn.columns == b.Width + 1
        && m_drawn.generation == b.Generation();
    std::vector<CellLook> before = sameBoard ? std::move(m_drawn.looks) : std::vector<CellLook> {};
    m_drawn.looks.assign(b.Cells().size(), CellLook {});
    m_drawn.reaches.assign(b.Cells().size(), QRect());
    m_drawn.overhang = 0;
    for (int32_t x = 0; x <= b.Width; ++x)
        for (int32_t y = 0; y <= b.Height; ++y) {
            const CellLook look = lookAt(x, y);
            DrawCell(b, picDest, x, y, look, lightCell, darkCell);
            m_drawn.looks[index(x, y)] = look;
            noteReach(x, y, reachOf(picDest, x, y, look));
            if (sameBoard && !(before[index(x, y)] == look)) noteChange(index(x, y));
        }
    if (!sameBoard) {
        m_changes.board = true;
        m_drawn.columns = b.Width + 1;
        m_drawn.generation = b.Generation();
    }
}

// The cells whose look changed, and every pixel they may have touched, old look or new, are
// drawn again: each such area is cleared and every cell that reaches into it is drawn in the
// full order, clipped to the area. So a neighbour's shared edge or a count that reaches past
// its cell comes out as a full redraw leaves it, and nothing outside the areas is touched.
void BoardDrawing::drawChanges(PictureSurface& picDest, int32_t lightCell, int32_t darkCell)
{
    const clsBoard& b = *m_board;
    struct Change {
        int32_t x, y;
        CellLook look;
    };
    // Every click comes here, so the walk over the cells is kept lean: in the order they are
    // stored, past the cells that are covered, unmarked and drawn so in a loop of their own
    // (most cells of a board in play; a raised look is always the plain one: CellLook::Of gives
    // it no fill and no count); the pressed cell, if that loop passed over it, looked at on its own.
    std::vector<Change> changes;
    const auto columns = size_t(b.Width) + 1;
    const std::vector<Cell>& all = b.Cells();
    const Cell* const cells = all.data();
    const CellLook* const drawn = m_drawn.looks.data();
    const size_t count = std::min(all.size(), columns * (size_t(b.Height) + 1));
    const size_t pressed = b.IsCell(b.SelectedCellX, b.SelectedCellY) != 0
        ? size_t(b.SelectedCellY) * columns + size_t(b.SelectedCellX)
        : count;
    // A cell's Selected and Flag lie side by side and are read as one word, which is zero for a
    // covered, unmarked cell; and a raised look's kind is zero. So four cells that were drawn
    // raised and still are plain are passed over together.
    static_assert(offsetof(Cell, Flag) == offsetof(Cell, Selected) + sizeof(Cell::Selected));
    static_assert(CellLook::Kind::Raised == CellLook::Kind {});
    const auto marks = [cells](size_t i) {
        uint32_t word;
        std::memcpy(&word, reinterpret_cast<const char*>(cells + i) + offsetof(Cell, Selected), sizeof word);
        return word;
    };
    const auto kind = [drawn](size_t i) { return unsigned(drawn[i].kind); };
    const auto plainAndDrawnSo = [&](size_t i) { return (marks(i) | kind(i)) == 0; };
    const auto compare = [&](size_t i) {
        const CellLook look = CellLook::Of(cells[i], i == pressed ? OverrideDraw::Pressed : OverrideDraw::Normal);
        if (!(look == drawn[i])) changes.push_back({ int32_t(i % columns), int32_t(i / columns), look });
    };
    for (size_t i = 0; i < count; ++i) {
        const size_t from = i;
        while (i + 4 <= count
            && (marks(i) | marks(i + 1) | marks(i + 2) | marks(i + 3) | kind(i) | kind(i + 1) | kind(i + 2)
                   | kind(i + 3))
                == 0)
            i += 4;
        while (i < count && plainAndDrawnSo(i))
            ++i;
        if (from <= pressed && pressed < i) compare(pressed);
        if (i < count) compare(i);
    }
    if (changes.empty()) return;
    // Past a quarter of the board, clearing and drawing everything once is the cheaper way.
    if (changes.size() > b.Cells().size() / 4) {
        drawEverything(picDest, lightCell, darkCell);
        return;
    }

    QRegion areas;
    for (const Change& change : changes) {
        const size_t i = index(change.x, change.y);
        noteChange(i);
        areas += m_drawn.reaches[i];
        m_drawn.looks[i] = change.look;
        noteReach(change.x, change.y, reachOf(picDest, change.x, change.y, change.look));
        areas += m_drawn.reaches[i];
    }

    const int32_t reachOut = m_drawn.overhang;
    for (const QRect& area : areas) {
        picDest.SetClip(area);
        picDest.ClearBox(area);
        const int32_t firstX = std::max(0, floorDiv(area.left() - reachOut - b.CellWidth, b.CellWidth));
        const int32_t lastX = std::min(b.Width, floorDiv(area.right() + reachOut, b.CellWidth));
        const int32_t firstY = std::max(0, floorDiv(area.top() - reachOut - b.CellHeight, b.CellHeight));
        const int32_t lastY = std::min(b.Height, floorDiv(area.bottom() + reachOut, b.CellHeight));
        for (int32_t x = firstX; x <= lastX; ++x)
            for (int32_t y = firstY; y <= lastY; ++y)
                if (m_drawn.reaches[index(x, y)].intersects(area))
                    DrawCell(b, picDest, x, y, m_drawn.looks[index(x, y)], lightCell, darkCell);
    }
    picDest.ResetClip();
}

void BoardDrawing::noteReach(int32_t x, int32_t y, const QRect& reach)
{
    const int32_t w = m_board->CellWidth;
    const int32_t h = m_board->CellHeight;
    m_drawn.reaches[index(x, y)] = reach;
    const int32_t l = x * w;
    const int32_t t = y * h;
    const int32_t out
        = std::max({ l - reach.left(), reach.right() - (l + w), t - reach.top(), reach.bottom() - (t + h), 0 });
    m_drawn.overhang = std::max(m_drawn.overhang, out);
}

// Every pixel the look may touch: the cell with both its shared edges, its picture, its count's ink.
QRect BoardDrawing::reachOf(PictureSurface& picDest, int32_t x, int32_t y, const CellLook& look) const
{
    using Kind = CellLook::Kind;
    const int32_t w = m_board->CellWidth;
    const int32_t h = m_board->CellHeight;
    const int32_t l = x * w;
    const int32_t t = y * h;
    QRect reach(QPoint(l, t), QPoint(l + w, t + h));
    const auto withPicture = [&](QStringView name) {
        if (const QImage* image = picture(picDest, name)) reach |= pictureBox(*image, l, t, w, h);
    };
    switch (look.kind) {
        case Kind::Flag: withPicture(u"picFlag"); break;
        case Kind::NoBomb: withPicture(u"picNoBomb"); break;
        case Kind::Mine: withPicture(u"picMine"); break;
        case Kind::Count: {
            const QPointF at = countPosition(picDest, l, t, w, h, look.count);
            reach |= picDest.PrintReach(at.x(), at.y(), look.count);
            break;
        }
        default: break;
    }
    return reach;
}

void BoardDrawing::DrawCell(const clsBoard& board, PictureSurface& picDest, int32_t x, int32_t y, const CellLook& look,
    int32_t lightCell, int32_t darkCell)
{
    const int32_t w = board.CellWidth;
    const int32_t h = board.CellHeight;
    const int32_t l = x * w;
    const int32_t t = y * h;
    using Kind = CellLook::Kind;

    if (look.kind == Kind::Raised || look.kind == Kind::Flag || look.kind == Kind::NoBomb) {
        picDest.FillBox(l + 1, t + 1, l + 2, t + h, lightCell);
        picDest.FillBox(l + 1, t + 1, l + w, t + 2, lightCell);
        picDest.FillBox(l + w - 1, t + 2, l + w, t + h, darkCell);
        picDest.FillBox(l + 2, t + h - 1, l + w, t + h, darkCell);
        picDest.Point(l + 1, t + h, darkCell);
        picDest.Point(l + w, t + 1, darkCell);
        if (look.kind != Kind::Raised)
            drawPicture(picDest, look.kind == Kind::NoBomb ? u"picNoBomb" : u"picFlag", l, t, w, h);
        return;
    }

    if (look.fill != 0) picDest.FillBox(l + 1, t + 1, l + w - 1, t + h - 1, look.fill);
    picDest.OutlineBox(l, t, l + w, t + h, kGrey);
    if (look.kind == Kind::Mine) drawPicture(picDest, u"picMine", l, t, w, h);
    if (look.kind != Kind::Count) return;

    picDest.SetForeColor(clsGame::NumberColor(look.count));
    const QPointF at = countPosition(picDest, l, t, w, h, look.count);
    picDest.PrintNumber(at.x(), at.y(), look.count);
}

const QImage* BoardDrawing::picture(const PictureSurface& picDest, QStringView name)
{
    const ISurfaceOwner* owner = picDest.Owner();
    const QImage* image = owner ? owner->Picture(name) : nullptr;
    return image && !image->isNull() ? image : nullptr;
}

QRect BoardDrawing::pictureBox(const QImage& image, int32_t left, int32_t top, int32_t cellWidth, int32_t cellHeight)
{
    const int32_t w = image.width();
    const int32_t h = image.height();
    const int32_t destLeft = TextRules::RoundToInt32(left + cellWidth / 2.0 - w / 2.0);
    const int32_t destTop = TextRules::RoundToInt32(top + cellHeight / 2.0 - h / 2.0);
    return QRect(destLeft, destTop, w, h);
}

void BoardDrawing::drawPicture(
    PictureSurface& picDest, QStringView name, int32_t left, int32_t top, int32_t cellWidth, int32_t cellHeight)
{
    const QImage* image = picture(picDest, name);
    if (!image) return;
    const QRect box = pictureBox(*image, left, top, cellWidth, cellHeight);
    picDest.TransparentCopy(*image, box.left(), box.top());
}

CellLook BoardDrawing::lookAt(int32_t x, int32_t y) const
{
    const clsBoard& b = *m_board;
    return CellLook::Of(
        b.At(x, y), (x == b.SelectedCellX && y == b.SelectedCellY) ? OverrideDraw::Pressed : OverrideDraw::Normal);
}

size_t BoardDrawing::index(int32_t x, int32_t y) const { return size_t(y) * size_t(m_board->Width + 1) + size_t(x); }

void BoardDrawing::noteChange(size_t cell)
{
    if (m_changes.board) return;
    if (m_changes.marked.size() != m_drawn.looks.size()) m_changes.marked.assign(m_drawn.looks.size(), false);
    if (m_changes.marked[cell]) return;
    m_changes.marked[cell] = true;
    m_changes.cells.push_back(int32_t(cell));
}

BoardDrawing::Changes BoardDrawing::TakeChanges()
{
    Changes taken { m_changes.board, std::move(m_changes.cells) };
    m_changes = {};
    return taken;
}

void BoardDrawing::forget()
{
    m_drawn = {};
    m_changes = {};
}
