// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <cstdint>
#include <optional>
#include <vector>

// Numbers printed by QPainter once and copied from then on, onto pictures at one device pixel
// per pixel. Text costs QPainter far more than anything else on the board, yet the counts are few
// texts, and on a board of whole-pixel cells every count starts at the same fraction of a pixel.
// So each number is printed by QPainter once per fraction, pen and back colour, and its pixels
// are copied from then on. A copy is only made onto a place that holds nothing but the back
// colour where the ink can fall, which is where QPainter would leave exactly those pixels.
class NumberPrints {
public:
    // Every picture of the game is made at 96 dots per inch, so point sizes come out as on the
    // screens the game was laid out for.
    static constexpr int DotsPerMeter = 3780;

    // The text a number is printed as, as the old platform did: sign place (a blank when not
    // negative), digits, a blank.
    static QString Text(int64_t number);

    // Prints in this font from now on, forgetting every print made so far.
    void SetFont(const QFont& font);

    // Where printing the number with its baseline starting at `at` leaves ink at one device pixel
    // per pixel: a box that holds every such pixel; empty when there is no ink.
    QRect Reach(int64_t number, const QPointF& at);

    // The pixels of an RGB32 picture, open for writing.
    struct Pixels {
        QRgb* top; // the first row
        qsizetype bytesPerLine;
        QRgb* row(int y) const { return reinterpret_cast<QRgb*>(reinterpret_cast<uchar*>(top) + y * bytesPerLine); }
    };

    // Copies the number printed in the pen colour with its baseline starting at `at` into the
    // pixels where QPainter would leave the same ones: the ink's reach inside `within` and all one
    // colour. Gives the area written (empty when there is no ink), or nothing when QPainter must
    // print it instead.
    std::optional<QRect> Copy(int64_t number, const QPointF& at, QRgb pen, const QRect& within, const Pixels& pixels);

private:
    // A number at one position within a pixel.
    struct Key {
        int64_t number;
        double fractionX;
        double fractionY;
        bool operator==(const Key&) const = default;
    };
    struct Print {
        QRgb pen;
        QRgb back;
        QImage pixels;
    };
    // Where a number's ink can fall at one position within a pixel, and the pixels it leaves.
    struct PrintedNumber {
        QRect box; // relative to the whole pixel the baseline starts in; empty when there is no ink
        std::vector<Print> prints;
    };
    friend size_t qHash(const Key& key, size_t seed)
    {
        return qHashMulti(seed, key.number, key.fractionX, key.fractionY);
    }

    // The key of the number at `at`, and the whole pixel its baseline starts in.
    static std::pair<Key, QPoint> place(int64_t number, const QPointF& at);
    const QFontMetricsF& metrics();
    QImage numberImage(const QString& text, double x, double y, QRgb pen, QRgb back, int width, int height) const;
    std::pair<QImage, int> scratchPrint(const Key& key, QRgb pen, QRgb back);
    PrintedNumber& printedNumber(const Key& key);

    QFont m_font;
    std::optional<QFontMetricsF> m_metrics;
    QHash<Key, PrintedNumber> m_printed;
};
