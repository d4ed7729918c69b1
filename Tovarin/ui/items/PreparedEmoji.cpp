/*
 * Gives each emoji an image and the box a Text showing it would take. The image comes from the
 * build's packed set for the ratio when that set has it; otherwise it is drawn now with
 * QTextLayout in the emoji family. The results are cached by emoji, pixel size and ratio, so each
 * combination is looked up or drawn once per run. setFamily must come first, since render reads
 * the family on every call.
 */
#include "PreparedEmoji.h"

#include "ImageCache.h"

#include <QLoggingCategory>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {
Q_LOGGING_CATEGORY(lcEmoji, "tovarin.emoji", QtInfoMsg)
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
    // Sides are rounded up to whole device pixels, while the returned box stays logical: a 27.4 px
    // wide line at ratio 1.5 is 41.1, so the image is 42 px wide and the box 27.4.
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

PreparedEmoji::Drawn PreparedEmoji::image(
    const QString &emoji, int pixelSize, qreal devicePixelRatio)
{
    static ImageCache<Drawn> cache;
    // Ratios are matched in hundredths (1.25 becomes 125), both for the prepared scales and in the
    // cache key.
    const int scale = int(std::lround(devicePixelRatio * 100));
    const QString cacheKey = u"%1@%2"_s.arg(key(emoji, pixelSize)).arg(scale);
    return cache.get(cacheKey, [&] {
        Drawn drawn;
        if (std::find(std::begin(preparedScales), std::end(preparedScales), scale)
            != std::end(preparedScales)) {
            drawn = PackedImages::find(PackedImages::resource(resourcePath(scale)),
                key(emoji, pixelSize), devicePixelRatio);
        }
        // Covers a scale the build skipped, a missing or compressed resource, and a key absent
        // from the set.
        if (drawn.image.isNull()) {
            qCDebug(lcEmoji) << "no prepared image of" << emoji << "at" << pixelSize << "px, scale"
                             << devicePixelRatio << "- drawn now";
            drawn = render(emoji, pixelSize, devicePixelRatio);
        }
        return drawn;
    });
}
