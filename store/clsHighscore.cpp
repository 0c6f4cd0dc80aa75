// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/clsHighscore.h"

#include "platform/Registry.h"
#include "platform/StoreLock.h"
#include "store/GameType.h"

clsHighscore::clsHighscore(Registry& registry)
    : m_registry(registry)
{
}

// Any changes still unstored are written as the object goes away. The result of that last write is
// dropped, so nothing further retries it.
clsHighscore::~clsHighscore() { SaveHighscore(); }

void clsHighscore::OpenList(const QString& program, int16_t numberOfItems)
{
    // The arguments are checked before the open list is saved, so a refused call leaves the
    // current list open and unchanged.
    if (program.isEmpty()) throw HighscoreError(499, QStringLiteral("You must define 'program'"));
    if (numberOfItems < 1) throw HighscoreError(498, QStringLiteral("NumberOfItems cannot be smaller than 1"));
    // The list open so far gets its last chance to be stored here. Whatever it still could not
    // store is dropped with m_unstored a few lines down.
    SaveHighscore();
    m_program = program;
    m_numberOfItems = numberOfItems;
    m_unstored.clear();
    m_awaiting.reset();
    const QString key = KeyOf(program);
    const QString count = QStringLiteral("Count");
    const QString data = QStringLiteral("Data");
    // Temporary files of a write killed before its rename go now, under the lock; when the lock
    // cannot be had, the next write clears them.
    if (m_registry.hasLeftovers(key)) {
        const StoreLock lock(m_registry.lockFile());
        if (lock.Locked()) m_registry.clearLeftovers(key);
    }
    m_stored
        = HighscoreList::Decode(m_registry.queryValue(key, count), m_registry.queryValue(key, data), numberOfItems);
    // Nothing is pending after the clear above, so the shown list starts equal to the one read.
    m_list = m_stored;
    // When either value cannot be read, SaveHighscore and saveLocked return true without writing,
    // so the damaged list on disk stays as it is. This lasts until a refresh finds both values
    // readable again.
    m_keepStored = m_registry.isUnreadable(key, count) || m_registry.isUnreadable(key, data);
}

void clsHighscore::OpenNoGuessList(int32_t gameType)
{
    // Nothing happens when a list is already open or the game type has no no-guessing list. Such a
    // list always has ten places.
    if (!m_program.isEmpty() || NoGuessListName(gameType) == nullptr) return;
    OpenList(QLatin1String(NoGuessListName(gameType)), 10);
}

void clsHighscore::CloseList()
{
    // The save comes first. Every field OpenList sets is then reset, so Refresh, SaveHighscore and
    // NameEntry return at once until a list is opened again.
    SaveHighscore();
    m_stored = HighscoreList();
    m_list = HighscoreList();
    m_program.clear();
    m_unstored.clear();
    m_awaiting.reset();
    m_keepStored = false;
}

QString clsHighscore::UnreadableReason() const
{
    if (m_program.isEmpty()) return QString();
    const QString key = KeyOf(m_program);
    const QString count = m_registry.unreadableReason(key, QStringLiteral("Count"));
    // The Count value's reason wins; Data is only asked when Count has none.
    return count.isEmpty() ? m_registry.unreadableReason(key, QStringLiteral("Data")) : count;
}

void clsHighscore::apply(HighscoreList& list, const Unstored& change, std::optional<AwaitingName>& awaiting) const
{
    // Replays one pending change on a list and moves the awaiting-name marker along with it.
    switch (change.kind) {
        case Unstored::Kind::Clear:
            list.Clear(change.numberOfItems);
            // The cleared entries include the one that was waiting, so nothing waits any more.
            awaiting.reset();
            break;
        case Unstored::Kind::Entry: {
            // The place is taken before the entry goes in, so SamePointsBefore counts the equal
            // times already ahead of it. With two entries of 30 points listed, a new 30 waits as
            // the one with two of the same points before it.
            const int32_t place = list.IsHighscore(change.points);
            list.NewEntry(change.navn, change.points);
            if (change.awaitsName)
                awaiting = place < 0 ? std::nullopt
                                     : std::optional(AwaitingName { change.points, list.SamePointsBefore(place) });
            break;
        }
        case Unstored::Kind::Naming:
            if (awaiting) {
                // The waiting entry is found again by its points and equal times before it, not by
                // an index, because other copies' entries may have moved it.
                const int32_t place = list.IndexOf(awaiting->points, awaiting->samePointsBefore);
                // Only an entry still nameless can be the one this run entered.
                if (place > 0 && list.Navn(place).isEmpty()) list.SetNavn(place, change.navn);
            }
            // The marker goes either way, so a second NameEntry names nothing.
            awaiting.reset();
            break;
    }
}

HighscoreList clsHighscore::withUnstored(std::optional<AwaitingName>* awaiting) const
{
    // The list is rebuilt from m_stored each time rather than patched, so the same pending changes
    // can be replayed onto a freshly read disk list. m_awaiting itself is only read.
    HighscoreList list = m_stored;
    std::optional<AwaitingName> waiting = m_awaiting;
    for (const Unstored& change : m_unstored)
        apply(list, change, waiting);
    if (awaiting) *awaiting = waiting;
    return list;
}

void clsHighscore::addUnstored(const Unstored& change)
{
    // The change is pushed first because withUnstored reads m_unstored. On a HighscoreError it is
    // popped again, so m_unstored and m_list stay as they were.
    m_unstored.push_back(change);
    try {
        m_list = withUnstored();
    } catch (const HighscoreError&) {
        // A clearing to no places at all is refused, and leaves nothing to store.
        m_unstored.pop_back();
        throw;
    }
}

