// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a best-time list's two registry values.  The input is
//
//   [length of Count] [how they are stored] [what is done] [Count bytes] [Data bytes]
//
// how they are stored:  bit 0  Count as REG_BINARY instead of REG_SZ
//                       bit 1  Data as REG_SZ instead of REG_BINARY
//                       bit 2  no Count at all       bit 3  no Data at all
//                       bits 4-7  the number of items asked for, less one
// what is done:         bit 0  ClearList with the number Count's text reads as, else ClearList()
//                       bits 1-5  which of five entries are made
//                       bit 6  the list is emptied and filled again in order
//                       bit 7  the list is encoded and decoded again
//                       (bits 1 and 2 both clear: the numbered errors are looked for)
// Each input takes some of the steps: every step costs time under the sanitizers, and the
// fuzzer finds the mixes.
//
// The list is decoded from them, read, entered into, emptied, encoded and decoded again, all in
// memory; every step is checked against what the stored bytes and the list's rules say it must
// give.  (Reading and writing the registry's files is the stand-in's own business, tested apart.)
//
// A list may have up to 32767 places and every check costs under the sanitizers, so a long list
// is checked at its head, around each entry and at its end.

#include "platform/TextRules.h"
#include "store/HighscoreError.h"
#include "store/HighscoreList.h"
#include "tests/fuzz/FuzzCheck.h"

#include <QtEndian>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr int32_t kMaxItems = HighscoreList::MaxItems;
// Places whose names are compared; points are compared for kPointsChecked places and the last.
constexpr int32_t kNamesChecked = 1;
constexpr int32_t kPointsChecked = 16;
// Lists up to this long are encoded and decoded again whole.
constexpr int32_t kWholeEncoded = 256;

struct Input {
    QByteArray count;
    QByteArray data;
    bool countBinary = false;
    bool dataString = false;
    bool noCount = false;
    bool noData = false;
    int16_t itemsAsked = 1;
    bool clearWithNumber = false;
    uint8_t entries = 0;
    bool refill = false;
    bool reencode = false;
};

Input split(const uint8_t* bytes, size_t size)
{
    Input in;
    if (size < 3) return in;
    const size_t countLength = std::min<size_t>(bytes[0], size - 3);
    const uint8_t how = bytes[1];
    in.countBinary = how & 1;
    in.dataString = how & 2;
    in.noCount = how & 4;
    in.noData = how & 8;
    in.itemsAsked = int16_t((how >> 4) + 1);
    in.clearWithNumber = bytes[2] & 1;
    in.entries = uint8_t((bytes[2] >> 1) & 0x1f);
    in.refill = bytes[2] & 0x40;
    in.reencode = bytes[2] & 0x80;
    // The input's own bytes, not copies: the input outlives every use of them.
    in.count = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes + 3), qsizetype(countLength));
    in.data = QByteArray::fromRawData(
        reinterpret_cast<const char*>(bytes + 3 + countLength), qsizetype(size - 3 - countLength));
    return in;
}

std::optional<Registry::Value> value(bool missing, bool binary, const QByteArray& bytes)
{
    if (missing) return std::nullopt;
    return Registry::Value { binary ? Registry::Type::Binary : Registry::Type::String, bytes };
}

template <typename Call> void expectError(int code, Call call)
{
    try {
        call();
    } catch (const HighscoreError& e) {
        FUZZ_CHECK(e.Code() == code);
        return;
    }
    FUZZ_CHECK(!"no HighscoreError raised");
}

// A name of the input's own units, unpaired surrogates and all.
QString nameFrom(const QByteArray& bytes, qsizetype from, qsizetype units)
{
    char16_t name[32];
    const qsizetype n = std::clamp<qsizetype>((bytes.size() - from) / 2, 0, std::min<qsizetype>(units, 32));
    for (qsizetype i = 0; i < n; ++i)
        name[i] = qFromLittleEndian<quint16>(bytes.constData() + from + 2 * i);
    return QString(reinterpret_cast<const QChar*>(name), n);
}

