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
