// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ChartScale.h"

#include <QDateTime>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int64_t kMinuteMs = 60LL * 1000;
constexpr int64_t kHourMs = 60 * kMinuteMs;
// More ticks than any axis asks for, to count those of a step whole.
constexpr int kMaxTicks = 1000;
// Slack for a quotient that should be whole but came out a hair off.
constexpr double kSlack = 1e-9;

// The steps a time axis may take, shortest first.
enum class Unit { Ms, Days, Months };
struct TimeStep {
    Unit unit;
    int64_t size;
};
constexpr std::array kTimeSteps { TimeStep { Unit::Ms, kMinuteMs }, TimeStep { Unit::Ms, 2 * kMinuteMs },
    TimeStep { Unit::Ms, 5 * kMinuteMs }, TimeStep { Unit::Ms, 10 * kMinuteMs }, TimeStep { Unit::Ms, 15 * kMinuteMs },
    TimeStep { Unit::Ms, 30 * kMinuteMs }, TimeStep { Unit::Ms, kHourMs }, TimeStep { Unit::Ms, 2 * kHourMs },
    TimeStep { Unit::Ms, 3 * kHourMs }, TimeStep { Unit::Ms, 6 * kHourMs }, TimeStep { Unit::Ms, 12 * kHourMs },
    TimeStep { Unit::Days, 1 }, TimeStep { Unit::Days, 2 }, TimeStep { Unit::Days, 7 }, TimeStep { Unit::Days, 14 },
    TimeStep { Unit::Months, 1 }, TimeStep { Unit::Months, 2 }, TimeStep { Unit::Months, 3 },
    TimeStep { Unit::Months, 6 }, TimeStep { Unit::Months, 12 }, TimeStep { Unit::Months, 24 },
    TimeStep { Unit::Months, 60 }, TimeStep { Unit::Months, 120 }, TimeStep { Unit::Months, 240 },
    TimeStep { Unit::Months, 600 }, TimeStep { Unit::Months, 1200 } };

int64_t msOf(const QDate& date, const QTimeZone& zone)
{
    // A midnight the zone cannot give (none there that day) is read in UTC: never an invalid time,
    // which would stop no loop below.
    const QDateTime midnight(date, QTime(0, 0), zone);
    return (midnight.isValid() ? midnight : QDateTime(date, QTime(0, 0), QTimeZone::utc())).toMSecsSinceEpoch();
}

// The ticks of one step within [minMs, maxMs]; stops early once there are more than limit.
QList<int64_t> ticksOf(TimeStep step, int64_t minMs, int64_t maxMs, const QTimeZone& zone, int limit)
{
    QList<int64_t> ticks;
    const QDate firstDay = QDateTime::fromMSecsSinceEpoch(minMs, zone).date();
    switch (step.unit) {
        case Unit::Ms: {
            // Whole minutes and hours of the local clock: counted from the first day's midnight.
            const int64_t midnight = msOf(firstDay, zone);
            for (int64_t at = midnight + (minMs - midnight + step.size - 1) / step.size * step.size;
                 at <= maxMs && ticks.size() <= limit; at += step.size)
                ticks << at;
            break;
        }
        case Unit::Days: {
            // Julian day 0 was a Monday: seven-day steps fall on Mondays.
            QDate day = firstDay.addDays((step.size - firstDay.toJulianDay() % step.size) % step.size);
            for (; msOf(day, zone) <= maxMs && ticks.size() <= limit; day = day.addDays(step.size))
                if (msOf(day, zone) >= minMs) ticks << msOf(day, zone);
            break;
        }
        case Unit::Months: {
            const int64_t index = firstDay.year() * 12LL + firstDay.month() - 1;
            for (int64_t month = (index + step.size - 1) / step.size * step.size;; month += step.size) {
                const QDate first(int(month / 12), int(month % 12) + 1, 1);
                if (msOf(first, zone) > maxMs || ticks.size() > limit) break;
                if (msOf(first, zone) >= minMs) ticks << msOf(first, zone);
            }
            break;
        }
    }
    return ticks;
}