// The count a stored Count value gives: the leading number of its text before the first NUL,
// rounded; none, or none above 0, gives the number asked for.
int32_t expectedCount(const Input& in)
{
    if (in.noCount || in.countBinary) return in.itemsAsked;
    const qsizetype nul = in.count.indexOf('\0');
    const qsizetype size = nul < 0 ? in.count.size() : nul; // at most 255
    char16_t text[256];
    for (qsizetype i = 0; i < size; ++i)
        text[i] = char16_t(uint8_t(in.count[i]));
    const int32_t n = TextRules::RoundToInt32(TextRules::ReadNumber(QStringView(text, size)));
    return n <= 0 ? in.itemsAsked : std::min(n, kMaxItems);
}

// The stored points of a place: the last four of its 32 bytes laid over the list, 0 past the bytes.
int32_t storedPoints(const Input& in, int32_t place)
{
    if (in.noData) return 0;
    char bytes[32] = {};
    const qsizetype from = qsizetype(place - 1) * 32;
    if (from < in.data.size())
        std::copy_n(in.data.constData() + from, std::min<qsizetype>(32, in.data.size() - from), bytes);
    return qFromLittleEndian<qint32>(bytes + 28);
}

void checkDecoded(const HighscoreList& list, const Input& in)
{
    const int32_t count = list.Count();
    for (int32_t i = 1; i <= std::min(count, kPointsChecked); ++i)
        FUZZ_CHECK(list.Points(i) == storedPoints(in, i));
    const int32_t pastData = in.noData ? 1 : int32_t(std::min<qsizetype>(in.data.size() / 32 + 1, count));
    FUZZ_CHECK(list.Points(pastData) == storedPoints(in, pastData));
    FUZZ_CHECK(list.Points(count) == storedPoints(in, count));
    for (int32_t i = 1; i <= std::min(count, kNamesChecked); ++i) {
        char units[28] = {};
        const qsizetype from = qsizetype(i - 1) * 32;
        if (!in.noData && from < in.data.size())
            std::copy_n(in.data.constData() + from, std::min<qsizetype>(28, in.data.size() - from), units);
        const QString name = list.Navn(i);
        FUZZ_CHECK(nameFrom(QByteArray::fromRawData(units, 28), 0, 14).contains(name));
        FUZZ_CHECK(!name.startsWith(u' ') && !name.endsWith(u' '));
    }
}

// One entry goes in at the place IsHighscore gave; those behind it move down one place and the
// last drops off.  Checked at the head, around the place and at the end of the list.
void enter(HighscoreList& list, const QString& name, int32_t points)
{
    const int32_t count = list.Count();
    const int32_t place = list.IsHighscore(points);
    FUZZ_CHECK(place == -1 || (place >= 1 && place <= count));
    const int32_t first = list.Points(1);
    const int32_t last = list.Points(count);
    const int32_t beforeLast = count > 1 ? list.Points(count - 1) : 0;
    const int32_t atPlace = place > 0 ? list.Points(place) : 0;
    const int32_t abovePlace = place > 1 ? list.Points(place - 1) : 0;
    list.NewEntry(name, points);
    FUZZ_CHECK(list.Count() == count);
    if (place == -1) {
        FUZZ_CHECK(list.Points(1) == first && list.Points(count) == last);
        return;
    }
    FUZZ_CHECK(list.Points(place) == points);
    if (place > 1) FUZZ_CHECK(list.Points(place - 1) == abovePlace && abovePlace != 0 && abovePlace <= points);
    if (place < count) FUZZ_CHECK(list.Points(place + 1) == atPlace);
    if (place < count - 1) FUZZ_CHECK(list.Points(count) == beforeLast);
    if (place > 1) FUZZ_CHECK(list.Points(1) == first);

    // The name kept is the given one cut to 14 units, without the blanks around it.
    const QString kept = list.Navn(place);
    FUZZ_CHECK(kept.size() <= 14);
    qsizetype lead = 0;
    while (lead < name.size() && name[lead] == u' ')
        ++lead;
    FUZZ_CHECK(QStringView(name).mid(lead).startsWith(kept));
    if (name.size() > 14 && kept.size() == 14) FUZZ_CHECK(!kept.back().isHighSurrogate());
}

