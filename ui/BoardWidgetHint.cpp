// SPDX-License-Identifier: GPL-3.0-or-later
// BoardWidget, continued: the hint's marks over the board, drawn like the keyboard cursor: over
// the picture, never into it (the class is declared in BoardWidget.h).
#include "core/Hint.h"
#include "core/clsBoard.h"
#include "ui/Announcer.h"
#include "ui/BoardWidget.h"

#include <QAccessible>

#include <QPainter>

void BoardWidget::showHint(const Hint& hint)
{
    clearHint();
    if (hint.marksCell()) {
        m_hintShown = true;
        m_hintIsMine = hint.kind == Hint::Kind::Mine;
        m_hintCell = hint.cell;
        m_hintReasons = hint.reasons;
        updateHintArea();
    }
    announceHint(hint.sentence);
}

void BoardWidget::clearHint()
{
    // The sentence goes with the marks: a reader must not take it for a later board's description.
    if (!accessibleDescription().isEmpty()) setAccessibleDescription(QString());
    if (!m_hintShown) return;
    updateHintArea();
    m_hintShown = false;
    m_hintCell = QPoint(-1, -1);
    m_hintReasons.clear();
}

void BoardWidget::updateHintArea()
{
    update(cellRect(m_hintCell));
    for (const QPoint& p : m_hintReasons)
        update(cellRect(p));
}

void BoardWidget::paintHint(QPainter& painter) const
{
    const int w = m_board.CellWidth;
    const int h = m_board.CellHeight;
    if (w < 6 || h < 6) return;
    // A frame two pixels wide inside the cell's outline: green for a safe cell, red for a mine
    // (or a wrong flag's cell, which is safe too: green), blue around each number that proves it.
    const auto frame = [&](QPoint cell, const QColor& colour) {
        const QRect box(cell.x() * w + 1, cell.y() * h + 1, w - 1, h - 1);
        painter.fillRect(box.left(), box.top(), box.width(), 2, colour);
        painter.fillRect(box.left(), box.bottom() - 1, box.width(), 2, colour);
        painter.fillRect(box.left(), box.top(), 2, box.height(), colour);
        painter.fillRect(box.right() - 1, box.top(), 2, box.height(), colour);
    };
    for (const QPoint& p : m_hintReasons)
        frame(p, QColor(0, 64, 255));
    frame(m_hintCell, m_hintIsMine ? QColor(220, 0, 0) : QColor(0, 160, 0));
}

void BoardWidget::announceHint(const QString& sentence)
{
    setAccessibleDescription(sentence);
    // Orca does not speak a changed description; the announcer makes it say the sentence.
    if (m_announcer && QAccessible::isActive()) m_announcer->say(sentence);
}
