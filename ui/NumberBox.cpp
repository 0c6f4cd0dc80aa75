// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/NumberBox.h"

#include "ui/Accessible.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QSignalBlocker>

NumberBox::NumberBox(QWidget* parent)
    : QLineEdit(parent)
{
    installAccessibleFactory();
}

QRect NumberBox::characterRect(int offset) const
{
    const QString shown = displayText();
    if (offset < 0 || offset >= shown.size()) return QRect();
    // The cursor's place is the one the line edit tells; the others lie the text's advance from it.
    const QFontMetrics metrics = fontMetrics();
    const QRect cursor = cursorRect();
    const int origin = cursor.center().x() - metrics.horizontalAdvance(shown.left(cursorPosition()));
    const int left = origin + metrics.horizontalAdvance(shown.left(offset));
    const int width = metrics.horizontalAdvance(shown.mid(offset, 1));
    return QRect(mapToGlobal(QPoint(left, cursor.top())), QSize(width, cursor.height()));
}

void NumberBox::selectQuietly(bool all)
{
    // The line edit tells a screen reader of a new selection from its text's control, the child
    // object that keeps the text: quiet, that tells nothing.
    QObject* control = nullptr;
    for (QObject* child : children())
        if (qstrcmp(child->metaObject()->className(), "QWidgetLineControl") == 0) control = child;
    const QSignalBlocker quiet(control);
    if (all)
        selectAll();
    else
        deselect();
    update();
}

void NumberBox::focusInEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    if (QAccessible::isActive() && !hasSelectedText()
        && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason))
        selectQuietly(true);
    QLineEdit::focusInEvent(event);
}

void NumberBox::focusOutEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    if (QAccessible::isActive() && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        selectQuietly(false);
    QLineEdit::focusOutEvent(event);
}
