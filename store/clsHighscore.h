// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/HighscoreError.h"
#include "store/HighscoreList.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class Registry;
class StoreLock;

// One list of best times, fewest points first. A new entry and a cleared list are stored at
// once. Other copies of the game may store into the same list meanwhile, so a write never puts
// back the list as this run read it: under the lock the stores share, it reads the list as it is
// on disk, applies this run's entries and clearings not yet stored, and writes that. What could
// not be stored is tried again at the next write, when another list is opened, when the list is
// closed and when it is released, when the list as on disk is written back in any case. A
// decision and what is shown are taken from the list on disk too, read again under the lock.
class clsHighscore {
public:
    explicit clsHighscore(Registry& registry);
    ~clsHighscore();
    clsHighscore(const clsHighscore&) = delete;
    clsHighscore& operator=(const clsHighscore&) = delete;

    void OpenList(const QString& program, int16_t numberOfItems);
    void CloseList();
    // Opens the no-guessing list of a game type unless a list is open already. Opened only
    // when needed: an open list writes itself when released.
    void OpenNoGuessList(int32_t gameType);
    // Stores what is not stored yet; true when the registry holds the list with every change.
    bool SaveHighscore();
    // Why the stored list cannot be read as it is on disk now, naming the file, or empty. Such a
    // list is left as it is: a new best time cannot be kept in it.
    QString UnreadableReason() const;

    // Reads the list as it is on disk now, with this run's changes not yet stored on top. The
    // list stays as known when it cannot be read.
    void Refresh();
    // The place the points would take in the list as it is on disk now, or -1.
    int32_t IsHighscore(int32_t points);
    void NewEntry(const QString& navn, int32_t points);
    // Enters the points with an empty name at the place they take in the list as it is on disk
    // now, in one step under the lock, and stores them; the place, or -1 when they take none.
    // The entry waits for NameEntry.
    int32_t EnterTime(int32_t points);
    // Gives the entry that EnterTime made last its name, in the list as it is on disk now. An
    // entry that another copy's better times pushed off the list meanwhile stays off.
    void NameEntry(const QString& navn);
    // Empties the list; without a number it keeps its length.
    void ClearList(std::optional<double> numberOfItems = std::nullopt);

    int32_t Points(int32_t index) const;
    QString Navn(int32_t index) const;
    int32_t ListCount() const { return m_list.Count(); }
    QString Program() const { return m_program; }

    // The key of a list under the registry's root.
    static QString KeyOf(const QString& program) { return QStringLiteral("Highscore\\") + program; }

private:
    void requireOpen() const;

    bool WriteStringValue(const QString& subKey, const QString& valueName, const QByteArray& text);
    bool WriteBinaryValue(const QString& subKey, const QString& valueName, const QByteArray& bytes);

    // A change of this run not yet stored.
    struct Unstored {
        enum class Kind { Entry, Clear, Naming };
        Kind kind = Kind::Entry;
        std::optional<double> numberOfItems; // of a clearing
        QString navn; // of an entry or a naming
        int32_t points = 0; // of an entry
        bool awaitsName = false; // an entry of EnterTime, named by the next naming
    };
    // The entry of EnterTime waiting for its name, known by its points and the entries of the same
    // points before it: an equal time entered later goes behind it, and only a clearing takes
    // entries away from before it.
    struct AwaitingName {
        int32_t points = 0;
        int32_t samePointsBefore = 0;
    };
    void apply(HighscoreList& list, const Unstored& change, std::optional<AwaitingName>& awaiting) const;
    // m_stored with the changes not yet stored applied, and the entry waiting for its name in it.
    HighscoreList withUnstored(std::optional<AwaitingName>* awaiting = nullptr) const;
    void addUnstored(const Unstored& change);

    // The list as it is on disk, read under the lock held, or nothing when it cannot be read (a
    // failed read is told when `tell`).
    std::optional<HighscoreList> readLocked(bool tell);
    // Refresh and SaveHighscore under a lock taken by the caller.
    void refreshLocked(const StoreLock& lock);
    bool saveLocked(const StoreLock& lock);

    Registry& m_registry;
    QString m_program;
    int16_t m_numberOfItems = 10;
    // The list as read from disk or stored last, and where the entry waiting for its name is in it.
    HighscoreList m_stored;
    std::optional<AwaitingName> m_awaiting;
    std::vector<Unstored> m_unstored;
    // m_stored with the changes not yet stored applied: the list the accessors read.
    HighscoreList m_list;

    // The stored list could not be read; it is left as it is rather than replaced.
    bool m_keepStored = false;
};
