// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/HistoryCsv.h"

#include "platform/CheckedFile.h"
#include "store/GameRecord.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <array>
#include <optional>

namespace {

// A ratio with a decimal point and four places; empty without a divisor.
QString ratio(std::optional<double> value) { return value ? QString::number(*value, 'f', 4) : QString(); }

// The quotient of part over whole as a double, or nothing when whole is zero or negative, so that
// ratio() leaves the field empty; divided(30, 0) gives an empty field rather than an infinity.
std::optional<double> divided(int64_t part, int64_t whole)
{
    if (whole <= 0) return std::nullopt;
    return double(part) / double(whole);
}

// Milliseconds as seconds with three places, counted in whole numbers so nothing is rounded.
QString seconds(int64_t ms)
{
    // The sign is kept apart and the magnitude is split by integer division and remainder. For
    // example, -1234 gives "-", "1", "." and "234", and 5 gives "0.005" because the remainder is
    // padded to three digits with zeros.
    const QString sign = ms < 0 ? QStringLiteral("-") : QString();
    const int64_t magnitude = ms < 0 ? -ms : ms;
    return sign + QString::number(magnitude / 1000) + u'.'
        + QStringLiteral("%1").arg(magnitude % 1000, 3, 10, QLatin1Char('0'));
}

// Codes 0 to 3 have names. Any other value is written as its number, so the field is never empty.
QString typeWord(int32_t gameType)
{
    switch (gameType) {
        case 0: return QStringLiteral("Beginner");
        case 1: return QStringLiteral("Intermediate");
        case 2: return QStringLiteral("Expert");
        case 3: return QStringLiteral("Custom");
        default: return QString::number(gameType);
    }
}

// Anything other than Won or Lost, including a value outside the enumeration, reads as Unfinished.
QString outcomeWord(int32_t outcome)
{
    switch (RecordOutcome(outcome)) {
        case RecordOutcome::Won: return QStringLiteral("Won");
        case RecordOutcome::Lost: return QStringLiteral("Lost");
        default: return QStringLiteral("Unfinished");
    }
}

} // namespace

// Twenty names, in the same order as the fields line() builds; a column added to one must be added
// to the other at the same place.
QStringList HistoryCsv::header()
{
    return { QStringLiteral("id"), QStringLiteral("started"), QStringLiteral("type"), QStringLiteral("columns"),
        QStringLiteral("rows"), QStringLiteral("mines"), QStringLiteral("mode"), QStringLiteral("outcome"),
        QStringLiteral("time_s"), QStringLiteral("3bv"), QStringLiteral("solved_3bv"), QStringLiteral("left_clicks"),
        QStringLiteral("right_clicks"), QStringLiteral("chord_clicks"), QStringLiteral("effective_clicks"),
        QStringLiteral("3bv_per_s"), QStringLiteral("ioe"), QStringLiteral("correctness"), QStringLiteral("throughput"),
        QStringLiteral("not_counted") };
}

QString HistoryCsv::field(const QString& text)
{
    // Returned as it is unless it holds one of the four characters. For example, a,b becomes
    // "a,b", and say "x" becomes "say ""x""" with each inner quote doubled.
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\r') && !text.contains(u'\n')) return text;
    return u'"' + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

QString HistoryCsv::notCountedReasons(int32_t bits)
{
    // The reasons follow the order of this table, not the order of the bits. Bits not named here
    // are ignored, and zero bits give an empty field.
    static const std::array<std::pair<NotCounted, const char*>, 5> reasons { { { NotCounted::Hint, "Hint" },
        { NotCounted::Odds, "Odds" }, { NotCounted::PlayedAgain, "Played again" }, { NotCounted::Imported, "Imported" },
        { NotCounted::OpenedFromFile, "Opened from a file" } } };
    QStringList told;
    for (const auto& [reason, text] : reasons)
        if (bits & int32_t(reason)) told << QString::fromLatin1(text);
    return told.join(QStringLiteral(", "));
}

QByteArray HistoryCsv::line(const QSqlRecord& game)
{
    // Reads a column of the record by name as a 64-bit integer, so every count and time below is
    // taken at that width.
    const auto number = [&](const char* name) { return game.value(QLatin1String(name)).toLongLong(); };
    const int64_t left = number("left_clicks"), right = number("right_clicks"), chord = number("chord_clicks");
    // The sum of the three kinds of click is the divisor of both ioe and correctness.
    const int64_t clicks = left + right + chord;
    const int64_t effective = number("effective_clicks");
    const int64_t bbbv = number("bbbv"), solved = number("solved_bbbv"), timeMs = number("time_ms");
    // Only a won game gets a 3BV/s, because a lost game's time does not stand for the whole board.
    const bool won = RecordOutcome(number("outcome")) == RecordOutcome::Won;
    // For example, 60 3BV in 30000 ms gives 60000 / 30000 = "2.0000" 3BV/s. ioe is solved over all
    // clicks, correctness is effective over all clicks, and throughput is solved over effective. A
    // zero divisor leaves that field empty.
    const QStringList fields { QString::number(number("id")),
        QDateTime::fromMSecsSinceEpoch(number("started_at"), Qt::UTC).toString(Qt::ISODateWithMs),
        typeWord(int32_t(number("game_type"))), QString::number(number("columns")), QString::number(number("rows")),
        QString::number(number("mines")),
        number("no_guess") != 0 ? QStringLiteral("No guessing") : QStringLiteral("Classic"),
        outcomeWord(int32_t(number("outcome"))), seconds(timeMs), QString::number(bbbv), QString::number(solved),
        QString::number(left), QString::number(right), QString::number(chord), QString::number(effective),
        ratio(won ? divided(bbbv * 1000, timeMs) : std::nullopt), ratio(divided(solved, clicks)),
        ratio(divided(effective, clicks)), ratio(divided(solved, effective)),
        notCountedReasons(int32_t(number("not_counted"))) };
    QStringList quoted;
    for (const QString& text : fields)
        quoted << field(text);
    // Every line ends in CR LF, including the last, and is encoded as UTF-8.
    return (quoted.join(u',') + QStringLiteral("\r\n")).toUtf8();
}

bool HistoryCsv::write(QSqlQuery& games, const QString& path, QString* why)
{
    const auto fail = [&](const QString& reason) {
        if (why) *why = reason;
        return false;
    };
    // A query that was never executed, or that failed, is refused with its own error before
    // anything is gathered.
    if (!games.isActive()) return fail(games.lastError().text());
    QStringList names;
    // The header names go through the same quoting as the data.
    for (const QString& name : header())
        names << field(name);
    // Gathered whole (some 150 bytes a game), then put in place as every stored file is: never
    // through a symbolic link, and the old file as it was on any failure.
    QByteArray bytes = (names.join(u',') + QStringLiteral("\r\n")).toUtf8();
    while (games.next())
        bytes += line(games.record());
    // Distinguishes a row read that failed from the end of the rows. Because this check comes
    // before the write, a failed read leaves the file at path untouched.
    if (games.lastError().isValid()) return fail(games.lastError().text());
    QString reason;
    if (!CheckedFile::Write(path, bytes, reason)) return fail(reason);
    return true;
}
