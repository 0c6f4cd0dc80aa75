// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/clsSettings.h"

#include "platform/SettingsStore.h"
#include "platform/TextRules.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

namespace {

constexpr const char* kGlobal = "Global";
constexpr const char* kColors = "Colors";
constexpr const char* kStatistics = "Statistics";
constexpr const char* kHistory = "History";

// Rounds to two decimals (halves to the even digit) and shows the shortest text.
QString twoDecimals(double value)
{
    const double rounded = TextRules::RoundHalfEven(value * 100.0) / 100.0;
    QString text = QString::number(rounded, 'f', 2);
    // 0.5 gives "0.50" and then "0.5"; 2 gives "2.00" and then "2".
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    // A negative value that rounds to zero would otherwise show as "-0".
    if (text == QStringLiteral("-0")) text = QStringLiteral("0");
    // QLocale() is the user's locale unless the program sets another.
    return text.replace(u'.', QLocale().decimalPoint());
}

} // namespace

clsSettings::clsSettings(SettingsStore& store)
    : m_store(store)
{
}

int32_t clsSettings::DecodeNumber(const std::optional<QString>& text, int32_t fallback)
{
    if (!text) return fallback;
    // A missing value, or text that ParseWholeInt32 gives no number for, yields the fallback.
    return TextRules::ParseWholeInt32(*text).value_or(fallback);
}

int16_t clsSettings::DecodeTrueFalse(const std::optional<QString>& text)
{
    if (!text) return 0;
    // Only "True", in any case and with blanks around it, reads as -1. Anything else, including a
    // missing value, reads as 0.
    return text->trimmed().compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0 ? -1 : 0;
}

int32_t clsSettings::readNumber(const char* section, const char* key, int32_t fallback) const
{
    return DecodeNumber(m_store.read(QLatin1String(section), QLatin1String(key)), fallback);
}

void clsSettings::writeNumber(const char* section, const char* key, int32_t value)
{
    // m_lastWriteOk reports only the latest write.
    m_lastWriteOk = m_store.write(QLatin1String(section), QLatin1String(key), QString::number(value));
}

void clsSettings::countNumber(const char* key, int32_t value)
{
    // Another copy of the game may count too: what is stored is the change from the count this
    // run sees, added to the count on disk when the write happens.
    const int64_t change = int64_t(value) - readNumber(kStatistics, key, 0);
    m_lastWriteOk
        = m_store.change(QLatin1String(kStatistics), QLatin1String(key), [change](const std::optional<QString>& text) {
              return QString::number(TextRules::ClampToInt32(int64_t(DecodeNumber(text, 0)) + change));
          });
}

