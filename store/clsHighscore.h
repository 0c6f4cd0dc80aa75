// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/HighscoreError.h"
#include "store/HighscoreList.h"

#include <QString>
#include <cstdint>
#include <optional>

class Registry;

// One list of best times, fewest points first. It lives in memory while open and is
// written to the registry when another list is opened, when it is closed and when released.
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
    void SaveHighscore();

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

    void WriteStringValue(const QString& subKey, const QString& valueName, const QByteArray& text);
    void WriteBinaryValue(const QString& subKey, const QString& valueName, const QByteArray& bytes);

    Registry& m_registry;
    QString m_program;
    HighscoreList m_list;
    // The stored list could not be read; it is left as it is rather than replaced.
    bool m_keepStored = false;
};
