#pragma once

#include "UserDefaults.h"

#include <QVariantMap>

// A store that lives only in memory: for tests, and for runs that must not touch the disk.
class MemoryUserDefaults : public UserDefaults
{
public:
    MemoryUserDefaults() = default;
    explicit MemoryUserDefaults(QVariantMap values)
        : m_values(std::move(values))
    { }

    [[nodiscard]] QVariant object(const QString &key) const override { return m_values.value(key); }
    [[nodiscard]] const QVariantMap &values() const { return m_values; }
    // Puts any value in place, as another tool writing the file would.
    void insert(const QString &key, const QVariant &value) { m_values.insert(key, value); }
    [[nodiscard]] int writeCount() const { return m_writeCount; }

protected:
    void setObject(const QString &key, const QVariant &value) override
    {
        m_values.insert(key, value);
        ++m_writeCount;
    }

private:
    QVariantMap m_values;
    int m_writeCount = 0;
};
