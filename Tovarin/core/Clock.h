#pragma once

#include <QDateTime>
#include <QTimeZone>

// The current instant and the user's time zone, which decides where calendar days begin.
class Clock
{
public:
    virtual ~Clock() = default;
    [[nodiscard]] virtual QDateTime now() const = 0;
    [[nodiscard]] virtual QTimeZone timeZone() const = 0;
};

class SystemClock final : public Clock
{
public:
    [[nodiscard]] QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
    [[nodiscard]] QTimeZone timeZone() const override { return QTimeZone::systemTimeZone(); }
};

namespace Calendar {

// Whole days from `from` to `to`: the largest n with `from` + n calendar days (same local clock
// time, across DST changes) not after `to`; a span backwards in time counts towards zero.
[[nodiscard]] qint64 wholeDays(const QDateTime &from, const QDateTime &to, const QTimeZone &zone);

// Whether `date` falls on the same local calendar day as `now`.
[[nodiscard]] bool isSameDay(const QDateTime &date, const QDateTime &now, const QTimeZone &zone);

} // namespace Calendar