QString labelOf(TimeStep step, int64_t at, int64_t before, const QTimeZone& zone)
{
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(at, zone);
    switch (step.unit) {
        case Unit::Ms:
            // The date where it changes, and on the first tick.
            if (before < 0 || QDateTime::fromMSecsSinceEpoch(before, zone).date() != time.date())
                return time.toString(QStringLiteral("MM-dd HH:mm"));
            return time.toString(QStringLiteral("HH:mm"));
        case Unit::Days: return time.toString(QStringLiteral("yyyy-MM-dd"));
        case Unit::Months:
            return time.toString(step.size % 12 == 0 ? QStringLiteral("yyyy") : QStringLiteral("yyyy-MM"));
    }
    return {};
}

} // namespace

namespace ChartScale {

double niceStep(double low, double high, int maxTicks)
{
    maxTicks = std::max(maxTicks, 2);
    double span = high - low;
    if (!(span > 0)) {
        span = std::abs(high) > 0 ? std::abs(high) : 1;
        high = low + span;
    }
    const double unit = std::pow(10.0, std::floor(std::log10(span / (maxTicks - 1))));
    for (double decade = unit;; decade *= 10)
        for (const double multiple : { 1.0, 2.0, 5.0 }) {
            const double step = multiple * decade;
            const double ticks = std::ceil(high / step - kSlack) - std::floor(low / step + kSlack) + 1;
            if (ticks <= maxTicks) return step;
        }
}

ValueScale valueScale(double low, double high, int maxTicks)
{
    if (high < low) std::swap(low, high);
    // A single value: a range as wide as itself from it, or from 0 to 1.
    if (!(high > low)) high = low + (std::abs(high) > 0 ? std::abs(high) : 1);
    ValueScale scale;
    scale.step = niceStep(low, high, maxTicks);
    scale.firstTick = std::floor(low / scale.step + kSlack) * scale.step;
    double lastTick = std::ceil(high / scale.step - kSlack) * scale.step;
    if (lastTick <= scale.firstTick) lastTick = scale.firstTick + scale.step;
    scale.ticks = int(std::lround((lastTick - scale.firstTick) / scale.step)) + 1;
    const double room = Margin * (lastTick - scale.firstTick);
    scale.min = std::min(scale.firstTick, low - room);
    scale.max = std::max(lastTick, high + room);
    scale.decimals = std::max(0, int(-std::floor(std::log10(scale.step) + kSlack)));
    return scale;
}

TimeScale timeScale(int64_t firstMs, int64_t lastMs, int maxTicks, const QTimeZone& givenZone)
{
    // Without the zone's rules (a system without time zone data) the axis is labelled in UTC.
    const QTimeZone zone = givenZone.isValid() ? givenZone : QTimeZone::utc();
    maxTicks = std::max(maxTicks, 2);
    if (lastMs < firstMs) std::swap(firstMs, lastMs);
    if (lastMs - firstMs < kHourMs) {
        const int64_t middle = firstMs + (lastMs - firstMs) / 2;
        firstMs = middle - kHourMs / 2;
        lastMs = middle + kHourMs / 2;
    }
    const auto room = int64_t(Margin * double(lastMs - firstMs));
    TimeScale scale;
    scale.minMs = firstMs - room;
    scale.maxMs = lastMs + room;
    // The least step that gives no more ticks than asked. Should that leave a single tick, the
    // step before it, every k-th of its ticks kept.
    QList<int64_t> ticks;
    TimeStep step = kTimeSteps.front();
    for (size_t i = 0; i < kTimeSteps.size(); ++i) {
        step = kTimeSteps[i];
        ticks = ticksOf(step, scale.minMs, scale.maxMs, zone, maxTicks);
        if (ticks.size() > maxTicks) continue;
        if (ticks.size() < 2 && i > 0) {
            step = kTimeSteps[i - 1];
            const QList<int64_t> all = ticksOf(step, scale.minMs, scale.maxMs, zone, kMaxTicks);
            const qsizetype every = (all.size() + maxTicks - 1) / maxTicks;
            ticks.clear();
            for (qsizetype at = 0; at < all.size(); at += every)
                ticks << all[at];
        }
        break;
    }
    // A clock put back repeats an hour: a tick that would read as the one before is left out.
    for (const int64_t at : ticks) {
        const QString label = labelOf(step, at, scale.ticks.isEmpty() ? -1 : scale.ticks.back(), zone);
        if (scale.labels.contains(label)) continue;
        scale.ticks << at;
        scale.labels << label;
    }
    return scale;
}

} // namespace ChartScale
