// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PictureSurface.h"

#include "platform/SurfaceOwner.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <atomic>
#include <cmath>

// A new game, a new cell size or pixel density draws the whole board, so the drawing operations
// are written for speed. At one device pixel per pixel the solid boxes, the pictures and the numbers go
// straight into the RGB32 image, each exactly as QPainter would leave it; whatever only
// QPainter can draw the same way (other pixel densities, colours that blend) still goes
// through it.

namespace {

QImage blankImage(int width, int height, qreal dpr)
{
    QImage image(qMax(1, qCeil(width * dpr)), qMax(1, qCeil(height * dpr)), QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.setDotsPerMeterX(NumberPrints::DotsPerMeter);
    image.setDotsPerMeterY(NumberPrints::DotsPerMeter);
    return image;
}

// Every change of any picture takes the next stamp, so a stamp names one state of one picture.
uint64_t nextStamp()
{
    static std::atomic<uint64_t> last { 0 };
    return ++last;
}

} // namespace

PictureSurface::PictureSurface(ISurfaceOwner* owner, qreal devicePixelRatio)
    : m_owner(owner)
    , m_dpr(devicePixelRatio)
    , m_font(QStringLiteral("Courier New"))
    , m_image(blankImage(0, 0, devicePixelRatio))
{
    m_font.setBold(true);
    m_font.setStyleHint(QFont::TypeWriter);
    m_font.setPointSizeF(9.75);
    m_prints.SetFont(m_font);
    m_image.fill(ToQColor(m_backColor));
    restamp();
}

PictureSurface::~PictureSurface() { endPainting(); }

void PictureSurface::SetOwner(ISurfaceOwner* owner)
{
    m_owner = owner;
    restamp();
}

void PictureSurface::restamp() { m_stamp = nextStamp(); }

QColor PictureSurface::ToQColor(int32_t color)
{
    const auto value = uint32_t(color);
    if (value & 0x80000000u) {
        // System colours: the button face and its relatives come from the desktop's palette.
        const QPalette palette = QGuiApplication::palette();
        switch (value & 0xFF) {
            case 0x05: return palette.color(QPalette::Base);
            case 0x08: return palette.color(QPalette::Text);
            case 0x10: return palette.color(QPalette::Dark);
            case 0x12: return palette.color(QPalette::ButtonText);
            case 0x14: return palette.color(QPalette::Light);
            default: return palette.color(QPalette::Button);
        }
    }
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

qint64 PictureSurface::SystemColoursKey() { return QGuiApplication::palette().cacheKey(); }

// The pixel a solid fill in the colour leaves in the RGB32 image; nothing for a colour
// QPainter would blend or round on its own way (a system colour that is not plain 8-bit
// opaque RGB), which is then left to QPainter.
std::optional<QRgb> PictureSurface::solidPixel(int32_t color)
{
    const auto value = uint32_t(color);
    if (!(value & 0x80000000u)) return 0xFF000000u | ((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF);
    const QRgba64 wide = ToQColor(color).rgba64();
    const auto eightBit = [](quint16 channel) { return channel % 257 == 0; };
    if (wide.alpha() != 0xFFFF || !eightBit(wide.red()) || !eightBit(wide.green()) || !eightBit(wide.blue()))
        return std::nullopt;
    return qRgb(wide.red() / 257, wide.green() / 257, wide.blue() / 257);
}

QPainter& PictureSurface::painter()
{
    if (!m_painter) {
        m_painter.emplace(&m_image);
        m_painter->setRenderHint(QPainter::Antialiasing, false);
        m_painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        m_painter->setFont(m_font);
        if (m_clip) m_painter->setClipRect(*m_clip);
    }
    return *m_painter;
}

void PictureSurface::endPainting()
{
    if (m_painter) {
        m_painter->end();
        m_painter.reset();
    }
    m_bits = nullptr;
}

// The image is unshared once, when drawing starts after it was last handed out; from then on
// its pixels are written in place, next to whatever QPainter draws into the same memory.
QRgb* PictureSurface::scanLine(int y)
{
    if (!m_bits) {
        m_bits = m_image.bits();
        m_bytesPerLine = m_image.bytesPerLine();
    }
    return reinterpret_cast<QRgb*>(m_bits + y * m_bytesPerLine);
}

void PictureSurface::fillPixels(const QRect& box, QRgb pixel)
{
    QRect clipped = box & m_image.rect();
    if (m_clip) clipped &= *m_clip;
    if (clipped.isEmpty()) return;
    const int width = clipped.width();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        QRgb* line = scanLine(y) + clipped.left();
        if (width == 1)
            *line = pixel;
        else
            std::fill_n(line, width, pixel);
    }
}

// The area is noted cheaply: nearly every change falls inside one noted before it (a cell inside
// the clear that came first), and a few areas are all a redraw of some cells leaves.
void PictureSurface::changed(const QRect& area, bool clipped)
{
    restamp();
    QRect changedArea = area & QRect(0, 0, m_width, m_height);
    if (clipped && m_clip) changedArea &= *m_clip;
    if (changedArea.isEmpty()) return;
    const auto inside = [&](const QRect& known) { return known.contains(changedArea); };
    if (std::none_of(m_changedAreas.begin(), m_changedAreas.end(), inside)) {
        QRect* last = m_changedAreas.empty() ? nullptr : &m_changedAreas.back();
        const auto area = [](const QRect& r) { return qint64(r.width()) * r.height(); };
        if (last && area(*last | changedArea) <= area(*last) + area(changedArea))
            *last |= changedArea;
        else
            m_changedAreas.push_back(changedArea);
        if (m_changedAreas.size() > 64) {
            QRect all;
            for (const QRect& known : m_changedAreas)
                all |= known;
            m_changedAreas.assign(1, all);
        }
    }
    if (m_dirty) return;
    m_dirty = true;
    if (m_owner) m_owner->SurfaceChanged();
}

QRegion PictureSurface::TakeChangedRegion()
{
    QRegion region;
    for (const QRect& area : m_changedAreas)
        region += area;
    m_changedAreas.clear();
    m_dirty = false;
    return region;
}

void PictureSurface::fontChanged()
{
    m_metrics.reset();
    m_textWidths.clear();
    m_prints.SetFont(m_font);
}

const QFontMetricsF& PictureSurface::metrics() const
{
    if (!m_metrics) m_metrics.emplace(m_font, &m_image);
    return *m_metrics;
}

void PictureSurface::resize(int width, int height)
{
    width = qMax(0, width);
    height = qMax(0, height);
    if (width == m_width && height == m_height) return;
    endPainting();
    QImage image = blankImage(width, height, m_dpr);
    image.fill(ToQColor(m_backColor));
    {
        QPainter p(&image);
        p.drawImage(QPoint(0, 0), m_image);
    }
    m_image = std::move(image);
    m_metrics.reset();
    m_width = width;
    m_height = height;
    if (m_owner) m_owner->SurfaceResized();
    changed(QRect(0, 0, m_width, m_height), false);
}

void PictureSurface::SetWidth(int width) { resize(width, m_height); }
void PictureSurface::SetHeight(int height) { resize(m_width, height); }

void PictureSurface::SetDevicePixelRatio(qreal dpr)
{
    if (dpr <= 0 || dpr == m_dpr) return;
    endPainting();
    // The old pixels cannot be redrawn here; the owner redraws the board after this.
    m_dpr = dpr;
    m_image = blankImage(m_width, m_height, m_dpr);
    m_image.fill(ToQColor(m_backColor));
    fontChanged();
    changed(QRect(0, 0, m_width, m_height), false);
}

void PictureSurface::SetBackColor(int32_t color)
{
    if (color == m_backColor) return;
    m_backColor = color;
    restamp();
}

void PictureSurface::SetFontSize(double points)
{
    const double size = qMax(1.0, points);
    if (size == m_font.pointSizeF()) return;
    m_font.setPointSizeF(size);
    if (m_painter) m_painter->setFont(m_font);
    fontChanged();
    restamp();
}

void PictureSurface::Clear()
{
    endPainting();
    m_image.fill(ToQColor(m_backColor));
    changed(QRect(0, 0, m_width, m_height), false);
}

// The pixel that Clear leaves everywhere.
QRgb PictureSurface::backPixel() const
{
    QImage one(1, 1, QImage::Format_RGB32);
    one.fill(ToQColor(m_backColor));
    return reinterpret_cast<const QRgb*>(one.constScanLine(0))[0];
}

void PictureSurface::ClearBox(const QRect& box)
{
    const QRect area = box.normalized();
    if (direct())
        fillPixels(area, backPixel());
    else
        painter().fillRect(area, QColor::fromRgb(backPixel()));
    changed(area);
}

void PictureSurface::SetClip(const QRect& clip)
{
    m_clip = clip.normalized();
    if (m_painter) m_painter->setClipRect(*m_clip);
}

void PictureSurface::ResetClip()
{
    m_clip.reset();
    if (m_painter) m_painter->setClipping(false);
}

void PictureSurface::FillBox(int x1, int y1, int x2, int y2, int32_t color)
{
    const QRect box = QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized();
    if (outsideClip(box)) return;
    const auto pixel = direct() ? solidPixel(color) : std::nullopt;
    if (pixel && box.width() > 0 && box.height() > 0)
        fillPixels(box, *pixel);
    else
        painter().fillRect(box, ToQColor(color));
    changed(box);
}

void PictureSurface::OutlineBox(int x1, int y1, int x2, int y2, int32_t color)
{
    const QRect box = QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized();
    const QRect sides[]
        = { QRect(box.left(), box.top(), box.width(), 1), QRect(box.left(), box.bottom(), box.width(), 1),
              QRect(box.left(), box.top(), 1, box.height()), QRect(box.right(), box.top(), 1, box.height()) };
    if (outsideClip(box)) return;
    const auto pixel = direct() ? solidPixel(color) : std::nullopt;
    if (pixel && box.width() > 0 && box.height() > 0) {
        for (const QRect& side : sides)
            fillPixels(side, *pixel);
    } else {
        const QColor c = ToQColor(color);
        QPainter& p = painter();
        for (const QRect& side : sides)
            p.fillRect(side, c);
    }
    changed(box);
}

void PictureSurface::Point(int x, int y, int32_t color)
{
    if (outsideClip(QRect(x, y, 1, 1))) return;
    const auto pixel = direct() ? solidPixel(color) : std::nullopt;
    if (pixel)
        fillPixels(QRect(x, y, 1, 1), *pixel);
    else
        painter().fillRect(QRect(x, y, 1, 1), ToQColor(color));
    changed(QRect(x, y, 1, 1));
}

double PictureSurface::TextWidth(const QString& text) const
{
    const auto known = m_textWidths.constFind(text);
    if (known != m_textWidths.cend()) return *known;
    const double width = metrics().horizontalAdvance(text);
    if (m_textWidths.size() > 256) m_textWidths.clear();
    m_textWidths.insert(text, width);
    return width;
}

double PictureSurface::TextHeight(const QString&) const { return metrics().height(); }

namespace {
bool printable(const QPointF& at) { return std::abs(at.x()) < 1e6 && std::abs(at.y()) < 1e6; }
} // namespace

QRect PictureSurface::PrintReach(double x, double y, int64_t number)
{
    const QPointF at(x, y + metrics().ascent());
    if (!printable(at)) return QRect(0, 0, m_width, m_height);
    const QRect box = m_prints.Reach(number, at);
    if (box.isEmpty()) return {};
    // At other densities the glyphs come from a larger font, whose ink may stray a little further.
    const int more = direct() ? 0 : 2;
    return box.adjusted(-more, -more, more, more);
}

void PictureSurface::PrintNumber(double x, double y, int64_t number)
{
    const QPointF at(x, y + metrics().ascent());
    const auto pen = direct() ? solidPixel(m_foreColor) : std::nullopt;
    // Copied where a copy leaves exactly QPainter's pixels (see NumberPrints); QPainter prints anywhere else.
    if (pen && printable(at)) {
        const QRect within = m_clip ? m_image.rect() & *m_clip : m_image.rect();
        QRgb* const top = scanLine(0); // opens the pixels for writing, as any drawing here would
        const auto area = m_prints.Copy(number, at, *pen, within, { top, m_bytesPerLine });
        if (area) {
            changed(*area);
            return;
        }
    }
    QPainter& p = painter();
    p.setPen(ToQColor(m_foreColor));
    p.drawText(at, NumberPrints::Text(number));
    changed(PrintReach(x, y, number));
}

void PictureSurface::TransparentCopy(const QImage& picture, int x, int y)
{
    auto keyed = m_keyed.find(picture.cacheKey());
    if (keyed == m_keyed.end()) {
        // White is the key colour: it becomes fully transparent, everything else stays as it was.
        KeyedPicture converted { picture.convertToFormat(QImage::Format_ARGB32_Premultiplied), true };
        QImage& image = converted.image;
        image.setDevicePixelRatio(1.0);
        for (int row = 0; row < image.height(); ++row) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
            for (int col = 0; col < image.width(); ++col) {
                if ((line[col] & 0xFFFFFF) == 0xFFFFFF) line[col] = 0;
                if (qAlpha(line[col]) != 0 && qAlpha(line[col]) != 255) converted.onlyOpaqueOrClear = false;
            }
        }
        keyed = m_keyed.insert(picture.cacheKey(), std::move(converted));
    }
    const QRect target(x, y, picture.width(), picture.height());
    if (direct() && keyed->onlyOpaqueOrClear) {
        // Drawn over, an opaque pixel replaces what was there and a clear one leaves it.
        QRect clipped = target & m_image.rect();
        if (m_clip) clipped &= *m_clip;
        for (int row = clipped.top(); row <= clipped.bottom(); ++row) {
            const auto* from = reinterpret_cast<const QRgb*>(keyed->image.constScanLine(row - y));
            QRgb* to = scanLine(row);
            for (int col = clipped.left(); col <= clipped.right(); ++col)
                if (qAlpha(from[col - x]) == 255) to[col] = from[col - x];
        }
    } else {
        painter().drawImage(target, keyed->image);
    }
    changed(target);
}

const QImage& PictureSurface::Image()
{
    endPainting();
    return m_image;
}
