// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Number.h"

#include "platform/TextRules.h"
#include "ui/Accessible.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QtMath>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int twipsPerPixel = 15;

int toPixels(int twips) { return qRound(twips / double(twipsPerPixel)); }

} // namespace

Number::Number(QWidget* parent)
    : QWidget(parent)
{
    // The picture covers every pixel, so nothing behind it needs drawing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    installAccessibleFactory();
    SetupLetters(0);
    PaintText(m_text);
}

void Number::SetText(const QString& value)
{
    const QString old = m_text;
    m_text = value;
    if (value == old) return;
    emit Change();
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, TextRules::RoundToInt32(TextRules::ReadNumber(m_text)));
        QAccessible::updateAccessibility(&event);
    }
    PaintText(m_text);
}

void Number::SetLetterType(int32_t charType)
{
    m_letterType = charType;
    SetupLetters(charType);
    // The picture is always drawn again, but reaches the screen only when it looks different.
    const QImage shown = m_picture;
    drawPicture(m_text);
    if (m_picture != shown) update();
}

void Number::SetupLetters(int32_t charType)
{
    QString stripPath;
    if (charType == 0) {
        m_letterWidth = 195;
        m_controlHeight = 400;
        stripPath = QStringLiteral(":/pictures/digits_red.png");
    } else if (charType == 1) {
        m_letterWidth = 210;
        m_controlHeight = 430;
        stripPath = QStringLiteral(":/pictures/digits_green.png");
    } else {
        // There are only two strips: any other type keeps the one shown, with its metrics,
        // rather than leave the counter without digits.
        return;
    }
    setFixedHeight(controlHeightPixels());

    m_strip = QImage(stripPath).convertToFormat(QImage::Format_RGB32);
    const auto height = int16_t(TextRules::RoundHalfEven(m_strip.height() * double(twipsPerPixel)));
    for (int i = 0; i < int(m_letters.size()); ++i)
        m_letters[size_t(i)] = Letter { int16_t(m_letterWidth), height, 0, int16_t(i * m_letterWidth) };
    m_stripIndex = charType;
}

void Number::PaintText(const QString& text)
{
    drawPicture(text);
    update();
}

void Number::drawPicture(const QString& text)
{
    const int width = std::max(0, this->width());
    const int height = controlHeightPixels();

    // The letters are laid out at one pixel per logical pixel, as plain copies of the strip.
    QImage logical(width, height, QImage::Format_RGB32);
    logical.fill(Qt::black);
    int x = 0;
    for (const QChar c : text) {
        const int left = toPixels(x);
        // Letters only move right, so once one starts past the edge none is seen.
        if (left >= width) break;
        const int index = (c >= u'0' && c <= u'9') ? c.unicode() - u'0' : 10;
        const Letter& letter = m_letters[size_t(index)];
        const QRect source(
            toPixels(letter.SrcLeft), toPixels(letter.SrcTop), toPixels(letter.Width), toPixels(letter.Height));
        // A letter the strip does not hold whole (the green strip has no empty position)
        // stays an empty black place.
        if (m_strip.rect().contains(source)) {
            const int columns = std::min(source.width(), width - left);
            const int rows = std::min(source.height(), height);
            for (int row = 0; row < rows; ++row) {
                const auto* from = reinterpret_cast<const QRgb*>(m_strip.constScanLine(source.top() + row));
                auto* to = reinterpret_cast<QRgb*>(logical.scanLine(row));
                std::memcpy(to + left, from + source.left(), size_t(columns) * sizeof(QRgb));
            }
        }
        x += letter.Width;
    }

    // On a denser screen every logical pixel becomes a block of device pixels, without
    // smoothing, so the segments keep their hard edges.
    const qreal dpr = devicePixelRatioF();
    if (dpr == 1.0) {
        m_picture = logical;
    } else {
        // The mines counter changes with every flag, so the enlarging is kept cheap: each
        // device column's logical column is worked out once, and a device row that repeats
        // the logical row above it is a copy of the row already made.
        QImage device(qCeil(width * dpr), qCeil(height * dpr), QImage::Format_RGB32);
        std::vector<int> fromColumn(size_t(device.width()));
        for (int dx = 0; dx < device.width(); ++dx)
            fromColumn[size_t(dx)] = std::min(width - 1, int((dx + 0.5) / dpr));
        int lastRow = -1;
        for (int dy = 0; dy < device.height(); ++dy) {
            const int sy = std::min(height - 1, int((dy + 0.5) / dpr));
            auto* to = reinterpret_cast<QRgb*>(device.scanLine(dy));
            if (sy == lastRow) {
                std::memcpy(to, device.constScanLine(dy - 1), size_t(device.width()) * sizeof(QRgb));
                continue;
            }
            const auto* from = reinterpret_cast<const QRgb*>(logical.constScanLine(sy));
            for (int dx = 0; dx < device.width(); ++dx)
                to[dx] = from[fromColumn[size_t(dx)]];
            lastRow = sy;
        }
        m_picture = device;
    }
    m_picture.setDevicePixelRatio(dpr);
    m_pictureWidth = width;
}

int Number::controlHeightPixels() const { return toPixels(m_controlHeight); }

void Number::paintEvent(QPaintEvent*)
{
    // Moved to a screen of another density: the picture is drawn again for it.
    if (m_picture.devicePixelRatio() != devicePixelRatioF()) drawPicture(m_text);
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}

void Number::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The height belongs to the strip, not to the host.
    if (height() != controlHeightPixels()) {
        resize(width(), controlHeightPixels());
        return;
    }
    if (width() != m_pictureWidth) PaintText(m_text);
}

void Number::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) m_pressed = true;
    QWidget::mousePressEvent(event);
}

void Number::mouseReleaseEvent(QMouseEvent* event)
{
    // A click is a press and a release of the left button both on the counter.
    if (event->button() == Qt::LeftButton) {
        const bool clicked = m_pressed && rect().contains(event->position().toPoint());
        m_pressed = false;
        if (clicked) emit Click();
    }
    QWidget::mouseReleaseEvent(event);
}
