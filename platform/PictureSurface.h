// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/NumberPrints.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class ISurfaceOwner;

// A persistent picture in pixels with a back colour, a fore colour and a font, and the
// drawing operations of the game. Boxes include both corners. Colours are 0x00BBGGRR;
// one with the top bit set names a system colour. The image may be held at a higher
// device pixel ratio for sharp output; every coordinate stays in logical pixels.
class PictureSurface {
public:
    explicit PictureSurface(ISurfaceOwner* owner = nullptr, qreal devicePixelRatio = 1.0);
    ~PictureSurface();
    PictureSurface(const PictureSurface&) = delete;
    PictureSurface& operator=(const PictureSurface&) = delete;

    ISurfaceOwner* Owner() const { return m_owner; }
    void SetOwner(ISurfaceOwner* owner);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Each change of size keeps what overlaps, fills the rest with the back colour and tells the owner.
    void SetWidth(int width);
    void SetHeight(int height);

    qreal DevicePixelRatio() const { return m_dpr; }
    void SetDevicePixelRatio(qreal dpr);

    int32_t BackColor() const { return m_backColor; }
    void SetBackColor(int32_t color);
    int32_t ForeColor() const { return m_foreColor; }
    void SetForeColor(int32_t color) { m_foreColor = color; }

    double FontSize() const { return m_font.pointSizeF(); }
    void SetFontSize(double points);
    const QFont& Font() const { return m_font; }

    void Clear();
    // Clears only the box (both corners included) to the back colour, as Clear leaves it there.
    void ClearBox(const QRect& box);
    void FillBox(int x1, int y1, int x2, int y2, int32_t color);
    void OutlineBox(int x1, int y1, int x2, int y2, int32_t color);
    void Point(int x, int y, int32_t color);
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text) const;
    // Prints a number as the old platform did: sign place (a blank when not negative), digits, a blank.
    void PrintNumber(double x, double y, int64_t number);
    // Copies the picture with its top-left at (x, y), leaving out its white pixels.
    void TransparentCopy(const QImage& picture, int x, int y);

    // Where printing the number at (x, y) can leave ink: a box that holds every such pixel.
    QRect PrintReach(double x, double y, int64_t number);

    // While a clip is set every drawing operation changes only the pixels inside it, each
    // exactly as it would without the clip; Clear is the one exception.
    void SetClip(const QRect& clip);
    void ResetClip();
    // True when the picture can be drawn again in parts: at a whole number of device pixels
    // per pixel, where a clip falls on whole device pixels.
    bool CanDrawInParts() const { return m_dpr == qRound(m_dpr); }

    // Changes with every change of the pixels or of anything the drawing depends on (size,
    // pixel density, back colour, font, owner); no two pictures share a value.
    uint64_t Stamp() const { return m_stamp; }

    // The areas changed since they were last taken; taking them lets the owner hear of the next change.
    QRegion TakeChangedRegion();

    // The finished picture, for the screen and for tests.
    const QImage& Image();

    // Converts 0x00BBGGRR (or a system colour) to an RGB colour.
    static QColor ToQColor(int32_t color);
    // Changes whenever the system colours may have changed.
    static qint64 SystemColoursKey();

private:
    // A picture converted once to the form that copies with white left out.
    struct KeyedPicture {
        QImage image;
        bool onlyOpaqueOrClear = false; // every pixel fully opaque or fully transparent
    };

    QPainter& painter();
    void endPainting();
    void resize(int width, int height);
    void changed(const QRect& area, bool clipped = true);
    void restamp();
    QRgb backPixel() const;
    void fontChanged();
    const QFontMetricsF& metrics() const;

    // The pixels, written straight when the picture is at one device pixel per pixel.
    bool direct() const { return m_dpr == 1.0; }
    // Whether a box lies wholly outside the clip, so that drawing it changes nothing. Most of
    // what a clipped redraw of a changed cell's neighbours draws does, and is passed over at once.
    bool outsideClip(const QRect& box) const
    {
        return m_clip
            && (box.right() < m_clip->left() || box.left() > m_clip->right() || box.bottom() < m_clip->top()
                || box.top() > m_clip->bottom());
    }
    QRgb* scanLine(int y);
    static std::optional<QRgb> solidPixel(int32_t color);
    void fillPixels(const QRect& box, QRgb pixel);

    ISurfaceOwner* m_owner;
    qreal m_dpr;
    int m_width = 0;
    int m_height = 0;
    int32_t m_backColor = int32_t(0x8000000F);
    int32_t m_foreColor = 0;
    QFont m_font;
    QImage m_image;
    std::optional<QPainter> m_painter;
    // The image's pixels while it is open for drawing; null once it was handed out.
    uchar* m_bits = nullptr;
    qsizetype m_bytesPerLine = 0;
    // Pictures converted once, by cache key.
    QHash<qint64, KeyedPicture> m_keyed;
    // The font's measures on this picture, and the widths of the texts measured with them.
    mutable std::optional<QFontMetricsF> m_metrics;
    mutable QHash<QString, double> m_textWidths;
    // The numbers printed once and copied from then on, at one device pixel per pixel.
    NumberPrints m_prints;
    // The owner hears of a change once until the changed areas are next taken.
    bool m_dirty = false;
    std::vector<QRect> m_changedAreas;
    std::optional<QRect> m_clip;
    uint64_t m_stamp = 0;
};