// Each property uses its own name as the key in its section, with the default when the value is
// missing or not a whole number.
#define BH_NUMBER_PROPERTY(Name, Section, Default)                                                                     \
    int32_t clsSettings::Name() const { return readNumber(Section, #Name, Default); }                                  \
    void clsSettings::Set##Name(int32_t value) { writeNumber(Section, #Name, value); }

BH_NUMBER_PROPERTY(GameType, kGlobal, 0)
BH_NUMBER_PROPERTY(CellSize, kGlobal, 0)
BH_NUMBER_PROPERTY(FontType, kGlobal, 0)
BH_NUMBER_PROPERTY(CustomWidth, kGlobal, 16)
BH_NUMBER_PROPERTY(CustomHeight, kGlobal, 16)
BH_NUMBER_PROPERTY(CustomMines, kGlobal, 40)
BH_NUMBER_PROPERTY(LightCell, kColors, 0x00FFFFFF)
BH_NUMBER_PROPERTY(DarkCell, kColors, 0x007F7F7F)
BH_NUMBER_PROPERTY(WrongCell, kColors, 0x000000FF)
BH_NUMBER_PROPERTY(Background, kColors, int32_t(0x8000000F))

#define BH_COUNTER_PROPERTY(Name)                                                                                      \
    int32_t clsSettings::Name() const { return readNumber(kStatistics, #Name, 0); }                                    \
    void clsSettings::Set##Name(int32_t value) { countNumber(#Name, value); }

BH_COUNTER_PROPERTY(GamesPlayed)
BH_COUNTER_PROPERTY(GamesWon)
BH_COUNTER_PROPERTY(GamesLost)
BH_COUNTER_PROPERTY(GamesUnfinished)
BH_COUNTER_PROPERTY(GamesTimePlayed)

#undef BH_NUMBER_PROPERTY
#undef BH_COUNTER_PROPERTY

int16_t clsSettings::Sound() const
{
    return DecodeTrueFalse(m_store.read(QLatin1String(kGlobal), QLatin1String("Sound")));
}

void clsSettings::SetSound(int16_t value)
{
    // Any nonzero value is stored as "True" and reads back as -1.
    m_lastWriteOk = m_store.write(
        QLatin1String(kGlobal), QStringLiteral("Sound"), value != 0 ? QStringLiteral("True") : QStringLiteral("False"));
}

int16_t clsSettings::NoGuess() const
{
    return DecodeTrueFalse(m_store.read(QLatin1String(kGlobal), QLatin1String("NoGuess")));
}

void clsSettings::SetNoGuess(int16_t value)
{
    m_lastWriteOk = m_store.write(QLatin1String(kGlobal), QStringLiteral("NoGuess"),
        value != 0 ? QStringLiteral("True") : QStringLiteral("False"));
}

int16_t clsSettings::GameSummary() const
{
    return DecodeTrueFalse(m_store.read(QLatin1String(kGlobal), QLatin1String("GameSummary")));
}

void clsSettings::SetGameSummary(int16_t value)
{
    m_lastWriteOk = m_store.write(QLatin1String(kGlobal), QStringLiteral("GameSummary"),
        value != 0 ? QStringLiteral("True") : QStringLiteral("False"));
}

// Cell sizes outside 0 to 2 are drawn as 0.
int32_t clsSettings::DrawableCellSize(int32_t cellSize) { return cellSize >= 0 && cellSize <= 2 ? cellSize : 0; }

// With a drawn cell size of 0, 1 or 2, this gives 16, 24 or 32 pixels.
int32_t clsSettings::CellPixels() const { return TextRules::RoundToInt32(16.0 * (DrawnCellSize() / 2.0 + 1.0)); }

// With a drawn cell size of 0, 1 or 2, the font size is 10, 13 or 16.
int32_t clsSettings::CellFontSize() const { return DrawnCellSize() * 3 + 10; }

int32_t clsSettings::Counted(int32_t counter, int32_t change)
{
    // The sum is taken in 64 bits before clamping, so it cannot overflow int32 on the way.
    return TextRules::ClampToInt32(int64_t(counter) + change);
}

void clsSettings::RefreshValues()
{
    // Forwards only when a target is set.
    if (m_target) m_target->RefreshValues();
}

QString clsSettings::StatisticsReport() const
{
    return StatisticsReport(GamesWon(), GamesLost(), GamesUnfinished(), GamesPlayed(), GamesTimePlayed());
}

QString clsSettings::StatisticsReport(int32_t won, int32_t lost, int32_t unfinished, int32_t played, int32_t timePlayed)
{
    // With no games played, the division is by 1, so the ratios then show won and timePlayed
    // unchanged.
    const double divisor = played == 0 ? 1.0 : double(played);

    // Each rule is 38 dashes and four blanks.
    const QString rule = QString(38, u'-') + QString(4, u' ');
    // A label, the blank after it and two tabs, then the figure; only the label is translated.
    const auto label
        = [](const char* text) { return QCoreApplication::translate("clsSettings", text) + QStringLiteral(" \t\t"); };
    const QStringList lines {
        QCoreApplication::translate("clsSettings", "Statistics :"),
        rule,
        label(QT_TRANSLATE_NOOP("clsSettings", "Games won :")) + QString::number(won),
        label(QT_TRANSLATE_NOOP("clsSettings", "Games lost :")) + QString::number(lost),
        label(QT_TRANSLATE_NOOP("clsSettings", "Games unfinished :")) + QString::number(unfinished),
        label(QT_TRANSLATE_NOOP("clsSettings", "Games played:")) + QString::number(played),
        rule,
        label(QT_TRANSLATE_NOOP("clsSettings", "Win/Played:")) + twoDecimals(won / divisor),
        rule,
        //: The average playing time of a game (the English text keeps its old spelling).
        label(QT_TRANSLATE_NOOP("clsSettings", "Avarage time:")) + twoDecimals(timePlayed / divisor),
        label(QT_TRANSLATE_NOOP("clsSettings", "Total time:")) + QString::number(timePlayed),
        rule,
    };
    // The lines are joined with CR LF, with none after the last rule.
    return lines.join(QStringLiteral("\r\n"));
}

std::optional<QSize> clsSettings::HistorySize() const
{
    const int32_t width = readNumber(kHistory, "Width", 0);
    const int32_t height = readNumber(kHistory, "Height", 0);
    // A saved size is used only when both dimensions are positive; a missing one reads as 0.
    if (width <= 0 || height <= 0) return std::nullopt;
    return QSize(width, height);
}

void clsSettings::SetHistorySize(const QSize& size)
{
    writeNumber(kHistory, "Width", size.width());
    // Height is written only when Width was, so after a failed Width write m_lastWriteOk reports
    // that failure.
    if (m_lastWriteOk) writeNumber(kHistory, "Height", size.height());
}

std::optional<std::pair<QString, bool>> clsSettings::HistorySort() const
{
    const std::optional<QString> column = m_store.read(QLatin1String(kHistory), QLatin1String("SortColumn"));
    // Without a column, no sort is known. A missing SortAscending reads as descending.
    if (!column) return std::nullopt;
    return std::pair { *column,
        DecodeTrueFalse(m_store.read(QLatin1String(kHistory), QLatin1String("SortAscending"))) != 0 };
}

void clsSettings::SetHistorySort(const QString& column, bool ascending)
{
    // The && stops at the first failure: SortAscending is written only when SortColumn was.
    m_lastWriteOk = m_store.write(QLatin1String(kHistory), QStringLiteral("SortColumn"), column)
        && m_store.write(QLatin1String(kHistory), QStringLiteral("SortAscending"),
            ascending ? QStringLiteral("True") : QStringLiteral("False"));
}
