// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// The number rules the game applies to texts typed, stored or shown.
namespace TextRules {

// The longest leading decimal number of the text (blanks skipped); 0 when there is none.
double ReadNumber(QStringView text);

// The whole text as one signed 32-bit number, blanks around it allowed; nothing otherwise.
std::optional<int32_t> ParseWholeInt32(QStringView text);

// Rounds to the nearest whole number, a half going to the even neighbour.
double RoundHalfEven(double value);

// RoundHalfEven brought into the signed 32-bit range (NaN gives 0).
int32_t RoundToInt32(double value);

// Clamps a wide value into the signed 32-bit range.
int32_t ClampToInt32(int64_t value);

} // namespace TextRules
