// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/clsHighscore.h"

#include "platform/Registry.h"
#include "platform/TextRules.h"

#include <QtEndian>

namespace {

// The item count is a signed 16-bit number wherever the game gives one.
constexpr int32_t maxItems = 32767;

// The name left-justified in 14 units, filled with blanks; a pair of surrogates that
// would be cut in half leaves a blank in its place.
std::array<char16_t, 14> fitName(const QString& name)
{
    std::array<char16_t, 14> units;
    units.fill(u' ');
    const qsizetype n = qMin<qsizetype>(name.size(), 14);
    for (qsizetype i = 0; i < n; ++i)
        units[i] = name[i].unicode();
    if (name.size() > 14 && QChar::isHighSurrogate(units[13])) units[13] = u' ';
    return units;
}

} // namespace

void HighscoreItem::Encode(char* out) const
{
    for (size_t i = 0; i < Navn.size(); ++i)
        qToLittleEndian<quint16>(Navn[i], out + 2 * i);
    qToLittleEndian<qint32>(Points, out + 28);
}

HighscoreItem HighscoreItem::Decode(const char* in)
{
    HighscoreItem item;
    for (size_t i = 0; i < item.Navn.size(); ++i)
        item.Navn[i] = qFromLittleEndian<quint16>(in + 2 * i);
    item.Points = qFromLittleEndian<qint32>(in + 28);
    return item;
}

clsHighscore::clsHighscore(Registry& registry)
    : m_registry(registry)
{
}

clsHighscore::~clsHighscore() { SaveHighscore(); }

void clsHighscore::OpenList(const QString& program, int16_t numberOfItems)
{
    if (program.isEmpty()) throw HighscoreError(499, QStringLiteral("You must define 'program'"));
    if (numberOfItems < 1) throw HighscoreError(498, QStringLiteral("NumberOfItems cannot be smaller than 1"));
    SaveHighscore();
    m_program = program;
    const QString key = KeyOf(program);
    int32_t n = TextRules::RoundToInt32(TextRules::ReadNumber(ReadStringValue(key, QStringLiteral("Count"))));
    if (n <= 0) n = numberOfItems;
    // A count the game cannot have written would only exhaust memory.
    n = qMin(n, maxItems);
    m_items.assign(size_t(n), HighscoreItem {});
    ReadBinaryValue(key, QStringLiteral("Data"));
    m_keepStored
        = m_registry.isUnreadable(key, QStringLiteral("Count")) || m_registry.isUnreadable(key, QStringLiteral("Data"));
}

void clsHighscore::CloseList()
{
    SaveHighscore();
    m_items.clear();
    m_program.clear();
    m_keepStored = false;
}

void clsHighscore::SaveHighscore()
{
    if (m_program.isEmpty() || m_keepStored) return;
    const QString key = KeyOf(m_program);
    WriteStringValue(key, QStringLiteral("Count"), QString::number(ListCount()));
    WriteBinaryValue(key, QStringLiteral("Data"));
}

void clsHighscore::requireOpen() const
{
    if (m_program.isEmpty()) throw HighscoreError(500, QStringLiteral("No highscore list is open"));
}

int32_t clsHighscore::IsHighscore(int32_t points) const
{
    requireOpen();
    for (int32_t i = 1; i <= ListCount(); ++i) {
        const int32_t held = m_items[size_t(i - 1)].Points;
        if (points < held || held == 0) return i;
    }
    return -1;
}

void clsHighscore::NewEntry(const QString& navn, int32_t points)
{
    requireOpen();
    const int32_t i = IsHighscore(points);
    if (i == -1) return;
    for (int32_t j = ListCount(); j >= i + 1; --j)
        m_items[size_t(j - 1)] = m_items[size_t(j - 2)];
    m_items[size_t(i - 1)] = HighscoreItem { fitName(navn), points };
}

void clsHighscore::ClearList(std::optional<double> numberOfItems)
{
    requireOpen();
    const int32_t n = numberOfItems ? TextRules::RoundToInt32(*numberOfItems) : ListCount();
    if (n <= 0)
        throw HighscoreError(497, QStringLiteral("The count of maxium highscore items can't be smaller than 1"));
    m_items.assign(size_t(qMin(n, maxItems)), HighscoreItem {});
}

const HighscoreItem& clsHighscore::item(int32_t index) const
{
    requireOpen();
    if (index < 1 || index > ListCount()) throw HighscoreError(6, QString());
    return m_items[size_t(index - 1)];
}

int32_t clsHighscore::Points(int32_t index) const { return item(index).Points; }

QString clsHighscore::Navn(int32_t index) const
{
    const auto& units = item(index).Navn;
    // The units as stored: fromUtf16 would take a leading FEFF or FFFE for a byte-order mark.
    QString name(reinterpret_cast<const QChar*>(units.data()), qsizetype(units.size()));
    // Only blanks are trimmed: the zero units of an empty place stay.
    qsizetype first = 0;
    qsizetype last = name.size();
    while (first < last && name[first] == u' ')
        ++first;
    while (last > first && name[last - 1] == u' ')
        --last;
    return name.mid(first, last - first);
}

QString clsHighscore::ReadStringValue(const QString& subKey, const QString& valueName) const
{
    const auto value = m_registry.queryValue(subKey, valueName);
    if (!value || value->type != Registry::Type::String) return {};
    const qsizetype nul = value->data.indexOf('\0');
    return QString::fromLatin1(nul < 0 ? value->data : value->data.left(nul));
}

void clsHighscore::WriteStringValue(const QString& subKey, const QString& valueName, const QString& text)
{
    m_registry.setValue(subKey, valueName, Registry::Type::String, text.toLatin1() + '\0');
}

void clsHighscore::ReadBinaryValue(const QString& subKey, const QString& valueName)
{
    // Whatever the value's type, its bytes are laid over the items from the first one;
    // a shorter value leaves the rest empty and a longer one is cut at the list's end.
    const auto value = m_registry.queryValue(subKey, valueName);
    if (!value) return;
    const size_t whole = size_t(value->data.size()) / HighscoreItem::ByteSize;
    const size_t count = qMin(whole, m_items.size());
    for (size_t i = 0; i < count; ++i)
        m_items[i] = HighscoreItem::Decode(value->data.constData() + i * HighscoreItem::ByteSize);
    if (count < m_items.size() && value->data.size() % HighscoreItem::ByteSize != 0) {
        // A part item at the end still gives its leading bytes, as a byte copy would.
        char partial[HighscoreItem::ByteSize] = {};
        const size_t rest = size_t(value->data.size()) % HighscoreItem::ByteSize;
        std::copy_n(value->data.constData() + count * HighscoreItem::ByteSize, rest, partial);
        m_items[count] = HighscoreItem::Decode(partial);
    }
}

void clsHighscore::WriteBinaryValue(const QString& subKey, const QString& valueName)
{
    QByteArray data(qsizetype(m_items.size()) * HighscoreItem::ByteSize, '\0');
    for (size_t i = 0; i < m_items.size(); ++i)
        m_items[i].Encode(data.data() + i * HighscoreItem::ByteSize);
    m_registry.setValue(subKey, valueName, Registry::Type::Binary, data);
}