std::optional<HighscoreList> clsHighscore::readLocked(bool tell)
{
    const QString key = KeyOf(m_program);
    const QString count = QStringLiteral("Count");
    const QString data = QStringLiteral("Data");
    // Another copy of the game may have changed the list since this one last read it.
    if (m_registry.isUnreadable(key, count) || m_registry.isUnreadable(key, data)) {
        m_keepStored = true;
        return std::nullopt;
    }
    std::optional<Registry::Value> storedCount;
    std::optional<Registry::Value> storedData;
    QString why;
    // The failure names the Count file with the type readValue filled in, or String when it filled
    // nothing.
    if (!m_registry.readValue(key, count, storedCount, why)) {
        if (tell)
            m_registry.tellFailure(
                m_registry.valueFile(key, count, storedCount ? storedCount->type : Registry::Type::String), why);
        return std::nullopt;
    }
    if (!m_registry.readValue(key, data, storedData, why)) {
        if (tell) m_registry.tellFailure(m_registry.valueFile(key, data, Registry::Type::Binary), why);
        return std::nullopt;
    }
    // A list repaired since it could not be read is written again.
    m_keepStored = false;
    // The list is decoded with the length OpenList was given.
    return HighscoreList::Decode(storedCount, storedData, m_numberOfItems);
}

void clsHighscore::refreshLocked(const StoreLock& lock)
{
    // Without the lock, the known list stays as it is.
    if (!lock.Locked()) return;
    std::optional<HighscoreList> stored = readLocked(false);
    if (!stored) return;
    m_stored = std::move(*stored);
    // The fresh disk list gets this run's pending changes replayed on top.
    m_list = withUnstored();
}

void clsHighscore::Refresh()
{
    if (m_program.isEmpty()) return;
    const StoreLock lock(m_registry.lockFile());
    refreshLocked(lock);
}

bool clsHighscore::saveLocked(const StoreLock& lock)
{
    // A list kept as unreadable counts as saved: true comes back with nothing written, and the
    // changes stay pending.
    if (m_program.isEmpty() || m_keepStored) return true;
    const QString key = KeyOf(m_program);
    if (!lock.Locked()) {
        // The lock failure is reported with Count's file and the lock's reason, and the changes
        // stay pending for the next write.
        m_registry.tellFailure(m_registry.valueFile(key, QStringLiteral("Count"), Registry::Type::String), lock.Why());
        return false;
    }
    m_registry.clearLeftovers(key);
    // The list is read again here so that entries other copies stored since the last read are
    // kept.
    std::optional<HighscoreList> stored = readLocked(true);
    if (!stored) return false;
    m_stored = std::move(*stored);
    std::optional<AwaitingName> awaiting;
    // The marker is collected in a local and only taken into m_awaiting after both writes succeed.
    m_list = withUnstored(&awaiting);
    // Count is written before Data. If either write fails, false comes back with m_unstored
    // untouched, so the same changes are replayed onto the next list read.
    if (!WriteStringValue(key, QStringLiteral("Count"), m_list.EncodeCount())
        || !WriteBinaryValue(key, QStringLiteral("Data"), m_list.EncodeData()))
        return false;
    m_stored = m_list;
    m_awaiting = awaiting;
    m_unstored.clear();
    return true;
}

bool clsHighscore::SaveHighscore()
{
    // Checked again before locking, so no lock is taken when there is nothing to write.
    if (m_program.isEmpty() || m_keepStored) return true;
    const StoreLock lock(m_registry.lockFile());
    return saveLocked(lock);
}

void clsHighscore::requireOpen() const
{
    if (m_program.isEmpty()) throw HighscoreError(500, QStringLiteral("No highscore list is open"));
}

int32_t clsHighscore::IsHighscore(int32_t points)
{
    requireOpen();
    Refresh();
    return m_list.IsHighscore(points);
}

void clsHighscore::NewEntry(const QString& navn, int32_t points)
{
    requireOpen();
    // A name given at once means awaitsName is false, so an entry waiting for its name is not
    // disturbed.
    addUnstored({ Unstored::Kind::Entry, std::nullopt, navn, points, false });
    SaveHighscore();
}

int32_t clsHighscore::EnterTime(int32_t points)
{
    requireOpen();
    // The place is decided and taken under one lock: no other copy can fill it in between.
    const StoreLock lock(m_registry.lockFile());
    refreshLocked(lock);
    const int32_t place = m_list.IsHighscore(points);
    // Points that take no place record nothing.
    if (place < 0) return -1;
    addUnstored({ Unstored::Kind::Entry, std::nullopt, QString(), points, true });
    // The place is returned even when this write fails; the entry then stays pending.
    saveLocked(lock);
    return place;
}

void clsHighscore::NameEntry(const QString& navn)
{
    // Unlike the other calls, naming with no list open is silently ignored instead of throwing.
    if (m_program.isEmpty()) return;
    addUnstored({ Unstored::Kind::Naming, std::nullopt, navn, 0, false });
    SaveHighscore();
}

void clsHighscore::ClearList(std::optional<double> numberOfItems)
{
    requireOpen();
    addUnstored({ Unstored::Kind::Clear, numberOfItems, QString(), 0, false });
    SaveHighscore();
}

int32_t clsHighscore::Points(int32_t index) const
{
    // Reads m_list as last refreshed or saved; the disk is not read again.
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
