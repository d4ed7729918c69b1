#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

// A setting as the store keeps it: its key, its type, and what it reads as when the key is absent
// or holds a value of another type. The game's own are in StoredKeys.h.
struct BoolSetting
{
    QString key;
    bool absent = false;
};
struct IntegerSetting
{
    QString key;
    qint64 absent = 0;
};
// Absent: none.
struct DateSetting
{
    QString key;
};
// Absent: none.
struct ArraySetting
{
    QString key;
};

// The app's persistent key-value store. Values are property-list values held in QVariant:
// bool, qint64, double, QString, QDateTime (UTC), QByteArray, QVariantList and QVariantMap.
// Typed reads never convert: a value of another type reads as the default, and stays stored.
class UserDefaults
{
public:
    virtual ~UserDefaults() = default;

    // Any stored value, or an invalid QVariant when the key is absent.
    [[nodiscard]] virtual QVariant object(const QString &key) const = 0;

    // A setting's typed read: the stored value of its type, else what it reads as when absent.
    [[nodiscard]] bool value(const BoolSetting &setting) const;
    [[nodiscard]] qint64 value(const IntegerSetting &setting) const;
    [[nodiscard]] std::optional<QDateTime> value(const DateSetting &setting) const;
    [[nodiscard]] std::optional<QVariantList> value(const ArraySetting &setting) const;
    void setValue(const BoolSetting &setting, bool value);
    void setValue(const IntegerSetting &setting, qint64 value);
    // Stored to the whole second, as the file format keeps it; an invalid date is not stored.
    void setValue(const DateSetting &setting, const QDateTime &value);

    // The store's one moment for a date: whole seconds in UTC.
    [[nodiscard]] static QDateTime normalizedDate(const QDateTime &value);

protected:
    // Every write is visible to the next read at once.
    virtual void setObject(const QString &key, const QVariant &value) = 0;
};
