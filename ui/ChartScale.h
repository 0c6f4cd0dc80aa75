// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QTimeZone>
#include <cstdint>

// The scale of a chart's axis of numbers: ticks at round steps (1, 2 or 5 × 10^k) from a round
// first tick, and a range with room beyond the values at both ends, so that a point at the
// highest value (100 %) is drawn whole.
struct ValueScale {
    double min = 0; // the axis's range
    double max = 1;
    double firstTick = 0;
    double step = 1;
    int ticks = 2;
    int decimals = 0; // what the step needs

    bool operator==(const ValueScale&) const = default;
};

// The scale of a time axis: ticks at whole minutes, hours, days or months of the local time, each
// with its label, no two labels alike.
struct TimeScale {
    int64_t minMs = 0; // the axis's range, UTC milliseconds
    int64_t maxMs = 0;
    QList<int64_t> ticks;
    QStringList labels;

    bool operator==(const TimeScale&) const = default;
};

namespace ChartScale {

// The share of the values' range left free beyond each end.
constexpr double Margin = 0.05;

// The least round step (1, 2 or 5 × 10^k) at which at most maxTicks ticks span [low, high].
double niceStep(double low, double high, int maxTicks);
// The scale for values from low to high with at most maxTicks ticks.
ValueScale valueScale(double low, double high, int maxTicks);
// The scale for times from firstMs to lastMs with at least two ticks and at most maxTicks, in
// that time zone. A range shorter than an hour is widened to an hour about its middle.
TimeScale timeScale(int64_t firstMs, int64_t lastMs, int maxTicks, const QTimeZone& zone = QTimeZone::systemTimeZone());

} // namespace ChartScale
