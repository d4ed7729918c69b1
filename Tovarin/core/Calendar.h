#pragma once

#include <QDateTime>
#include <QTimeZone>

// Calendar days in a time zone, as the review scheduler counts them.
namespace Calendar {

// Whole days from `from` to `to`: the largest n with `from` + n calendar days (same local clock
// time, across DST changes) not after `to`; a span backwards in time counts towards zero.
[[nodiscard]] qint64 wholeDays(const QDateTime &from, const QDateTime &to, const QTimeZone &zone);

// Whether `date` falls on the same local calendar day as `now`.
[[nodiscard]] bool isSameDay(const QDateTime &date, const QDateTime &now, const QTimeZone &zone);

} // namespace Calendar
