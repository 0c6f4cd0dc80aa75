// SPDX-License-Identifier: GPL-3.0-or-later
// Any text as the settings' stored values.  The input is
//
//   [how] [the rest]
//
// how, bit 0 clear: the rest is cut at its zero bytes into three texts, which stand for the
//                   values of the keys as a settings file holds them (a missing text is empty);
// how, bit 0 set:   the rest is one text, standing for every value;
// how, bit 1 set:   the keys are absent instead;
// how, bits 2-3:     which text the two number rules are checked on (0-2, or 3: the rest as
//                    Latin-1, as the best-time list's count is read);
// how, bits 4-5 set: the statistics report is made from the counters.
// (Each input checks a part: the checks cost more than the decoding, and the fuzzer finds the mixes.)
//
// Every setting must decode as its default or as the whole number its text holds, and the two
// number rules must agree with plain readings of the same texts.  All of it runs in memory: the
// settings file itself is the stand-in's own business, tested apart.

#include "platform/TextRules.h"
#include "store/clsSettings.h"
#include "tests/fuzz/FuzzCheck.h"

#include <QList>
#include <QRegularExpression>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// The text as a whole 32-bit number, read digit by digit and range-checked as text, so that
// it shares nothing with the parser it checks but Qt's notion of blanks around it.
std::optional<int32_t> wholeNumber(QStringView text)
{
    QStringView t = text.trimmed();
    bool negative = false;
    if (!t.isEmpty() && (t[0] == u'-' || t[0] == u'+')) {
        negative = t[0] == u'-';
        t = t.mid(1);
    }
    if (t.isEmpty()) return std::nullopt;
    for (const QChar c : t)
        if (c < u'0' || c > u'9') return std::nullopt;
    while (t.size() > 1 && t[0] == u'0')
        t = t.mid(1);
    const QString limit = negative ? QStringLiteral("2147483648") : QStringLiteral("2147483647");
    if (t.size() > limit.size() || (t.size() == limit.size() && t.compare(limit) > 0)) return std::nullopt;
    int64_t value = 0;
    for (const QChar c : t)
        value = value * 10 + (c.unicode() - u'0');
    return int32_t(negative ? -value : value);
}

QString withoutBlanks(QStringView text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text)
        if (!isBlank(c)) kept += c;
    return kept;
}

void checkTextRules(const QString& text)
{
    const std::optional<int32_t> whole = TextRules::ParseWholeInt32(text);
    FUZZ_CHECK(whole == wholeNumber(text));

    const double number = TextRules::ReadNumber(text);
    FUZZ_CHECK(std::isfinite(number));
    (void)TextRules::RoundToInt32(number);

    // Blanks are skipped wherever they stand, so taking them out changes nothing.
    const QString packed = withoutBlanks(text);
    FUZZ_CHECK(TextRules::ReadNumber(packed) == number);

    // The number is the longest decimal number at the start; the C library reads the same.
    static const QRegularExpression leading(
        QStringLiteral("^[+-]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?"));
    const QRegularExpressionMatch match = leading.match(packed);
    if (!match.hasMatch()) {
        FUZZ_CHECK(number == 0.0);
        return;
    }
    const QByteArray digits = match.captured().toLatin1();
    errno = 0;
    const double expected = std::strtod(digits.constData(), nullptr);
    if (errno == 0) {
        FUZZ_CHECK(number == expected);
    } else if (std::isinf(expected)) {
        FUZZ_CHECK(
            number == (expected < 0 ? std::numeric_limits<double>::lowest() : std::numeric_limits<double>::max()));
    } else if (expected == 0.0) {
        FUZZ_CHECK(number == 0.0);
    }
    // A whole number with no blanks around it but those the scanner skips reads the same both ways.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    if (whole && QStringView(text).mid(first, last - first) == QStringView(text).trimmed())
        FUZZ_CHECK(number == double(*whole));
}

