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
//
// The list is opened from them, read, entered into, emptied, saved and opened again; every
// step is checked against what the stored bytes and the list's rules say it must give.

#include "platform/Registry.h"
#include "platform/TextRules.h"
#include "store/clsHighscore.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzScratch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

const QString kProgram = QStringLiteral("Brackenholt.Fuzz");
constexpr int32_t kMaxItems = 32767;
// Names are compared for this many places; a long list is checked by its points beyond.
constexpr int32_t kNamesChecked = 64;

struct Input {
    QByteArray count;
    QByteArray data;
    bool countBinary = false;
    bool dataString = false;
    bool noCount = false;
    bool noData = false;
    int16_t itemsAsked = 1;
    bool clearWithNumber = false;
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
    in.count = QByteArray(reinterpret_cast<const char*>(bytes + 3), qsizetype(countLength));
    in.data = QByteArray(reinterpret_cast<const char*>(bytes + 3 + countLength), qsizetype(size - 3 - countLength));
    return in;
}

const QTemporaryDir& scratch()
{
    static QTemporaryDir dir(fuzzScratchFolder());
    FUZZ_CHECK(dir.isValid());
    return dir;
}

QString root() { return scratch().path() + QStringLiteral("/HKEY_CURRENT_USER"); }
QString keyFolder() { return root() + QStringLiteral("/Highscore/") + kProgram; }

void writeFile(const QString& name, const QByteArray& bytes)
{
    QFile f(keyFolder() + u'/' + name);
    FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(f.write(bytes) == bytes.size());
}

