// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/HighscoreError.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class Registry;

// One best-time entry: a name of 14 UTF-16 units and the seconds of the game (0: empty place).
struct HighscoreItem {
    std::array<char16_t, 14> Navn {};
    int32_t Points = 0;

    static constexpr int ByteSize = 32;
    // The stored layout: 28 bytes of name units, then the points, all little-endian.
    void Encode(char* out) const;
    static HighscoreItem Decode(const char* in);
};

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
    void SaveHighscore();

    // The place the points would take, or -1.
    int32_t IsHighscore(int32_t points) const;
    void NewEntry(const QString& navn, int32_t points);
    // Empties the list; without a number it keeps its length.
    void ClearList(std::optional<double> numberOfItems = std::nullopt);

    int32_t Points(int32_t index) const;
    QString Navn(int32_t index) const;
    int32_t ListCount() const { return int32_t(m_items.size()); }
    QString Program() const { return m_program; }

    // The key of a list under the registry's root.
    static QString KeyOf(const QString& program) { return QStringLiteral("Highscore\\") + program; }

private:
    void requireOpen() const;
    const HighscoreItem& item(int32_t index) const;

    QString ReadStringValue(const QString& subKey, const QString& valueName) const;
    void WriteStringValue(const QString& subKey, const QString& valueName, const QString& text);
    void ReadBinaryValue(const QString& subKey, const QString& valueName);
    void WriteBinaryValue(const QString& subKey, const QString& valueName);

    Registry& m_registry;
    QString m_program;
    std::vector<HighscoreItem> m_items;
    // The stored list could not be read; it is left as it is rather than replaced.
    bool m_keepStored = false;
};
