// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>

// Small helpers shared by every layer of the game.
namespace modGlobal {

// The decimal text of number, filled in front up to width with "0" (or " " when negative).
QString PadNumber(int width, int64_t number);

// Exchanges two texts.
void SwapStrings(QString& a, QString& b);

} // namespace modGlobal
