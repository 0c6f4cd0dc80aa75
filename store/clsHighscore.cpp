// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/clsHighscore.h"

#include "platform/Registry.h"
#include "platform/StoreLock.h"
#include "store/GameType.h"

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
    m_numberOfItems = numberOfItems;
    m_unstored.clear();
    const QString key = KeyOf(program);
    const QString count = QStringLiteral("Count");
    const QString data = QStringLiteral("Data");
    // Temporary files of a write killed before its rename go now, under the lock; when the lock
    // cannot be had, the next write clears them.
    if (m_registry.hasLeftovers(key)) {
        const StoreLock lock(m_registry.lockFile());
        if (lock.Locked()) m_registry.clearLeftovers(key);
    }
    m_list = HighscoreList::Decode(m_registry.queryValue(key, count), m_registry.queryValue(key, data), numberOfItems);
    m_keepStored = m_registry.isUnreadable(key, count) || m_registry.isUnreadable(key, data);
}

void clsHighscore::OpenNoGuessList(int32_t gameType)
{
    if (!m_program.isEmpty() || NoGuessListName(gameType) == nullptr) return;
    OpenList(QLatin1String(NoGuessListName(gameType)), 10);
}

void clsHighscore::CloseList()
{
    SaveHighscore();
    m_list = HighscoreList();
    m_program.clear();
    m_unstored.clear();
    m_keepStored = false;
}

QString clsHighscore::UnreadableReason() const
{
    if (m_program.isEmpty()) return QString();
    const QString key = KeyOf(m_program);
    const QString count = m_registry.unreadableReason(key, QStringLiteral("Count"));
    return count.isEmpty() ? m_registry.unreadableReason(key, QStringLiteral("Data")) : count;
}

void clsHighscore::apply(HighscoreList& list, const Unstored& change) const
{
    if (change.clear)
        list.Clear(change.numberOfItems);
    else
        list.NewEntry(change.navn, change.points);
}

bool clsHighscore::SaveHighscore()
{
    if (m_program.isEmpty() || m_keepStored) return true;
    const QString key = KeyOf(m_program);
    const QString count = QStringLiteral("Count");
    const QString data = QStringLiteral("Data");
    const StoreLock lock(m_registry.lockFile());
    if (!lock.Locked()) {
        m_registry.tellFailure(m_registry.valueFile(key, count, Registry::Type::String), lock.Why());
        return false;
    }
    m_registry.clearLeftovers(key);
    // The list as it is on disk now, which another copy of the game may have changed.
    if (m_registry.isUnreadable(key, count) || m_registry.isUnreadable(key, data)) {
        m_keepStored = true;
        return false;
    }
    std::optional<Registry::Value> storedCount;
    std::optional<Registry::Value> storedData;
    QString why;
    if (!m_registry.readValue(key, count, storedCount, why)) {
        m_registry.tellFailure(
            m_registry.valueFile(key, count, storedCount ? storedCount->type : Registry::Type::String), why);
        return false;
    }
    if (!m_registry.readValue(key, data, storedData, why)) {
        m_registry.tellFailure(m_registry.valueFile(key, data, Registry::Type::Binary), why);
        return false;
    }
    HighscoreList list = HighscoreList::Decode(storedCount, storedData, m_numberOfItems);
    for (const Unstored& change : m_unstored)
        apply(list, change);
    if (!WriteStringValue(key, count, list.EncodeCount()) || !WriteBinaryValue(key, data, list.EncodeData()))
        return false;
    m_list = std::move(list);
    m_unstored.clear();
    return true;
}

void clsHighscore::requireOpen() const
{
    if (m_program.isEmpty()) throw HighscoreError(500, QStringLiteral("No highscore list is open"));
}

int32_t clsHighscore::IsHighscore(int32_t points) const
{
    requireOpen();
    return m_list.IsHighscore(points);
}

void clsHighscore::NewEntry(const QString& navn, int32_t points)
{
    requireOpen();
    const Unstored change { false, std::nullopt, navn, points };
    apply(m_list, change);
    m_unstored.push_back(change);
    SaveHighscore();
}

void clsHighscore::ClearList(std::optional<double> numberOfItems)
{
    requireOpen();
    const Unstored change { true, numberOfItems, QString(), 0 };
    apply(m_list, change);
    m_unstored.push_back(change);
    SaveHighscore();
}

int32_t clsHighscore::Points(int32_t index) const
{
    requireOpen();
    return m_list.Points(index);
}

QString clsHighscore::Navn(int32_t index) const
{
    requireOpen();
    return m_list.Navn(index);
}

bool clsHighscore::WriteStringValue(const QString& subKey, const QString& valueName, const QByteArray& text)
{
    return m_registry.setValue(subKey, valueName, Registry::Type::String, text);
}

bool clsHighscore::WriteBinaryValue(const QString& subKey, const QString& valueName, const QByteArray& bytes)
{
    return m_registry.setValue(subKey, valueName, Registry::Type::Binary, bytes);
}
