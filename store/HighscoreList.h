// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Registry.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// One best-time entry: a name of 14 UTF-16 units and the seconds of the game (0: empty place).
struct HighscoreItem {
    std::array<char16_t, 14> Navn {};
    int32_t Points = 0;

    static constexpr int ByteSize = 32;
    // The stored layout: 28 bytes of name units, then the points, all little-endian.
    void Encode(char* out) const;
    static HighscoreItem Decode(const char* in);
};

// The places of one best-time list, fewest points first, and their stored form. It does no
// input or output: the registry's values come in and go out as bytes.
class HighscoreList {
public:
    // The item count is a signed 16-bit number wherever the game gives one; a stored count
    // above it is cut to it rather than exhaust memory.
    static constexpr int32_t MaxItems = 32767;

    // The list that a key's "Count" and "Data" values give (nothing for a missing value).
    // Count, a string value read by the leading-number rule, gives the number of places when
    // above 0, else numberOfItems does; Data's bytes, of whatever type, are laid over the places
    // from the first, a shorter value leaving the rest empty and a longer one cut at the end.
    static HighscoreList Decode(
        const std::optional<Registry::Value>& count, const std::optional<Registry::Value>& data, int16_t numberOfItems);
    // The stored values: the decimal count with its terminating NUL, and 32 bytes a place.
    QByteArray EncodeCount() const;
    QByteArray EncodeData() const;

    int32_t Count() const { return m_count; }
    // The place the points would take, or -1.
    int32_t IsHighscore(int32_t points) const;
    void NewEntry(const QString& navn, int32_t points);
    // Empties the list; without a number it keeps its length. Error 497 for a number below 1.
    void Clear(std::optional<double> numberOfItems = std::nullopt);
    // Error 6 for an index outside 1 to Count().
    int32_t Points(int32_t index) const;
    QString Navn(int32_t index) const;
    // Gives the entry at the index (1 to Count()) another name.
    void SetNavn(int32_t index, const QString& navn);
    // How many entries before the index hold the same points as the entry at it.
    int32_t SamePointsBefore(int32_t index) const;
    // The index of the entry of these points that has `before` entries of the same points ahead
    // of it, or -1.
    int32_t IndexOf(int32_t points, int32_t before) const;

private:
    const HighscoreItem& item(int32_t index) const;

    // The places from the first up to the last one the stored bytes or an entry reached; the
    // places behind them, up to m_count, are empty. A list may have tens of thousands of places,
    // and only the ones in use cost anything.
    std::vector<HighscoreItem> m_items;
    int32_t m_count = 0;
};
