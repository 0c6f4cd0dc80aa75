// SPDX-License-Identifier: GPL-3.0-or-later
// Any text as the settings file's values, or any bytes as the whole file.  The input is
//
//   [how] [the rest]
//
// how, bit 0 clear: the rest is cut at its zero bytes into three texts that fill values of a
//                   file shaped as the game writes it (a missing text is empty);
// how, bit 0 set:   the rest is the whole file.
//
// Every setting must read as its default or as the whole number its text holds, and the two
// number rules must agree with plain readings of the same texts.

#include "platform/SettingsStore.h"
#include "platform/TextRules.h"
#include "store/clsSettings.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzScratch.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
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

struct NumberSetting {
    const char* section;
    const char* key;
    int32_t fallback;
    int32_t (clsSettings::*get)() const;
};

const NumberSetting kNumbers[] = {
    { "Global", "GameType", 0, &clsSettings::GameType },
    { "Global", "CellSize", 0, &clsSettings::CellSize },
    { "Global", "FontType", 0, &clsSettings::FontType },
    { "Global", "CustomWidth", 16, &clsSettings::CustomWidth },
    { "Global", "CustomHeight", 16, &clsSettings::CustomHeight },
    { "Global", "CustomMines", 40, &clsSettings::CustomMines },
    { "Colors", "LightCell", 0x00FFFFFF, &clsSettings::LightCell },
    { "Colors", "DarkCell", 0x007F7F7F, &clsSettings::DarkCell },
    { "Colors", "WrongCell", 0x000000FF, &clsSettings::WrongCell },
    { "Colors", "Background", int32_t(0x8000000F), &clsSettings::Background },
    { "Statistics", "GamesPlayed", 0, &clsSettings::GamesPlayed },
    { "Statistics", "GamesWon", 0, &clsSettings::GamesWon },
    { "Statistics", "GamesLost", 0, &clsSettings::GamesLost },
    { "Statistics", "GamesUnfinished", 0, &clsSettings::GamesUnfinished },
    { "Statistics", "GamesTimePlayed", 0, &clsSettings::GamesTimePlayed },
};

// Every setting as the store's text says it must read.
void checkSettings(const SettingsStore& store, const clsSettings& settings)
{
    for (const NumberSetting& n : kNumbers) {
        const auto text = store.read(QLatin1String(n.section), QLatin1String(n.key));
        const int32_t expected = text ? wholeNumber(*text).value_or(n.fallback) : n.fallback;
        FUZZ_CHECK((settings.*n.get)() == expected);
        if (text) checkTextRules(*text);
    }
    const auto sound = store.read(QStringLiteral("Global"), QStringLiteral("Sound"));
    const bool on = sound && sound->trimmed().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
    FUZZ_CHECK(settings.Sound() == (on ? -1 : 0));
    FUZZ_CHECK(settings.StatisticsReport().split(QStringLiteral("\r\n")).size() == 12);
}

QByteArray fileFrom(const uint8_t* data, size_t size)
{
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (data[0] & 1) return rest;
    QList<QByteArray> parts = rest.split('\0');
    while (parts.size() < 3)
        parts.append(QByteArray());
    return "[Global]\nGameType=" + parts[0] + "\nCellSize=" + parts[1] + "\nCustomWidth=" + parts[0]
        + "\nCustomHeight=" + parts[2] + "\nCustomMines=" + parts[1] + "\nSound=" + parts[1]
        + "\n[Colors]\nLightCell=" + parts[2] + "\nBackground=" + parts[0] + "\n[Statistics]\nGamesPlayed=" + parts[2]
        + "\nGamesTimePlayed=" + parts[1] + "\n";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    static QTemporaryDir dir(fuzzScratchFolder());
    FUZZ_CHECK(dir.isValid());
    // One name for every input, each written with a time of its own: Qt keeps a parsed file by
    // its name and parses it again only when its size or its time differs.  (A new name each
    // time would grow that cache on every input, and LeakSanitizer would scan after each.)
    static const QString path = dir.path() + QStringLiteral("/Brackenholt.conf");
    static qint64 serial = 0;
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QByteArray bytes = fileFrom(data, size);
        // Written out before the time is set, or the buffered write would set it to now.
        FUZZ_CHECK(file.write(bytes) == bytes.size() && file.flush());
        FUZZ_CHECK(file.setFileTime(
            QDateTime::fromSecsSinceEpoch(1'000'000'000 + ++serial), QFileDevice::FileModificationTime));
    }
    {
        SettingsStore store(path);
        clsSettings settings(store);
        checkSettings(store, settings);

        // A write stores the number as the game reads it back, and leaves the other settings as they read.
        const int32_t mines = settings.GameType() ^ settings.LightCell();
        settings.SetCustomMines(mines);
        settings.SetSound(int16_t(settings.CellSize()));
        FUZZ_CHECK(settings.CustomMines() == mines);
        FUZZ_CHECK(settings.Sound() == (int16_t(settings.CellSize()) != 0 ? -1 : 0));
        checkSettings(store, settings);
    }
    QFile::remove(path);

    // The texts the rules meet elsewhere: what the player types, the best-time list's count.
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    checkTextRules(QString::fromUtf8(rest));
    checkTextRules(QString::fromLatin1(rest));
    return 0;
}
