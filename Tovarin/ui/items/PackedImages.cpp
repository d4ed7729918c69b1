#include "PackedImages.h"

#include <QDataStream>
#include <QIODevice>
#include <QResource>

namespace {

// Beyond this an image is no prepared one: the sizes are damaged.
constexpr qint32 maxSide = 4096;

// The padding that brings `position` to a multiple of four.
int padding(qint64 position)
{
    return int((4 - position % 4) % 4);
}

} // namespace

// A set: the count, then for each image its key, box, width and height, and its pixels, which
// start on a multiple of four bytes so a QImage can stand on them in place.
QByteArray PackedImages::pack(const QList<std::pair<QString, Image>> &images)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out << qint32(images.size());
    for (const auto &[key, packed] : images) {
        const QImage pixels = packed.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        out << key << packed.box << qint32(pixels.width()) << qint32(pixels.height());
        out.writeRawData("\0\0\0", padding(data.size()));
        for (int y = 0; y < pixels.height(); ++y)
            out.writeRawData(
                reinterpret_cast<const char *>(pixels.constScanLine(y)), pixels.width() * 4);
    }
    return data;
}

PackedImages::Image PackedImages::find(
    QByteArrayView data, const QString &key, qreal devicePixelRatio)
{
    const QByteArray set = QByteArray::fromRawData(data.data(), data.size());
    QDataStream in(set);
    qint32 count = 0;
    in >> count;
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString entry;
        QSizeF box;
        qint32 width = 0;
        qint32 height = 0;
        in >> entry >> box >> width >> height;
        if (width < 0 || height < 0 || width > maxSide || height > maxSide)
            return {};
        in.skipRawData(padding(in.device()->pos()));
        const qsizetype at = qsizetype(in.device()->pos());
        const qsizetype bytes = qsizetype(width) * height * 4;
        if (in.status() != QDataStream::Ok || at > set.size() - bytes)
            return {};
        if (entry != key) {
            in.skipRawData(int(bytes));
            continue;
        }
        // Over the data's own memory, as QImage wants it: lines on 32-bit boundaries, which the
        // resources keep; elsewhere a copy will do.
        const auto *bits = reinterpret_cast<const uchar *>(set.constData() + at);
        QImage image(
            bits, width, height, qsizetype(width) * 4, QImage::Format_ARGB32_Premultiplied);
        if (reinterpret_cast<quintptr>(bits) % 4 != 0)
            image = image.copy();
        image.setDevicePixelRatio(devicePixelRatio);
        return { image, box };
    }
    return {};
}

QByteArrayView PackedImages::resource(const QString &path)
{
    const QResource resource(path);
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return {};
    return QByteArrayView(resource.data(), resource.size());
}
