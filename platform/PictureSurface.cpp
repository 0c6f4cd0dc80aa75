#include "PictureSurface.h"

#include "SurfaceOwner.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPalette>

namespace {

// 96 dots per inch, so point sizes come out as on the screens the game was laid out for.
constexpr int dotsPerMeter96 = 3780;

QImage blankImage(int width, int height, qreal dpr)
{
    QImage image(qMax(1, qCeil(width * dpr)), qMax(1, qCeil(height * dpr)), QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.setDotsPerMeterX(dotsPerMeter96);
    image.setDotsPerMeterY(dotsPerMeter96);
    return image;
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
    m_image.fill(ToQColor(m_backColor));
}

PictureSurface::~PictureSurface() { endPainting(); }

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

QPainter& PictureSurface::painter()
{
    if (!m_painter) {
        m_painter.emplace(&m_image);
        m_painter->setRenderHint(QPainter::Antialiasing, false);
        m_painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        m_painter->setFont(m_font);
    }
    return *m_painter;
}

void PictureSurface::endPainting()
{
    if (m_painter) {
        m_painter->end();
        m_painter.reset();
    }
}

void PictureSurface::changed()
{
    if (m_dirty) return;
    m_dirty = true;
    if (m_owner) m_owner->SurfaceChanged();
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
    m_width = width;
    m_height = height;
    if (m_owner) m_owner->SurfaceResized();
    changed();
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
    changed();
}

void PictureSurface::SetBackColor(int32_t color) { m_backColor = color; }

void PictureSurface::SetFontSize(double points)
{
    m_font.setPointSizeF(qMax(1.0, points));
    if (m_painter) m_painter->setFont(m_font);
}

void PictureSurface::Clear()
{
    endPainting();
    m_image.fill(ToQColor(m_backColor));
    changed();
}

void PictureSurface::FillBox(int x1, int y1, int x2, int y2, int32_t color)
{
    const QRect box = QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized();
    painter().fillRect(box, ToQColor(color));
    changed();
}

void PictureSurface::OutlineBox(int x1, int y1, int x2, int y2, int32_t color)
{
    const QRect box = QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized();
    const QColor c = ToQColor(color);
    QPainter& p = painter();
    p.fillRect(QRect(box.left(), box.top(), box.width(), 1), c);
    p.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), c);
    p.fillRect(QRect(box.left(), box.top(), 1, box.height()), c);
    p.fillRect(QRect(box.right(), box.top(), 1, box.height()), c);
    changed();
}

void PictureSurface::Point(int x, int y, int32_t color)
{
    painter().fillRect(QRect(x, y, 1, 1), ToQColor(color));
    changed();
}

double PictureSurface::TextWidth(const QString& text) const
{
    return QFontMetricsF(m_font, &m_image).horizontalAdvance(text);
}

double PictureSurface::TextHeight(const QString&) const { return QFontMetricsF(m_font, &m_image).height(); }

void PictureSurface::PrintNumber(double x, double y, int64_t number)
{
    const QString text = (number < 0 ? QString::number(number) : u' ' + QString::number(number)) + u' ';
    QPainter& p = painter();
    p.setPen(ToQColor(m_foreColor));
    const QFontMetricsF metrics(m_font, &m_image);
    p.drawText(QPointF(x, y + metrics.ascent()), text);
    changed();
}

void PictureSurface::TransparentCopy(const QImage& picture, int x, int y)
{
    auto keyed = m_keyed.find(picture.cacheKey());
    if (keyed == m_keyed.end()) {
        // White is the key colour: it becomes fully transparent, everything else stays opaque.
        QImage image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(1.0);
        for (int row = 0; row < image.height(); ++row) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
            for (int col = 0; col < image.width(); ++col)
                if ((line[col] & 0xFFFFFF) == 0xFFFFFF) line[col] = 0;
        }
        keyed = m_keyed.insert(picture.cacheKey(), std::move(image));
    }
    painter().drawImage(QRect(x, y, picture.width(), picture.height()), *keyed);
    changed();
}

const QImage& PictureSurface::Image()
{
    endPainting();
    m_dirty = false;
    return m_image;
}
