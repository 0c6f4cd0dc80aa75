// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/InputLog.h"

#include <limits>

namespace {

// In bits 2 to 4, button values below this one are stored as they are; this value itself means the
// buttons follow in a byte of their own.
constexpr uint8_t kVersion = 1;
constexpr uint8_t kButtonsFollow = 7;
constexpr uint8_t kSameCell = 0x20;
constexpr uint8_t kNibbleSteps = 0x40;
// The head byte and one byte of milliseconds.
constexpr qsizetype kLeastEventSize = 2;

// Seven bits at a time, lowest first, with the high bit set while more follow: 300 becomes 0xAC
// 0x02, and any value below 128 is a single byte.
void putVarint(QByteArray& out, uint32_t value)
{
    while (value >= 0x80) {
        out.append(char((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.append(char(value));
}

// Folds small steps of either sign into small unsigned values (0, -1, 1, -2 become 0, 1, 2, 3), so
// a short step needs a short varint: -3 becomes 5, and unzigzag(5) gives -3.
uint32_t zigzag(int32_t value) { return (uint32_t(value) << 1) ^ uint32_t(value >> 31); }
int32_t unzigzag(uint32_t value) { return int32_t(value >> 1) ^ -int32_t(value & 1); }

class Reader {
public:
    explicit Reader(QByteArrayView bytes)
        : m_bytes(bytes)
    {
    }
    // The bytes not yet read; the decoder uses this to bound the event count before reserving
    // room.
    qsizetype left() const { return m_bytes.size() - m_at; }
    bool byte(uint8_t& value)
    {
        if (m_at >= m_bytes.size()) return false;
        value = uint8_t(m_bytes[m_at++]);
        return true;
    }
    // A varint of at most 32 bits in its shortest form.
    bool varint(uint32_t& value)
    {
        value = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            uint8_t b = 0;
            if (!byte(b)) return false;
            // The fifth group may carry only the four bits left of 32 and no continuation bit, so
            // a longer or overflowing varint fails.
            if (shift == 28 && b > 0x0F) return false;
            value |= uint32_t(b & 0x7F) << shift;
            // A last group of zero after others would be a padded, longer form of the same value;
            // only a lone zero byte is accepted.
            if ((b & 0x80) == 0) return b != 0 || shift == 0;
        }
        return false;
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

// After adding 8, -8 maps to 0 and 7 maps to 15, the whole range of a nibble.
bool fitsNibble(int32_t step) { return step >= -8 && step <= 7; }

// Adds in 64 bits so that a step of any size cannot overflow, and refuses a cell outside the
// 16-bit range.
bool stepTo(int16_t from, int32_t step, int16_t& to)
{
    const int64_t cell = int64_t(from) + step;
    if (cell < std::numeric_limits<int16_t>::min() || cell > std::numeric_limits<int16_t>::max()) return false;
    to = int16_t(cell);
    return true;
}

} // namespace

QByteArray EncodeInputs(const std::vector<InputEvent>& inputs)
{
    QByteArray out;
    out.reserve(qsizetype(inputs.size()) * 4 + 6);
    out.append(char(kVersion));
    putVarint(out, uint32_t(inputs.size()));
    InputEvent before;
    before.column = 0;
    before.row = 0;
    before.ms = 0;
    for (const InputEvent& e : inputs) {
        // Steps are taken in 32 bits, so a step between any two 16-bit cells fits, up to 65535
        // either way.
        const int32_t dc = int32_t(e.column) - before.column;
        const int32_t dr = int32_t(e.row) - before.row;
        uint8_t head = uint8_t(e.kind) & 0x03;
        head |= uint8_t((e.buttons < kButtonsFollow ? e.buttons : kButtonsFollow) << 2);
        // The same-cell form wins over the nibble form. For example, 3 columns and -2 rows fit
        // nibbles and give the step byte (11 << 4) | 6 = 0xB6.
        if (dc == 0 && dr == 0)
            head |= kSameCell;
        else if (fitsNibble(dc) && fitsNibble(dr))
            head |= kNibbleSteps;
        out.append(char(head));
        if (e.buttons >= kButtonsFollow) out.append(char(e.buttons));
        putVarint(out, e.ms - before.ms);
        if (head & kNibbleSteps) {
            out.append(char(((dc + 8) << 4) | (dr + 8)));
        } else if (!(head & kSameCell)) {
            putVarint(out, zigzag(dc));
            putVarint(out, zigzag(dr));
        }
        before = e;
    }
    return out;
}

std::optional<std::vector<InputEvent>> DecodeInputs(QByteArrayView bytes)
{
    Reader in(bytes);
    uint8_t version = 0;
    uint32_t count = 0;
    if (!in.byte(version) || version != kVersion || !in.varint(count)) return std::nullopt;
    // Every event takes at least two bytes, so with 10 bytes left a count above 5 cannot be met;
    // refusing it before reserve stops a forged count from reserving memory.
    if (qint64(count) > in.left() / kLeastEventSize) return std::nullopt;
    std::vector<InputEvent> events;
    events.reserve(count);
    InputEvent before;
    before.column = 0;
    before.row = 0;
    before.ms = 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t head = 0;
        // The encoder never sets bit 7, nor bits 5 and 6 together.
        if (!in.byte(head) || (head & 0x80) || ((head & kSameCell) && (head & kNibbleSteps))) return std::nullopt;
        InputEvent e;
        e.kind = InputKind(head & 0x03);
        e.buttons = (head >> 2) & 0x07;
        // A buttons byte below 7 would have fit in the head, so it is refused to keep the encoding
        // unique.
        if (e.buttons == kButtonsFollow && (!in.byte(e.buttons) || e.buttons < kButtonsFollow)) return std::nullopt;
        uint32_t delta = 0;
        if (!in.varint(delta)) return std::nullopt;
        e.ms = before.ms + delta;
        int32_t dc = 0;
        int32_t dr = 0;
        if (head & kNibbleSteps) {
            uint8_t steps = 0;
            if (!in.byte(steps)) return std::nullopt;
            dc = (steps >> 4) - 8;
            dr = (steps & 0x0F) - 8;
            // A zero step would have been written in the same-cell form.
            if (dc == 0 && dr == 0) return std::nullopt;
        } else if (!(head & kSameCell)) {
            uint32_t zc = 0;
            uint32_t zr = 0;
            if (!in.varint(zc) || !in.varint(zr)) return std::nullopt;
            dc = unzigzag(zc);
            dr = unzigzag(zr);
            // A long form is refused when the step is zero or fits the nibble form.
            if ((dc == 0 && dr == 0) || (fitsNibble(dc) && fitsNibble(dr))) return std::nullopt;
        }
        if (!stepTo(before.column, dc, e.column) || !stepTo(before.row, dr, e.row)) return std::nullopt;
        events.push_back(e);
        before = e;
    }
    // Bytes left after the last event are refused.
    if (in.left() != 0) return std::nullopt;
    return events;
}
