// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/clsBoard.h"

#include <QString>
#include <QStringList>

// Boards as pictures, one text line per row:
//   '*' a mine, '.' a safe cell (both covered); 'F' a flagged safe cell, 'M' a flagged mine;
//   'o' an uncovered safe cell. Counts are worked out afterwards.
inline void LoadBoard(clsBoard& board, const QString& picture)
{
    const QStringList rows = picture.trimmed().split(u'\n');
    board.Height = int32_t(rows.size()) - 1;
    board.Width = int32_t(rows[0].trimmed().size()) - 1;
    board.AllocateBoard();
    int32_t mines = 0;
    for (int32_t y = 0; y <= board.Height; ++y) {
        const QString row = rows[y].trimmed();
        for (int32_t x = 0; x <= board.Width; ++x) {
            Cell& cell = board.At(x, y);
            const QChar c = row[x];
            cell.Mine = (c == u'*' || c == u'M') ? kSet : kClear;
            cell.Flag = (c == u'F' || c == u'M') ? kSet : kClear;
            cell.Selected = c == u'o' ? kSet : kClear;
            mines += cell.Mine != 0;
        }
    }
    board.Mines = mines;
    board.RefreshValues();
}

// What the player sees: '#' covered, 'F' flagged, '*' an uncovered mine, a digit or '.' (0) uncovered.
inline QString ShowBoard(const clsBoard& board)
{
    QStringList rows;
    for (int32_t y = 0; y <= board.Height; ++y) {
        QString row;
        for (int32_t x = 0; x <= board.Width; ++x) {
            const Cell& cell = board.At(x, y);
            if (cell.Flag != 0)
                row += u'F';
            else if (cell.Selected == 0)
                row += u'#';
            else if (cell.Mine != 0)
                row += u'*';
            else
                row += cell.Value == 0 ? QChar(u'.') : QChar(u'0' + cell.Value);
        }
        rows << row;
    }
    return rows.join(u'\n');
}
