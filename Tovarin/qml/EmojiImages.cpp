/*
 * Gives emoji as images. image() looks first in a per-process cache keyed by emoji, pixel size and
 * ratio in hundredths, then in a prepared resource for that scale, and draws with the emoji font
 * only when both miss, counting those draws. pack() and unpack() share one layout: a count, then
 * for each entry its key, its logical box, its width and height, and its raw premultiplied rows.
 */
#include "EmojiImages.h"

#include <QDataStream>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {
// Counts the images that no prepared resource served; drawnOnTheSpot() reads it.
int g_drawn = 0;
}

EmojiImages::Drawn EmojiImages::render(const QString &emoji, int pixelSize, qreal devicePixelRatio)
{
    QFont font(u"Noto Color Emoji"_s);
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

QString EmojiImages::key(const QString &emoji, int pixelSize)
{
    return u"%1/%2"_s.arg(pixelSize).arg(emoji);
}

QString EmojiImages::resourcePath(int scale)
{
    return u":/Tovarin/emoji/emoji-%1.bin"_s.arg(scale);
}

QByteArray EmojiImages::pack(const QList<std::pair<QString, Drawn>> &images)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out << qint32(images.size());
    for (const auto &[key, drawn] : images) {
        const QImage pixels = drawn.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        out << key << drawn.box << qint32(pixels.width()) << qint32(pixels.height());
        // Each row is written as exactly width × 4 bytes, leaving out any scan-line padding, so
        // unpack() reads the rows back one by one.
        for (int y = 0; y < pixels.height(); ++y)
            out.writeRawData(
                reinterpret_cast<const char *>(pixels.constScanLine(y)), pixels.width() * 4);
    }
    return data;
}

EmojiImages::Drawn EmojiImages::unpack(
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
        // A size outside 0 to 4096 ends the search with a null image instead of allocating or
        // skipping that much.
        if (width < 0 || height < 0 || width > 4096 || height > 4096)
            return {};
        if (entry != key) {
            // Other entries' pixels are skipped by their size, so a lookup reads the pack from the
            // start up to its match.
            in.skipRawData(width * height * 4);
            continue;
        }
        QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < height; ++y) {
            // A short read gives a null image, and image() then draws the emoji itself.
            if (in.readRawData(reinterpret_cast<char *>(image.scanLine(y)), width * 4) != width * 4)
                return {};
        }
        image.setDevicePixelRatio(devicePixelRatio);
        return { image, box };
    }
    return {};
}

EmojiImages::Drawn EmojiImages::image(const QString &emoji, int pixelSize, qreal devicePixelRatio)
{
    // Screens are built on the GUI thread only.
    static QHash<QString, Drawn> cache;
    // The ratio as a whole percent, so 1.25 gives 125; the resource is read only when this is one
    // of preparedScales.
    const int scale = int(std::lround(devicePixelRatio * 100));
    const QString cacheKey = u"%1@%2"_s.arg(key(emoji, pixelSize)).arg(scale);
    if (const auto found = cache.constFind(cacheKey); found != cache.cend())
        return *found;

    Drawn drawn;
    if (std::find(std::begin(preparedScales), std::end(preparedScales), scale)
        != std::end(preparedScales)) {
        QFile prepared(resourcePath(scale));
        if (prepared.open(QIODevice::ReadOnly))
            drawn = unpack(prepared.readAll(), key(emoji, pixelSize), devicePixelRatio);
    }
    // A missing resource, a failed read or an absent key all fall through to drawing.
    if (drawn.image.isNull()) {
        ++g_drawn;
        drawn = render(emoji, pixelSize, devicePixelRatio);
    }
    // Prepared and drawn images are both cached, so each key is read or drawn only once.
    cache.insert(cacheKey, drawn);
    return drawn;
}

int EmojiImages::drawnOnTheSpot()
{
    return g_drawn;
}
