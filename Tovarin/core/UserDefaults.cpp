#include "UserDefaults.h"

#include <QTimeZone>

bool UserDefaults::boolValue(const QString &key) const
{
    const QVariant v = object(key);
    return v.typeId() == QMetaType::Bool && v.toBool();
}

qint64 UserDefaults::integer(const QString &key) const
{
    const QVariant v = object(key);
    return v.typeId() == QMetaType::LongLong ? v.toLongLong() : 0;
}

std::optional<QDateTime> UserDefaults::date(const QString &key) const
{
    const QVariant v = object(key);
    if (v.typeId() != QMetaType::QDateTime)
        return std::nullopt;
    return v.toDateTime();
}

std::optional<QVariantList> UserDefaults::array(const QString &key) const
{
    const QVariant v = object(key);
    if (v.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    return v.toList();
}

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
    return date(setting.key);
}

std::optional<QVariantList> UserDefaults::value(const ArraySetting &setting) const
{
    return array(setting.key);
}

void UserDefaults::setBool(const QString &key, bool value)
{
    setObject(key, QVariant(value));
}

void UserDefaults::setInteger(const QString &key, qint64 value)
{
    setObject(key, QVariant::fromValue<qint64>(value));
}

void UserDefaults::setDate(const QString &key, const QDateTime &value)
{
    if (!value.isValid())
        return;
    setObject(key, QVariant(normalizedDate(value)));
}

void UserDefaults::setString(const QString &key, const QString &value)
{
    setObject(key, QVariant(value));
}

void UserDefaults::setStringList(const QString &key, const QStringList &value)
{
    QVariantList list;
    list.reserve(value.size());
    for (const QString &s : value)
        list.append(s);
    setObject(key, list);
}

QDateTime UserDefaults::normalizedDate(const QDateTime &value)
{
    const qint64 ms = value.toMSecsSinceEpoch();
    // Floor, not truncate, so instants before 1970 land on their own second.
    const qint64 secs = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    return QDateTime::fromSecsSinceEpoch(secs, Qt::UTC);
}