// The settings with their defaults, and which of the three texts each one is given.
struct NumberSetting {
    const char* key;
    int32_t fallback;
    int text;
};

const NumberSetting kNumbers[] = {
    { "GameType", 0, 0 },
    { "CellSize", 0, 1 },
    { "FontType", 0, 2 },
    { "CustomWidth", 16, 0 },
    { "CustomHeight", 16, 2 },
    { "CustomMines", 40, 1 },
    { "LightCell", 0x00FFFFFF, 2 },
    { "DarkCell", 0x007F7F7F, 1 },
    { "WrongCell", 0x000000FF, 0 },
    { "Background", int32_t(0x8000000F), 0 },
    { "GamesPlayed", 0, 2 },
    { "GamesWon", 0, 0 },
    { "GamesLost", 0, 1 },
    { "GamesUnfinished", 0, 2 },
    { "GamesTimePlayed", 0, 1 },
};

int32_t decoded(const NumberSetting& n, const std::optional<QString>& text)
{
    const int32_t value = clsSettings::DecodeNumber(text, n.fallback);
    FUZZ_CHECK(value == (text ? wholeNumber(*text).value_or(n.fallback) : n.fallback));
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const QByteArray rest = QByteArray::fromRawData(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    // The three texts as views of the input, without copies.
    QByteArray parts[3] = { rest, rest, rest };
    if (!(data[0] & 1)) {
        qsizetype from = 0;
        for (QByteArray& part : parts) {
            const qsizetype nul = from <= rest.size() ? rest.indexOf('\0', from) : -1;
            const qsizetype end = nul < 0 ? rest.size() : nul;
            part = from <= rest.size() ? QByteArray::fromRawData(rest.constData() + from, end - from) : QByteArray();
            from = nul < 0 ? rest.size() + 1 : nul + 1;
        }
    }
    const bool absent = data[0] & 2;
    std::optional<QString> texts[3];
    for (int i = 0; i < 3; ++i) {
        // A settings file is UTF-8, and Qt gives its values back as they decode.
        if (!absent) texts[i] = QString::fromUtf8(parts[i]);
    }

    int32_t values[std::size(kNumbers)];
    for (size_t k = 0; k < std::size(kNumbers); ++k)
        values[k] = decoded(kNumbers[k], texts[kNumbers[k].text]);

    // The board is drawn at a size the menu offers, whatever the stored one.
    const int32_t cellSize = values[1];
    const int32_t drawn = clsSettings::DrawableCellSize(cellSize);
    FUZZ_CHECK(drawn >= 0 && drawn <= 2);
    FUZZ_CHECK(drawn == cellSize || ((cellSize < 0 || cellSize > 2) && drawn == 0));

    const bool on = texts[1] && texts[1]->trimmed().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
    FUZZ_CHECK(clsSettings::DecodeTrueFalse(texts[1]) == (on ? -1 : 0));

    // The report shows the counters as read: twelve lines, the whole numbers at their ends.
    if ((data[0] & 0x30) == 0x30) {
        const QString report
            = clsSettings::StatisticsReport(values[11], values[12], values[13], values[10], values[14]);
        const QStringList lines = report.split(QStringLiteral("\r\n"));
        FUZZ_CHECK(lines.size() == 12);
        FUZZ_CHECK(lines[2].endsWith(u'\t' + QString::number(values[11])));
        FUZZ_CHECK(lines[5].endsWith(u'\t' + QString::number(values[10])));
        FUZZ_CHECK(lines[10].endsWith(u'\t' + QString::number(values[14])));
    }

    // The texts the rules meet elsewhere: the values themselves, what the player types, the
    // best-time list's count.
    const int ruled = (data[0] >> 2) & 3;
    if (ruled == 3)
        checkTextRules(QString::fromLatin1(rest));
    else if (texts[ruled])
        checkTextRules(*texts[ruled]);
    return 0;
}
