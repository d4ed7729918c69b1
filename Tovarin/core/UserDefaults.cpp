/*
 * Typed reads and writes over the store's untyped object and setObject. A read returns the stored
 * value only when its QVariant type matches exactly; otherwise it returns the setting's absent
 * value or nullopt. A write wraps the value in the matching type, and a date is first cut to whole
 * seconds in UTC.
 */
#include "UserDefaults.h"

#include <QTimeZone>

bool UserDefaults::value(const BoolSetting &setting) const
{
    const QVariant v = object(setting.key);
    return v.typeId() == QMetaType::Bool ? v.toBool() : setting.absent;
}

qint64 UserDefaults::value(const IntegerSetting &setting) const
{
    const QVariant v = object(setting.key);
    return v.typeId() == QMetaType::LongLong ? v.toLongLong() : setting.absent;
}

std::optional<QDateTime> UserDefaults::value(const DateSetting &setting) const
{
    const QVariant v = object(setting.key);
    if (v.typeId() != QMetaType::QDateTime)
        return std::nullopt;
    return v.toDateTime();
}

std::optional<QVariantList> UserDefaults::value(const ArraySetting &setting) const
{
    const QVariant v = object(setting.key);
    if (v.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    return v.toList();
}

void UserDefaults::setValue(const BoolSetting &setting, bool value)
{
    setObject(setting.key, QVariant(value));
}

void UserDefaults::setValue(const IntegerSetting &setting, qint64 value)
{
    // fromValue<qint64> stores a LongLong, the type the integer read checks; a value stored as a
    // plain int would read back as absent.
    setObject(setting.key, QVariant::fromValue<qint64>(value));
}

void UserDefaults::setValue(const DateSetting &setting, const QDateTime &value)
{
    if (!value.isValid())
        return;
    setObject(setting.key, QVariant(normalizedDate(value)));
}

QDateTime UserDefaults::normalizedDate(const QDateTime &value)
{
    const qint64 ms = value.toMSecsSinceEpoch();
    // Floor, not truncate, so instants before 1970 land on their own second.
    const qint64 secs = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    // The result is always UTC, whatever zone the input carried.
    return QDateTime::fromSecsSinceEpoch(secs, Qt::UTC);
}
