// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/BoardWidget.h"

#include "platform/PictureSurface.h"

#include <QMouseEvent>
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

void BoardWidget::paintEvent(QPaintEvent*)
{
    followDevicePixelRatio();
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_surface.Image());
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
