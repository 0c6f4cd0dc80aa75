// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/HighscoreList.h"

#include "platform/TextRules.h"
#include "store/HighscoreError.h"

#include <QSysInfo>
#include <QVarLengthArray>
#include <QtEndian>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace {

// On a little-endian machine an item in memory is its stored layout, so a whole list is copied
// at once: a list may hold tens of thousands of places.
constexpr bool itemIsStoredLayout = QSysInfo::ByteOrder == QSysInfo::LittleEndian
    && sizeof(HighscoreItem) == HighscoreItem::ByteSize
    && std::is_trivially_copyable_v<HighscoreItem> && offsetof(HighscoreItem, Points) == 28;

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

// The number a "Count" value gives: its text before the first NUL, read by the leading-number
// rule and rounded; any type but a string reads as the empty text, so as 0.
int32_t storedCount(const std::optional<Registry::Value>& value)
{
    if (!value || value->type != Registry::Type::String) return 0;
    const qsizetype nul = value->data.indexOf('\0');
    const qsizetype size = nul < 0 ? value->data.size() : nul;
    // A count is a few characters: they are widened on the stack, not on the heap.
    QVarLengthArray<QChar, 32> text(size);
    for (qsizetype i = 0; i < size; ++i)
        text[i] = QLatin1Char(value->data[i]);
    return TextRules::RoundToInt32(TextRules::ReadNumber(QStringView(text.constData(), size)));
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

HighscoreList HighscoreList::Decode(
    const std::optional<Registry::Value>& count, const std::optional<Registry::Value>& data, int16_t numberOfItems)
{
    int32_t n = storedCount(count);
    if (n <= 0) n = numberOfItems;
    HighscoreList list;
    list.m_count = std::clamp(n, 0, MaxItems);
    if (!data) return list;
    // The bytes are laid over the places from the first: whole items, then a part item whose
    // missing bytes are zero, as a byte copy into an empty list would leave them.
    const QByteArray& bytes = data->data;
    const size_t reached = (size_t(bytes.size()) + HighscoreItem::ByteSize - 1) / HighscoreItem::ByteSize;
    const size_t places = qMin(reached, size_t(list.m_count));
    const size_t copied = qMin(size_t(bytes.size()), places * HighscoreItem::ByteSize);
    list.m_items.resize(places);
    if constexpr (itemIsStoredLayout) {
        if (copied > 0) std::memcpy(list.m_items.data(), bytes.constData(), copied);
    } else {
        for (size_t i = 0; i < places; ++i) {
            char item[HighscoreItem::ByteSize] = {};
            const size_t from = i * HighscoreItem::ByteSize;
            std::copy_n(bytes.constData() + from, qMin(copied - from, size_t(HighscoreItem::ByteSize)), item);
            list.m_items[i] = HighscoreItem::Decode(item);
        }
    }
    return list;
}

QByteArray HighscoreList::EncodeCount() const { return QByteArray::number(Count()) + '\0'; }

QByteArray HighscoreList::EncodeData() const
{
    // The empty places behind the ones in use are all zero bytes.
    QByteArray data(qsizetype(m_count) * HighscoreItem::ByteSize, '\0');
    if constexpr (itemIsStoredLayout) {
        if (!m_items.empty()) std::memcpy(data.data(), m_items.data(), m_items.size() * HighscoreItem::ByteSize);
    } else {
        for (size_t i = 0; i < m_items.size(); ++i)
            m_items[i].Encode(data.data() + i * HighscoreItem::ByteSize);
    }
    return data;
}

int32_t HighscoreList::IsHighscore(int32_t points) const
{
    const int32_t used = int32_t(m_items.size());
    for (int32_t i = 1; i <= used; ++i) {
        const int32_t held = m_items[size_t(i - 1)].Points;
        if (points < held || held == 0) return i;
    }
    // The first place behind those in use is empty, and an empty place takes any points.
    return used < m_count ? used + 1 : -1;
}

void HighscoreList::NewEntry(const QString& navn, int32_t points)
{
    const int32_t i = IsHighscore(points);
    if (i == -1) return;
    // Items i to the last but one move down one place and the last drops out; behind the places
    // in use that moves an empty place onto an empty place, so only those in use move.
    const size_t used = qMin(m_items.size() + 1, size_t(m_count));
    m_items.resize(qMax(used, size_t(i)));
    std::copy_backward(m_items.begin() + (i - 1), m_items.end() - 1, m_items.end());
    m_items[size_t(i - 1)] = HighscoreItem { fitName(navn), points };
}

void HighscoreList::Clear(std::optional<double> numberOfItems)
{
    const int32_t n = numberOfItems ? TextRules::RoundToInt32(*numberOfItems) : Count();
    if (n <= 0)
        throw HighscoreError(497, QStringLiteral("The count of maxium highscore items can't be smaller than 1"));
    m_items.clear();
    m_count = qMin(n, MaxItems);
}

const HighscoreItem& HighscoreList::item(int32_t index) const
{
    if (index < 1 || index > Count()) throw HighscoreError(6, QString());
    static const HighscoreItem empty;
    return size_t(index) <= m_items.size() ? m_items[size_t(index - 1)] : empty;
}

int32_t HighscoreList::Points(int32_t index) const { return item(index).Points; }

QString HighscoreList::Navn(int32_t index) const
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

void HighscoreList::SetNavn(int32_t index, const QString& navn)
{
    item(index);
    // A place behind those in use holds no entry to name: it stays empty.
    if (size_t(index) <= m_items.size()) m_items[size_t(index - 1)].Navn = fitName(navn);
}

int32_t HighscoreList::SamePointsBefore(int32_t index) const
{
    const int32_t points = Points(index);
    const auto end = m_items.begin() + qMin(size_t(index - 1), m_items.size());
    return int32_t(
        std::count_if(m_items.begin(), end, [points](const HighscoreItem& i) { return i.Points == points; }));
}

int32_t HighscoreList::IndexOf(int32_t points, int32_t before) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].Points == points && before-- == 0) return int32_t(i + 1);
    return -1;
}
