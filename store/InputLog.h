// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/GameRecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <optional>
#include <vector>

// The inputs of one game as a few bytes each, for the history and the replay file.
//
// A version byte (1), the number of events as a varint, then per event:
//   a head byte: bits 0-1 the kind; bits 2-4 the buttons, 0 to 6 as they are, 7 when a byte
//   with the buttons follows; bit 5 set when the cell is the one of the event before; bit 6 set
//   when one byte follows with the column and row steps (-8 to 7) in its high and low nibble,
//   each plus 8; bit 7 clear;
//   the milliseconds since the event before (modulo 2^32) as a varint;
//   with neither bit 5 nor bit 6, the column and row steps as zigzag varints.
// The first event's steps count from column 0, row 0, millisecond 0. Varints are little-endian
// groups of seven bits, the high bit set on all but the last.
//
// There is one encoding of each list: the decoder refuses every other (a longer varint than
// needed, a step written long that fits a nibble, bytes left over), so that what it accepts
// encodes back to the very bytes read.
QByteArray EncodeInputs(const std::vector<InputEvent>& inputs);

// The events of EncodeInputs' bytes, or nothing when the bytes are not such a list. Safe on any
// bytes at all: nothing is reserved beyond what the bytes can hold.
std::optional<std::vector<InputEvent>> DecodeInputs(QByteArrayView bytes);
