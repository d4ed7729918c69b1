/*
 * Draws a few named symbols as stroked outlines in an image for the item's size, line width,
 * colour and device pixel ratio, shown through one image node. The outlines are built once in a 24
 * × 24 box. image() scales the chosen one to the size, strokes it with round caps and joins, and
 * keeps the result in a static cache keyed by all five values, so items of the same look share one
 * painting. Setters and ratio changes only flag the look; updatePaintNode paints or fetches the
 * image when flagged or when there is no node, then sizes the node to `size`.
 */
#include "SymbolPainter.h"

#include "ImageCache.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <cmath>
#include <initializer_list>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A stroke through `points`, as a subpath of its own.
void addStroke(QPainterPath &path, std::initializer_list<QPointF> points)
{
    // moveTo starts a new subpath, so a stroke is never joined to the one before it; each call
    // here passes two or three points.
    path.moveTo(*points.begin());
    for (auto point = points.begin() + 1; point != points.end(); ++point)
        path.lineTo(*point);
}

// Drawn in a 24 × 24 box, as the symbols' outlines are.
const QHash<QString, QPainterPath> &outlines()
{
    // Built once, on the first call.
    static const QHash<QString, QPainterPath> paths = [] {
        QPainterPath xmark;
        addStroke(xmark, { { 6, 6 }, { 18, 18 } });
        addStroke(xmark, { { 18, 6 }, { 6, 18 } });
        QPainterPath left;
        addStroke(left, { { 15, 4.5 }, { 7.5, 12 }, { 15, 19.5 } });
        QPainterPath right;
        addStroke(right, { { 9, 4.5 }, { 16.5, 12 }, { 9, 19.5 } });

        // Two crossing strands, each ending in an arrowhead on the right.
        QPainterPath shuffle;
        shuffle.moveTo(2.5, 7);
        shuffle.lineTo(6, 7);
        // Each control point shares its end's height, so the curve leaves and meets the straight
        // pieces level, with no kink.
        shuffle.cubicTo(11, 7, 12, 17, 17, 17);
        shuffle.lineTo(21, 17);
        // An open arrowhead stroked on its own, its tip at the strand's end at (21, 17).
        addStroke(shuffle, { { 18, 14 }, { 21, 17 }, { 18, 20 } });
        shuffle.moveTo(2.5, 17);
        shuffle.lineTo(6, 17);
        shuffle.cubicTo(11, 17, 12, 7, 17, 7);
        shuffle.lineTo(21, 7);
        addStroke(shuffle, { { 18, 4 }, { 21, 7 }, { 18, 10 } });

        // Five points, the top one straight up, the inner corners at 0.42 of the outer radius.
        QPainterPath star;
        constexpr QPointF centre(12, 12.8);
        constexpr double outer = 10.2;
        constexpr double inner = outer * 0.42;
        // Ten corners 36° apart, outer and inner in turn, from -90°, which is straight up as y
        // grows downward; corner 1 is at -54° on the inner radius, 10.2 × 0.42 = 4.284.
        for (int corner = 0; corner < 10; ++corner) {
            const double angle = -M_PI / 2 + corner * M_PI / 5;
            const double radius = corner % 2 == 0 ? outer : inner;
            const QPointF point
                = centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
            if (corner == 0)
                star.moveTo(point);
            else
                star.lineTo(point);
        }
        // Closing makes the edge back to the top a real edge, joined like the others.
        star.closeSubpath();

        return QHash<QString, QPainterPath> { { u"xmark"_s, xmark }, { u"chevron.left"_s, left },
            { u"chevron.right"_s, right }, { u"shuffle"_s, shuffle }, { u"star"_s, star } };
    }();
    return paths;
}

// The image node and the texture it shows, which this node owns.
class SymbolNode final : public QSGNode
{
public:
    // The image node is a child of this node, which the scene graph deletes with it.
    explicit SymbolNode(QQuickWindow *window)
        : image(window->createImageNode())
    {
        image->setFiltering(QSGTexture::Linear);
        appendChildNode(image);
    }

    // The image node points at the new texture before reset deletes the old one.
    void setTexture(QSGTexture *texture)
    {
        image->setTexture(texture);
        m_texture.reset(texture);
    }

    QSGImageNode *image;

private:
    std::unique_ptr<QSGTexture> m_texture;
};

} // namespace

SymbolPainter::SymbolPainter(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    // A square of the default size, 20, until size is set.
    setImplicitSize(m_size, m_size);
}

void SymbolPainter::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    lookChanged();
    emit nameChanged();
}

void SymbolPainter::setSize(qreal size)
{
    if (qFuzzyCompare(m_size, size))
        return;
    m_size = size;
    setImplicitSize(size, size);
    lookChanged();
    emit sizeChanged();
}

void SymbolPainter::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    lookChanged();
    emit colorChanged();
}

void SymbolPainter::setLineWidth(qreal width)
{
    if (qFuzzyCompare(m_lineWidth, width))
        return;
    m_lineWidth = width;
    lookChanged();
    emit lineWidthChanged();
}

// Only flags and schedules; several setters in a row cost one painting, in the next
// updatePaintNode.
void SymbolPainter::lookChanged()
{
    m_lookChanged = true;
    update();
}

void SymbolPainter::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    // The next painting reads the window's new ratio.
    if (change == ItemDevicePixelRatioHasChanged)
        lookChanged();
}

QImage SymbolPainter::image(
    const QString &name, qreal size, qreal lineWidth, const QColor &color, qreal ratio)
{
    // An unknown name gives an empty path, and so a null image.
    const QPainterPath path = outlines().value(name);
    // Rounded up so the image covers the whole square: size 20 at ratio 1.1 gives 22 pixels.
    const int pixels = int(std::ceil(size * ratio));
    // The negated test also turns away NaN; the default line width of 0 draws nothing until one is
    // set.
    if (path.isEmpty() || pixels <= 0 || !(lineWidth > 0))
        return {};
    static ImageCache<QImage> painted;
    // Every value that changes the pixels is in the key; the colour is written as its 64-bit RGBA
    // in hex, so colours differing only in alpha get their own entries.
    const QString key = name + u'/' + QString::number(size) + u'/' + QString::number(lineWidth)
        + u'/' + QString::number(quint64(color.rgba64()), 16) + u'@' + QString::number(ratio);
    return painted.get(key, [&] {
        QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        // The painter then works in logical pixels, so a path in `size` units fills the image at
        // any ratio.
        image.setDevicePixelRatio(ratio);
        // A new QImage's pixels are not cleared, so it is filled before drawing.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // The outline scales with the size; the line is as wide as the text beside it asks.
        QPen pen(color, lineWidth);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // The path is scaled rather than the painter, so the pen keeps its logical width: a
        // 1.5-wide line stays 1.5 at size 12 or 40.
        painter.drawPath(QTransform::fromScale(size / 24, size / 24).map(path));
        painter.end();
        return image;
    });
}

QSGNode *SymbolPainter::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    auto *node = static_cast<SymbolNode *>(oldNode);
    if (m_lookChanged || !node) {
        const QImage symbol
            = image(m_name, m_size, m_lineWidth, m_color, window()->effectiveDevicePixelRatio());
        // m_lookChanged stays set, so the next update tries again.
        if (symbol.isNull()) {
            delete node;
            return nullptr;
        }
        if (!node)
            node = new SymbolNode(window());
        node->setTexture(window()->createTextureFromImage(symbol));
        m_lookChanged = false;
    }
    // Set on every update; an image rounded up by a fraction of a pixel is drawn into the exact
    // `size` square.
    node->image->setRect(QRectF(0, 0, m_size, m_size));
    return node;
}
