#include "Calendar.h"

qint64 Calendar::wholeDays(const QDateTime &from, const QDateTime &to, const QTimeZone &zone)
{
    const QDateTime start = from.toTimeZone(zone);
    const QDateTime end = to.toTimeZone(zone);
    const bool forwards = start <= end;
    const int step = forwards ? 1 : -1;
    // Inside n days: adding them does not pass `end` (in the direction of travel).
    const auto inside = [&](qint64 n) {
        const QDateTime t = start.addDays(n * step);
        return forwards ? t <= end : t >= end;
    };
    // A day is 23 to 25 hours, so the estimate from elapsed seconds is off by at most one.
    qint64 n = std::abs(start.secsTo(end)) / 86400;
    while (n > 0 && !inside(n))
        --n;
    while (inside(n + 1))
        ++n;
    return n * step;
}

bool Calendar::isSameDay(const QDateTime &date, const QDateTime &now, const QTimeZone &zone)
{
    return date.toTimeZone(zone).date() == now.toTimeZone(zone).date();
}
