#include "PreparedEmoji.h"

#include <QDataStream>
#include <QHash>
#include <QPainter>
#include <QResource>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {
int g_drawn = 0;
}

PreparedEmoji::Drawn PreparedEmoji::render(
    const QString &emoji, int pixelSize, qreal devicePixelRatio)
{
    QFont font(family());
    font.setPixelSize(pixelSize);
    QTextLayout layout(emoji, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLeadingIncluded(false);
    layout.endLayout();
    const QSize box(int(std::ceil(line.naturalTextWidth() * devicePixelRatio)),
        int(std::ceil(line.height() * devicePixelRatio)));
    QImage image(box, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    layout.draw(&painter, QPointF(0, 0));
    return { image, QSizeF(line.naturalTextWidth(), line.height()) };
}

namespace {
QString &emojiFamily()
{
    static QString family;
    return family;
}
} // namespace

void PreparedEmoji::setFamily(const QString &family)
{
    emojiFamily() = family;
}

QString PreparedEmoji::family()
{
    return emojiFamily();
}

QString PreparedEmoji::key(const QString &emoji, int pixelSize)
{
    return u"%1/%2"_s.arg(pixelSize).arg(emoji);
}

QString PreparedEmoji::resourcePath(int scale)
{
    return u":/Tovarin/emoji/emoji-%1.bin"_s.arg(scale);
}

QByteArray PreparedEmoji::pack(const QList<std::pair<QString, Drawn>> &images)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out << qint32(images.size());
    for (const auto &[key, drawn] : images) {
        const QImage pixels = drawn.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        out << key << drawn.box << qint32(pixels.width()) << qint32(pixels.height());
        // The pixels start on a multiple of four, so a QImage can stand on them in place.
        out.writeRawData("\0\0\0", int((4 - data.size() % 4) % 4));
        for (int y = 0; y < pixels.height(); ++y)
            out.writeRawData(
                reinterpret_cast<const char *>(pixels.constScanLine(y)), pixels.width() * 4);
    }
    return data;
}

PreparedEmoji::Drawn PreparedEmoji::unpack(
    const QByteArray &data, const QString &key, qreal devicePixelRatio)
{
    QDataStream in(data);
    qint32 count = 0;
    in >> count;
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString entry;
        QSizeF box;
        qint32 width = 0;
        qint32 height = 0;
        in >> entry >> box >> width >> height;
        if (width < 0 || height < 0 || width > 4096 || height > 4096)
            return {};
        in.skipRawData(int((4 - in.device()->pos() % 4) % 4));
        const qsizetype at = in.device()->pos();
        const qsizetype bytes = qsizetype(width) * height * 4;
        if (in.status() != QDataStream::Ok || at > data.size() - bytes)
            return {};
        if (entry != key) {
            in.skipRawData(int(bytes));
            continue;
        }
        // Over the data's own memory, as QImage wants it: lines on 32-bit boundaries.
        const auto *bits = reinterpret_cast<const uchar *>(data.constData() + at);
        QImage image(
            bits, width, height, qsizetype(width) * 4, QImage::Format_ARGB32_Premultiplied);
        if (reinterpret_cast<quintptr>(bits) % 4 != 0)
            image = image.copy();
        image.setDevicePixelRatio(devicePixelRatio);
        return { image, box };
    }
    return {};
}

PreparedEmoji::Drawn PreparedEmoji::image(
    const QString &emoji, int pixelSize, qreal devicePixelRatio)
{
    // Screens are built on the GUI thread only.
    static QHash<QString, Drawn> cache;
    const int scale = int(std::lround(devicePixelRatio * 100));
    const QString cacheKey = u"%1@%2"_s.arg(key(emoji, pixelSize)).arg(scale);
    if (const auto found = cache.constFind(cacheKey); found != cache.cend())
        return *found;

    Drawn drawn;
    if (std::find(std::begin(preparedScales), std::end(preparedScales), scale)
        != std::end(preparedScales)) {
        const QResource prepared(resourcePath(scale));
        if (prepared.isValid() && prepared.compressionAlgorithm() == QResource::NoCompression) {
            drawn = unpack(QByteArray::fromRawData(
                               reinterpret_cast<const char *>(prepared.data()), prepared.size()),
                key(emoji, pixelSize), devicePixelRatio);
        }
    }
    if (drawn.image.isNull()) {
        ++g_drawn;
        drawn = render(emoji, pixelSize, devicePixelRatio);
    }
    cache.insert(cacheKey, drawn);
    return drawn;
}

int PreparedEmoji::drawnOnTheSpot()
{
    return g_drawn;
}
