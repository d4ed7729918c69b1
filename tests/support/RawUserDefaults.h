#pragma once

#include <QStringList>
#include <QVariant>
#include <QVariantList>

// A store that also writes any property-list value under any key, as another program writing its
// file would: the store's own tests and tools write strings and lists of strings, which no setting
// of the game is. The game writes its settings only (UserDefaults::setValue).
template<typename Store>
class RawUserDefaults final : public Store
{
public:
    using Store::setObject;
    using Store::Store;

    void setStringList(const QString &key, const QStringList &value)
    {
        QVariantList list;
        list.reserve(value.size());
        for (const QString &s : value)
            list.append(s);
        setObject(key, list);
    }
};
