#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <optional>

// The app's persistent key-value store. Values are property-list values held in QVariant:
// bool, qint64, double, QString, QDateTime (UTC), QByteArray, QVariantList and QVariantMap.
// Typed reads never convert: a value of another type reads as the default, and stays stored.
class UserDefaults
{
public:
    virtual ~UserDefaults() = default;

    // Any stored value, or an invalid QVariant when the key is absent.
    [[nodiscard]] virtual QVariant object(const QString &key) const = 0;

    // True only for a stored Boolean true.
    [[nodiscard]] bool boolValue(const QString &key) const;
    // The stored integer, else 0.
    [[nodiscard]] qint64 integer(const QString &key) const;
    // The stored date, else none.
    [[nodiscard]] std::optional<QDateTime> date(const QString &key) const;
    // The stored array, else none.
    [[nodiscard]] std::optional<QVariantList> array(const QString &key) const;

    void setBool(const QString &key, bool value);
    void setInteger(const QString &key, qint64 value);
    // Stored to the whole second, as the file format keeps it.
    void setDate(const QString &key, const QDateTime &value);
    // No game key is a plain string; the store's format tests write them as other programs do.
    void setString(const QString &key, const QString &value);
    void setStringList(const QString &key, const QStringList &value);

    // The store's one moment for a date: whole seconds in UTC.
    [[nodiscard]] static QDateTime normalizedDate(const QDateTime &value);

protected:
    // Every write is visible to the next read at once.
    virtual void setObject(const QString &key, const QVariant &value) = 0;
};
