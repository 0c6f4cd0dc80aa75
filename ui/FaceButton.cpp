// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FaceButton.h"

#include <QFrame>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>
#include <cmath>

namespace {
// Four faces in a few states each; more than this means something unforeseen keeps changing.
constexpr size_t kMostLooks = 32;

// The brush a window paints its background with.
const QBrush& backgroundOf(const QWidget* window) { return window->palette().brush(window->backgroundRole()); }
} // namespace

// Turning keeping on or off drops every kept picture and works out the background again: with
// keeping off, onlyBackgroundBeneath answers false, so the button stops claiming to be opaque and
// Qt repaints what lies beneath it as for a plain button.
void FaceButton::SetKeepsLooks(bool keeps)
{
    m_keepsLooks = keeps;
    m_looks.clear();
    CheckBeneath();
    update();
}

void FaceButton::CheckBeneath()
{
    // The attribute is set only when the answer changes, so repeated calls with nothing moved
    // leave the widget as it is.
    const bool opaque = onlyBackgroundBeneath();
    if (opaque != testAttribute(Qt::WA_OpaquePaintEvent)) setAttribute(Qt::WA_OpaquePaintEvent, opaque);
}

bool FaceButton::onlyBackgroundBeneath() const
{
    const QWidget* top = window();
    // A button that is its own window, or a window that is see-through or paints no background of
    // its own, has nothing plain beneath to copy.
    if (!m_keepsLooks || top == this || top->testAttribute(Qt::WA_TranslucentBackground)
        || top->testAttribute(Qt::WA_NoSystemBackground))
        return false;
    const QBrush& background = backgroundOf(top);
    if (background.style() != Qt::SolidPattern || !background.isOpaque()) return false;
    // From the button up to the window: at each level, the button's rectangle in the parent's
    // coordinates must meet no widget stacked beneath (children are listed bottom to top), and
    // the parent itself must paint nothing there.
    QRect area = rect();
    const QWidget* child = this;
    // Each pass moves area into the parent's coordinates by the child's position; e.g. a button at
    // (10, 5) inside a panel at (0, 40) covers its rectangle moved by (10, 45) in the window.
    for (const QWidget* parent = parentWidget(); parent; child = parent, parent = parent->parentWidget()) {
        area.translate(child->pos());
        for (const QObject* object : parent->children()) {
            // Siblings listed after the child are stacked above it and cover nothing beneath, so
            // the search stops at the child.
            if (object == child) break;
            const auto* sibling = qobject_cast<const QWidget*>(object);
            if (sibling && !sibling->isWindow() && sibling->geometry().intersects(area)) return false;
        }
        if (parent == top) return true;
        // Only a plain QWidget, or a QFrame whose border lies wholly outside the area, paints
        // nothing there; a subclass of either fails the exact meta-object test and counts as
        // painting.
        if (parent->autoFillBackground() || parent->testAttribute(Qt::WA_StyledBackground)) return false;
        const QMetaObject* kind = parent->metaObject();
        const bool paintsNothingThere = kind == &QWidget::staticMetaObject
            || (kind == &QFrame::staticMetaObject && static_cast<const QFrame*>(parent)->contentsRect().contains(area));
        if (!paintsNothingThere) return false;
    }
    // Reached only if the chain of parents ends without meeting the window.
    return false;
}

void FaceButton::moveEvent(QMoveEvent* event)
{
    QPushButton::moveEvent(event);
    // A move or a resize can bring the button over a sibling or off a frame's contents, so the
    // answer is worked out again.
    CheckBeneath();
}

void FaceButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    CheckBeneath();
}

void FaceButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::PaletteChange
        || event->type() == QEvent::StyleChange)
        CheckBeneath();
}

void FaceButton::paintBeneath(QPainter& painter) const
{
    // What the window would have painted beneath the button: its background, over the same area.
    if (PaintsBeneath()) painter.fillRect(rect(), backgroundOf(window()));
}

void FaceButton::paintEvent(QPaintEvent* event)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const qreal dpr = devicePixelRatioF();
    const bool keepable = m_keepsLooks && option.text.isEmpty() && dpr == std::floor(dpr)
        && style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
    if (!keepable) {
        {
            QPainter painter(this);
            // The painter is closed before the base class paints, since that opens a painter of
            // its own on the same widget.
            paintBeneath(painter);
        }
        QPushButton::paintEvent(event);
        return;
    }
    const auto same = [&](const Look& look) {
        return look.state == option.state && look.features == int(option.features)
            && look.icon == option.icon.cacheKey() && look.iconSize == option.iconSize
            && look.size == option.rect.size() && look.dpr == dpr && look.palette == option.palette.cacheKey()
            && look.style == style();
    };
    auto found = std::find_if(m_looks.begin(), m_looks.end(), same);
    if (found == m_looks.end()) {
        // At 32 kept looks all are dropped before the new one is kept, so the list never grows
        // past that.
        if (m_looks.size() >= kMostLooks) m_looks.clear();
        // The picture is sized in device pixels, e.g. 26×26 at a ratio of 2 gives 52×52, and told
        // its ratio so the style draws in the button's own coordinates.
        QPixmap picture(option.rect.size() * dpr);
        picture.setDevicePixelRatio(dpr);
        // A transparent start keeps the rounded corners see-through, so paintBeneath's background
        // shows there.
        picture.fill(Qt::transparent);
        {
            QStylePainter painter(&picture, this);
            painter.drawControl(QStyle::CE_PushButton, option);
        }
        m_looks.push_back({ option.state, int(option.features), option.icon.cacheKey(), option.iconSize,
            option.rect.size(), dpr, option.palette.cacheKey(), style(), picture });
        found = m_looks.end() - 1;
    }
    QPainter painter(this);
    paintBeneath(painter);
    painter.drawPixmap(option.rect.topLeft(), found->picture);
}
