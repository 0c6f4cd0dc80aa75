// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/HighscoreError.h"
#include "store/HighscoreList.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class Registry;

// One list of best times, fewest points first. A new entry and a cleared list are stored at
// once. Other copies of the game may store into the same list meanwhile, so a write never puts
// back the list as this run read it: under the lock the stores share, it reads the list as it is
// on disk, applies this run's entries and clearings not yet stored, and writes that. What could
// not be stored is tried again at the next write, when another list is opened, when the list is
// closed and when it is released, when the list as on disk is written back in any case.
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

    // The place the points would take, or -1.
    int32_t IsHighscore(int32_t points) const;
    void NewEntry(const QString& navn, int32_t points);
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

    // A change of this run not yet stored: an entry, or a clearing (with its number of items).
    struct Unstored {
        bool clear = false;
        std::optional<double> numberOfItems;
        QString navn;
        int32_t points = 0;
    };
    void apply(HighscoreList& list, const Unstored& change) const;

    Registry& m_registry;
    QString m_program;
    int16_t m_numberOfItems = 10;
    // The list as read at opening or last stored, with the changes not yet stored applied.
    HighscoreList m_list;
    std::vector<Unstored> m_unstored;

    // The stored list could not be read; it is left as it is rather than replaced.
    bool m_keepStored = false;
};
