// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleTextInterface>
#include <QRect>
#include <QString>

// A read-only text for a screen reader: what the object shows, which a reader speaks and its
// review keys read. No selection, no caret to move, no geometry of its own characters.
class ReadOnlyAccessibleText : public QAccessibleTextInterface {
public:
    // The whole text, made when asked.
    virtual QString shownText() const = 0;

    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    QString text(int startOffset, int endOffset) const override
    {
        const QString whole = shownText();
        if (endOffset < 0 || endOffset > whole.size()) endOffset = int(whole.size());
        if (startOffset < 0) startOffset = 0;
        return startOffset >= endOffset ? QString() : whole.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(shownText().size()); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override { }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return QString();
    }
};
