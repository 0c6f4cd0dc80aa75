// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/NumberBox.h"

#include "ui/Accessible.h"

#include <QFontMetrics>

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