QByteArray readFile(const QString& name)
{
    QFile f(keyFolder() + u'/' + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void lay(const Input& in)
{
    static const bool made = QDir().mkpath(keyFolder());
    FUZZ_CHECK(made);
    for (const char* name : { "Count.REG_SZ", "Count.REG_BINARY", "Data.REG_SZ", "Data.REG_BINARY" })
        QFile::remove(keyFolder() + u'/' + QLatin1String(name));
    if (!in.noCount)
        writeFile(in.countBinary ? QStringLiteral("Count.REG_BINARY") : QStringLiteral("Count.REG_SZ"), in.count);
    if (!in.noData)
        writeFile(in.dataString ? QStringLiteral("Data.REG_SZ") : QStringLiteral("Data.REG_BINARY"), in.data);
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

std::vector<int32_t> pointsOf(const clsHighscore& list)
{
    std::vector<int32_t> points;
    for (int32_t i = 1; i <= list.ListCount(); ++i)
        points.push_back(list.Points(i));
    return points;
}

QStringList namesOf(const clsHighscore& list)
{
    QStringList names;
    for (int32_t i = 1; i <= std::min(list.ListCount(), kNamesChecked); ++i)
        names.append(list.Navn(i));
    return names;
}

// A name of the input's own units, unpaired surrogates and all.
QString nameFrom(const QByteArray& bytes, qsizetype from, qsizetype units)
{
    const qsizetype n = std::max<qsizetype>(0, std::min(units, (bytes.size() - from) / 2));
    QString name(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        name[i] = QChar(qFromLittleEndian<quint16>(bytes.constData() + from + 2 * i));
    return name;
}

// Each place is 32 stored bytes laid over the list from its start; the points are the last four.
void checkOverlay(const clsHighscore& list, const Input& in)
{
    QByteArray stored = in.noData ? QByteArray() : in.data.left(qsizetype(list.ListCount()) * 32);
    stored.resize(qsizetype(list.ListCount()) * 32, '\0');
    for (int32_t i = 1; i <= list.ListCount(); ++i) {
        const char* place = stored.constData() + (i - 1) * 32;
        FUZZ_CHECK(list.Points(i) == qFromLittleEndian<qint32>(place + 28));
        if (i > kNamesChecked) continue;
        const QString units = nameFrom(stored, (i - 1) * 32, 14);
        const QString name = list.Navn(i);
        FUZZ_CHECK(units.contains(name));
        FUZZ_CHECK(!name.startsWith(u' ') && !name.endsWith(u' '));
    }
}

// One entry goes in at the place IsHighscore gave; those behind it move down one place and the
// last drops off.  A short list is compared whole; of a long one (up to 32767 places, and every
// comparison costs under the sanitizers) its head, its tail and the places around the entry.
void enter(clsHighscore& list, const QString& name, int32_t points)
{
    const int32_t count = list.ListCount();
    const int32_t place = list.IsHighscore(points);
    FUZZ_CHECK(place == -1 || (place >= 1 && place <= count));
    std::set<int32_t> watched;
    const auto watch = [&](int32_t from, int32_t to) {
        for (int32_t i = std::max(from, 1); i <= std::min(to, count); ++i)
            watched.insert(i);
    };
    watch(1, kNamesChecked);
    watch(count - 2, count);
    if (place != -1) watch(place - 3, place + 2);
    std::map<int32_t, std::pair<int32_t, QString>> before;
    for (const int32_t i : watched)
        before[i] = { list.Points(i), list.Navn(i) };

    list.NewEntry(name, points);
    FUZZ_CHECK(list.ListCount() == count);
    for (const int32_t i : watched) {
        const std::pair<int32_t, QString> now { list.Points(i), list.Navn(i) };
        if (place == -1 || i < place) {
            FUZZ_CHECK(now == before[i]);
            if (place != -1) FUZZ_CHECK(now.first != 0 && now.first <= points);
        } else if (i == place) {
            FUZZ_CHECK(now.first == points);
        } else if (before.count(i - 1)) {
            FUZZ_CHECK(now == before[i - 1]);
        }
    }
    if (place == -1) return;

    // The name kept is the given one cut to 14 units, without the blanks around it.
    const QString kept = list.Navn(place);
    FUZZ_CHECK(kept.size() <= 14);
    qsizetype lead = 0;
    while (lead < name.size() && name[lead] == u' ')
        ++lead;
    FUZZ_CHECK(QStringView(name).mid(lead).startsWith(kept));
    if (name.size() > 14 && kept.size() == 14) FUZZ_CHECK(!kept.back().isHighSurrogate());
}

void run(const Input& in)
{
    Registry registry(root());
    clsHighscore list(registry);
    list.OpenList(kProgram, in.itemsAsked);
    FUZZ_CHECK(list.Program() == kProgram);
    FUZZ_CHECK(list.ListCount() >= 1 && list.ListCount() <= kMaxItems);
    if (in.noCount || in.countBinary) FUZZ_CHECK(list.ListCount() == in.itemsAsked);
    checkOverlay(list, in);
    expectError(6, [&] { list.Navn(0); });
    expectError(6, [&] { list.Points(list.ListCount() + 1); });

    // Entries whose points come from the stored ones (so they tie and fall between), and the extremes.
    std::vector<int32_t> candidates { 0, 1, -1, std::numeric_limits<int32_t>::max(),
        std::numeric_limits<int32_t>::min() };
    for (int32_t i = 1; i <= std::min(list.ListCount(), 4); ++i) {
        const int32_t held = list.Points(i);
        candidates.push_back(held);
        if (held != std::numeric_limits<int32_t>::max()) candidates.push_back(held + 1);
    }
    // Every entry into a list of thousands moves thousands of places; a few show as much there.
    const size_t entries = list.ListCount() > 1024 ? 4 : candidates.size();
    for (size_t k = 0; k < entries; ++k)
        enter(list, nameFrom(in.data, qsizetype(k) * 6, 20), candidates[k]);

    const int32_t length = list.ListCount();
    if (in.clearWithNumber) {
        const double number = TextRules::ReadNumber(QString::fromLatin1(in.count));
        const int32_t wanted = TextRules::RoundToInt32(number);
        if (wanted <= 0) {
            const std::vector<int32_t> before = pointsOf(list);
            expectError(497, [&] { list.ClearList(number); });
            FUZZ_CHECK(pointsOf(list) == before);
            list.ClearList();
        } else {
            list.ClearList(number);
            FUZZ_CHECK(list.ListCount() == std::min(wanted, kMaxItems));
        }
    } else {
        list.ClearList();
        FUZZ_CHECK(list.ListCount() == length);
    }
    for (const int32_t held : pointsOf(list))
        FUZZ_CHECK(held == 0);

    // Into an empty list any points but 0 go in order: rising, the empty places all at the end.
    const qsizetype span = list.ListCount() > 1024 ? 16 : 64;
    for (qsizetype at = 0; at + 4 <= in.data.size() && at < span; at += 4) {
        const int32_t points = qFromLittleEndian<qint32>(in.data.constData() + at);
        if (points != 0) enter(list, nameFrom(in.data, at, 15), points);
    }
    const std::vector<int32_t> ordered = pointsOf(list);
    for (size_t i = 1; i < ordered.size(); ++i)
        FUZZ_CHECK(ordered[i] == 0 || (ordered[i - 1] != 0 && ordered[i - 1] <= ordered[i]));

    // Saved, the list is two values of their own types, and reads back as it is.
    list.SaveHighscore();
    FUZZ_CHECK(readFile(QStringLiteral("Count.REG_SZ")) == QByteArray::number(list.ListCount()) + '\0');
    FUZZ_CHECK(readFile(QStringLiteral("Data.REG_BINARY")).size() == qsizetype(list.ListCount()) * 32);
    FUZZ_CHECK(!QFile::exists(keyFolder() + QStringLiteral("/Count.REG_BINARY")));
    FUZZ_CHECK(!QFile::exists(keyFolder() + QStringLiteral("/Data.REG_SZ")));
    clsHighscore again(registry);
    again.OpenList(kProgram, 1);
    FUZZ_CHECK(again.ListCount() == list.ListCount());
    FUZZ_CHECK(pointsOf(again) == pointsOf(list));
    FUZZ_CHECK(namesOf(again) == namesOf(list));
    again.CloseList();
    expectError(500, [&] { again.IsHighscore(1); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Input in = split(data, size);
    lay(in);
    run(in);
    return 0;
}
