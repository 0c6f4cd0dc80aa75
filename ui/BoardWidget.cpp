// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/BoardWidget.h"

#include "platform/PictureSurface.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {

int16_t buttonCode(Qt::MouseButton button)
{
    switch (button) {
        case Qt::LeftButton: return 1;
        case Qt::RightButton: return 2;
        case Qt::MiddleButton: return 4;
        default: return 0;
    }
}

int16_t buttonsHeld(Qt::MouseButtons buttons)
{
    return int16_t((buttons & Qt::LeftButton ? 1 : 0) + (buttons & Qt::RightButton ? 2 : 0)
        + (buttons & Qt::MiddleButton ? 4 : 0));
}

} // namespace

BoardWidget::BoardWidget(PictureSurface& surface, QWidget* parent)
    : QWidget(parent)
    , m_surface(surface)
{
    setObjectName(QStringLiteral("picBoard"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void BoardWidget::fitToSurface() { setFixedSize(m_surface.Width(), m_surface.Height()); }

void BoardWidget::surfaceChanged()
{
    // The surface hears of many changes in one DrawAll, and a handler may draw more than once:
    // the areas are taken when the event loop comes round, all at once.
    if (m_repaintAsked) return;
    m_repaintAsked = true;
    QMetaObject::invokeMethod(this, &BoardWidget::repaintChangedAreas, Qt::QueuedConnection);
}

void BoardWidget::repaintChangedAreas()
{
    m_repaintAsked = false;
    const QRegion areas = m_surface.TakeChangedRegion();
    if (!areas.isEmpty()) update(areas);
}

void BoardWidget::paintEvent(QPaintEvent* event)
{
    followDevicePixelRatio();
    QPainter painter(this);
    const QImage& image = m_surface.Image();
    const qreal dpr = image.devicePixelRatio();
    // Only what is asked for is copied: the window sends on to the screen what was painted.
    for (const QRect& area : event->region())
        painter.drawImage(area, image, QRectF(area.x() * dpr, area.y() * dpr, area.width() * dpr, area.height() * dpr));
}

void BoardWidget::followDevicePixelRatio()
{
    if (qFuzzyCompare(devicePixelRatioF(), m_surface.DevicePixelRatio())) return;
    m_surface.SetDevicePixelRatio(devicePixelRatioF());
    emit devicePixelRatioChanged();
}

void BoardWidget::mousePressEvent(QMouseEvent* event)
{
    const int16_t code = buttonCode(event->button());
    if (code != 0) emit mouseDown(code, event->position().x(), event->position().y());
}

void BoardWidget::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMove(buttonsHeld(event->buttons()), event->position().x(), event->position().y());
}

void BoardWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const int16_t code = buttonCode(event->button());
    if (code != 0) emit mouseUp(code, event->position().x(), event->position().y());
}