// Emptied, the list keeps its length or takes the one asked for; filled again with any points but
// 0, it is in order: rising, the empty places all at the end.
void refill(HighscoreList& list, const Input& in, bool lookForErrors)
{
    const int32_t length = list.Count();
    if (in.clearWithNumber) {
        const double number = TextRules::ReadNumber(QString::fromLatin1(in.count));
        const int32_t wanted = TextRules::RoundToInt32(number);
        if (wanted <= 0) {
            if (lookForErrors) expectError(497, [&] { list.Clear(number); });
            FUZZ_CHECK(list.Count() == length);
            list.Clear();
        } else {
            list.Clear(number);
            FUZZ_CHECK(list.Count() == std::min(wanted, kMaxItems));
        }
    } else {
        list.Clear();
        FUZZ_CHECK(list.Count() == length);
    }
    FUZZ_CHECK(list.IsHighscore(std::numeric_limits<int32_t>::max()) == 1);
    FUZZ_CHECK(list.Points(1) == 0 && list.Points(list.Count()) == 0 && list.Navn(1) == QString(14, QChar(0)));

    // Into an empty list any points but 0 go in order: rising, the empty places all at the end.
    for (qsizetype at = 0; at + 4 <= in.data.size() && at < 16; at += 4) {
        const int32_t points = qFromLittleEndian<qint32>(in.data.constData() + at);
        if (points != 0) enter(list, nameFrom(in.data, at, 15), points);
    }
    for (int32_t i = 2; i <= std::min(list.Count(), 5); ++i)
        FUZZ_CHECK(list.Points(i) == 0 || (list.Points(i - 1) != 0 && list.Points(i - 1) <= list.Points(i)));
    if (list.Count() > 4) FUZZ_CHECK(list.Points(list.Count()) == 0);
}

void reencode(const HighscoreList& list)
{
    // Encoded, the list is a count with its NUL and 32 bytes a place, and decodes as it is.  (A
    // long list's megabyte costs page faults that would halve the inputs tried; its code is the same.)
    if (list.Count() > kWholeEncoded) return;
    const QByteArray count = list.EncodeCount();
    const QByteArray data = list.EncodeData();
    FUZZ_CHECK(count == QByteArray::number(list.Count()) + '\0');
    FUZZ_CHECK(data.size() == qsizetype(list.Count()) * 32);
    const HighscoreList again = HighscoreList::Decode(
        Registry::Value { Registry::Type::String, count }, Registry::Value { Registry::Type::Binary, data }, 1);
    FUZZ_CHECK(again.Count() == list.Count());
    FUZZ_CHECK(again.EncodeData() == data);
    FUZZ_CHECK(again.Navn(1) == list.Navn(1));
}

void run(const Input& in)
{
    HighscoreList list = HighscoreList::Decode(
        value(in.noCount, in.countBinary, in.count), value(in.noData, !in.dataString, in.data), in.itemsAsked);
    FUZZ_CHECK(list.Count() >= 1 && list.Count() <= kMaxItems);
    FUZZ_CHECK(list.Count() == expectedCount(in));
    checkDecoded(list, in);
    // An error costs a throw; a quarter of the inputs look for them.
    const bool lookForErrors = (in.entries & 3) == 0;
    if (lookForErrors) expectError(6, [&] { list.Points(in.clearWithNumber ? 0 : list.Count() + 1); });

    // Entries whose points come from the stored ones (so they tie and fall between), and the extremes.
    const int32_t head = list.Points(1);
    const int32_t candidates[] = { 0, -1, std::numeric_limits<int32_t>::max(), head,
        head == std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::min() : head + 1 };
    for (int k = 0; k < 5; ++k)
        if (in.entries & (1 << k)) enter(list, nameFrom(in.data, qsizetype(k) * 6, 20), candidates[k]);

    if (in.refill) refill(list, in, lookForErrors);
    if (in.reencode) reencode(list);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    run(split(data, size));
    return 0;
}
