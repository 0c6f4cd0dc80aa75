// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QSqlQuery;
class QSqlRecord;

// Games of the history as a CSV file for a spreadsheet or a script: UTF-8, a header row, one game
// a line ending CR LF, fields quoted as RFC 4180 says. Numbers have a decimal point and the start
// is ISO 8601 in UTC, whatever the player's language; the words are English, as the header is.
class HistoryCsv {
public:
    // The header row's fields, in order.
    static QStringList header();

    // Writes the games a query selects (executed, not yet read), in its order, to path, the file
    // replaced whole or not at all (and a symbolic link there by the file). The query gives
    // the fields of the table `games` by name. False with the reason in why when the query or the
    // file fails.
    static bool write(QSqlQuery& games, const QString& path, QString* why);

    // One game's line, CR LF included, from a record holding the fields of the table `games`.
    static QByteArray line(const QSqlRecord& game);
    // A field as RFC 4180 writes it: in quotes, with its quotes doubled, when it holds a comma, a
    // quote, a CR or an LF; else as it is.
    static QString field(const QString& text);
    // Why a game counts in no personal best, from its NotCounted bits, reasons joined by ", ".
    static QString notCountedReasons(int32_t bits);
};
