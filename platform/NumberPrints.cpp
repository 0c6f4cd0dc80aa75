// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/NumberPrints.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The smallest box around every pixel of the image that is not the back colour; empty when none.
QRect changedBox(const QImage& image, QRgb back)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] != back) box |= QRect(x, y, 1, 1);
    }
    return box;
}

QImage blankImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(NumberPrints::DotsPerMeter);
    image.setDotsPerMeterY(NumberPrints::DotsPerMeter);
    return image;
}

} // namespace

QString NumberPrints::Text(int64_t number)
{
    return (number < 0 ? QString::number(number) : u' ' + QString::number(number)) + u' ';
}

void NumberPrints::SetFont(const QFont& font)
{
    m_font = font;
    m_metrics.reset();
    m_printed.clear();
}

// The font's measures on a picture at the game's resolution, as on every picture it prints on.
const QFontMetricsF& NumberPrints::metrics()
{
    if (!m_metrics) {
        const QImage device = blankImage(1, 1);
        m_metrics.emplace(m_font, &device);
    }
    return *m_metrics;
}

std::pair<NumberPrints::Key, QPoint> NumberPrints::place(int64_t number, const QPointF& at)
{
    const double left = std::floor(at.x());
    const double top = std::floor(at.y());
    return { Key { number, at.x() - left, at.y() - top }, QPoint(int(left), int(top)) };
}

// A number printed by QPainter at (x, y) on a picture filled with the back colour.
QImage NumberPrints::numberImage(
    const QString& text, double x, double y, QRgb pen, QRgb back, int width, int height) const
{
    QImage image = blankImage(width, height);
    image.fill(back);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.setFont(m_font);
    p.setPen(QColor::fromRgb(pen));
    p.drawText(QPointF(x, y), text);
    return image;
}

// QPainter prints the number on a scratch picture with room all round, at the key's fraction of a pixel.
std::pair<QImage, int> NumberPrints::scratchPrint(const Key& key, QRgb pen, QRgb back)
{
    const QString text = Text(key.number);
    const QFontMetricsF& m = metrics();
    const int pad = qCeil(m.height()) + 4;
    const QImage image = numberImage(
        text, pad + key.fractionX, pad + key.fractionY, pen, back, qCeil(m.horizontalAdvance(text)) + 2 * pad, 2 * pad);
    return { image, pad };
}

NumberPrints::PrintedNumber& NumberPrints::printedNumber(const Key& key)
{
    auto printed = m_printed.find(key);
    if (printed == m_printed.end()) {
        // Where any ink can fall: light on dark and dark on light show every touched pixel.
        const auto [light, pad] = scratchPrint(key, qRgb(255, 255, 255), qRgb(0, 0, 0));
        QRect box = changedBox(light, qRgb(0, 0, 0))
            | changedBox(scratchPrint(key, qRgb(0, 0, 0), qRgb(255, 255, 255)).first, qRgb(255, 255, 255));
        if (!box.isEmpty()) box = box.adjusted(-1, -1, 1, 1).translated(-pad, -pad);
        if (m_printed.size() > 1024) m_printed.clear();
        printed = m_printed.insert(key, PrintedNumber { box, {} });
    }
    return *printed;
}

QRect NumberPrints::Reach(int64_t number, const QPointF& at)
{
    const auto [key, whole] = place(number, at);
    const QRect box = printedNumber(key).box;
    return box.isEmpty() ? QRect() : box.translated(whole);
}

std::optional<QRect> NumberPrints::Copy(
    int64_t number, const QPointF& at, QRgb pen, const QRect& within, const Pixels& pixels)
{
    const auto [key, whole] = place(number, at);
    PrintedNumber& printed = printedNumber(key);
    if (printed.box.isEmpty()) return QRect(); // no ink at all: QPainter would change no pixel

    const QRect target = printed.box.translated(whole);
    if (!within.contains(target)) return std::nullopt;
    const QRgb back = pixels.row(target.top())[target.left()];
    for (int y = target.top(); y <= target.bottom(); ++y) {
        const QRgb* line = pixels.row(y) + target.left();
        if (std::any_of(line, line + target.width(), [back](QRgb p) { return p != back; })) return std::nullopt;
    }

    auto print = std::find_if(
        printed.prints.begin(), printed.prints.end(), [&](const Print& p) { return p.pen == pen && p.back == back; });
    if (print == printed.prints.end()) {
        const auto [image, pad] = scratchPrint(key, pen, back);
        printed.prints.push_back(Print { pen, back, image.copy(printed.box.translated(pad, pad)) });
        print = printed.prints.end() - 1;
    }
    const size_t bytes = size_t(target.width()) * sizeof(QRgb);
    for (int y = 0; y < target.height(); ++y)
        std::memcpy(pixels.row(target.top() + y) + target.left(), print->pixels.constScanLine(y), bytes);
    return target;
}
