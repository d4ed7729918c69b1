#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>

#include <utility>

// Images the build prepares, one set per device pixel ratio in the app's resources, so that a
// launch only points a QImage at them: the theme emoji (PreparedEmoji) and the start screens'
// shadows (ShadowImage). Each image is kept under a key with the box it is laid out in, as
// premultiplied ARGB32 pixels.
namespace PackedImages {

// An image and its box in logical pixels.
struct Image
{
    QImage image;
    QSizeF box;
};

[[nodiscard]] QByteArray pack(const QList<std::pair<QString, Image>> &images);
// The image under `key` in a packed set, at a device pixel ratio, over the set's own memory
// (which must outlive it, as the resources do); null if the set has none or is damaged.
[[nodiscard]] Image find(QByteArrayView data, const QString &key, qreal devicePixelRatio);
// A set in the resources, where it lies: empty if there is none, or it is compressed.
[[nodiscard]] QByteArrayView resource(const QString &path);

} // namespace PackedImages
