#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include <optional>

// A scalar whose text could not be read as its type (an integer out of range, a malformed date).
// It reads as no value of any type, and is written back exactly as it was found.
struct PlistRawValue
{
    QString element;
    QString text;
    friend bool operator==(const PlistRawValue &, const PlistRawValue &) = default;
};
Q_DECLARE_METATYPE(PlistRawValue)

// XML property lists with a dict root, as standard plist tools read and write them.
namespace PropertyList {

constexpr qsizetype maxFileSize = 8 * 1024 * 1024;
constexpr int maxDepth = 64;

struct ParseResult
{
    std::optional<QVariantMap>
        root; // set when the document is a well-formed plist with a dict root
    QString error;
};

[[nodiscard]] ParseResult parse(const QByteArray &document);
[[nodiscard]] QByteArray serialize(const QVariantMap &root);

} // namespace PropertyList
