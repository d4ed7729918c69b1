/*
 * Draws a named line symbol as a texture. outlines() parses each outline once into a path in a
 * 24-unit box; image() strokes that path at the given size, colour and ratio into a mutex-guarded
 * cache shared across threads; updatePaintNode() repaints when the setters or a ratio change have
 * flagged the look. An unknown name, or a size under one device pixel, gives no node.
 */
#include "SymbolPainter.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSGImageNode>
#include <QSGTexture>

#include <cmath>
#include <memory>

#include <array>

using namespace Qt::StringLiterals;

namespace {

// Declared ahead because the static initialiser in outlines() calls it.
QPainterPath pathOf(const QString &outline);

// Drawn in a 24 × 24 box, as the symbols' outlines are: the path's moves, lines and curves, read
// once.
const QHash<QString, QPainterPath> &outlines()
{
    static const QHash<QString, QString> sources {
        { u"xmark"_s, u"M6 6 L18 18 M18 6 L6 18"_s },
        { u"chevron.left"_s, u"M15 4.5 L7.5 12 L15 19.5"_s },
        { u"chevron.right"_s, u"M9 4.5 L16.5 12 L9 19.5"_s },
        { u"shuffle"_s,
            u"M2.5 7 H6 C11 7 12 17 17 17 H21 M18 14 L21 17 L18 20 M2.5 17 H6 C11 17 12 7 17 7 H21 "
            u"M18 4 L21 7 L18 10"_s },
    };
    // Built from sources on the first call; a function-local static is initialised once, even with
    // several threads.
    static const QHash<QString, QPainterPath> paths = [] {
        QHash<QString, QPainterPath> read;
        for (auto it = sources.cbegin(); it != sources.cend(); ++it)
            read.insert(it.key(), pathOf(it.value()));
        return read;
    }();
    return paths;
}

// The absolute M, L, H, V and C commands of an outline; anything else ends it.
QPainterPath pathOf(const QString &outline)
{
    // A token is a single letter or a decimal number, optionally negative or with a leading dot,
    // so commas and spaces only separate tokens.
    static const QRegularExpression token(u"[A-Za-z]|-?[0-9]*\\.?[0-9]+"_s);
    QStringList tokens;
    for (const QRegularExpressionMatch &match : token.globalMatch(outline))
        tokens << match.captured();
    QPainterPath path;
    QChar command;
    for (qsizetype i = 0; i < tokens.size();) {
        // A number with no letter before it repeats the last command; before any command, command
        // is null, reads two numbers and ends the path at the default case.
        if (tokens.at(i).front().isLetter())
            command = tokens.at(i++).front();
        // C takes six numbers, H and V one, and every other command two: in "M6 6 L18 18", M reads
        // 6, 6 and L reads 18, 18.
        const qsizetype wanted = command == u'C' ? 6 : (command == u'H' || command == u'V') ? 1 : 2;
        // When too few numbers are left, the path ends without the partial command.
        if (i + wanted > tokens.size())
            break;
        std::array<double, 6> v {};
        for (qsizetype n = 0; n < wanted; ++n)
            v[size_t(n)] = tokens.at(i + n).toDouble();
        i += wanted;
        switch (command.unicode()) {
        case u'M':
            path.moveTo(v[0], v[1]);
            break;
        case u'L':
            path.lineTo(v[0], v[1]);
            break;
        case u'H':
            path.lineTo(v[0], path.currentPosition().y());
            break;
        case u'V':
            path.lineTo(path.currentPosition().x(), v[0]);
            break;
        case u'C':
            path.cubicTo(v[0], v[1], v[2], v[3], v[4], v[5]);
            break;
        default:
            return path;
        }
    }
    return path;
}

// The image node and the texture it shows, which this node owns.
class SymbolNode final : public QSGNode
{
public:
    explicit SymbolNode(QQuickWindow *window)
        : image(window->createImageNode())
    {
        image->setFiltering(QSGTexture::Linear);
        appendChildNode(image);
    }

    void setTexture(QSGTexture *texture)
    {
        // The image node takes the new texture before the old one is deleted, so it never points
        // at a freed texture.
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
    // Without this flag, updatePaintNode() is never called.
    setFlag(ItemHasContents);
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

// Only flags the look and schedules a frame; the painting happens in updatePaintNode().
void SymbolPainter::lookChanged()
{
    m_lookChanged = true;
    update();
}

void SymbolPainter::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    // A move to a screen with another ratio repaints at that ratio.
    if (change == ItemDevicePixelRatioHasChanged)
        lookChanged();
}

QImage SymbolPainter::image(const QString &name, qreal size, const QColor &color, qreal ratio)
{
    const QPainterPath path = outlines().value(name);
    // Rounded up, so size 18 at ratio 1.25 gives 23 × 23 pixels.
    const int pixels = int(std::ceil(size * ratio));
    if (path.isEmpty() || pixels <= 0)
        return {};
    static QMutex mutex;
    static QHash<QString, QImage> painted;
    // The key holds every input, with the colour as its 64-bit value in hex, so colours that
    // differ in any channel paint apart.
    const QString key = name + u'/' + QString::number(size) + u'/'
        + QString::number(quint64(color.rgba64()), 16) + u'@' + QString::number(ratio);
    // The lock is held through painting, so a second thread asking for the same key waits and then
    // gets the cached image.
    const QMutexLocker lock(&mutex);
    if (const auto found = painted.constFind(key); found != painted.cend())
        return *found;

    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline scales with the size; the stroke keeps its width, as it did drawn as a shape.
    QPen pen(color, 2.2);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(QTransform::fromScale(size / 24, size / 24).map(path));
    painter.end();
    painted.insert(key, image);
    return image;
}

QSGNode *SymbolPainter::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    auto *node = static_cast<SymbolNode *>(oldNode);
    // A new node or a flagged look gets a fresh texture; otherwise only the rect is set again.
    if (m_lookChanged || !node) {
        const QImage symbol = image(m_name, m_size, m_color, window()->effectiveDevicePixelRatio());
        // With no image, the node and its texture are deleted, and the item draws nothing until a
        // later change.
        if (symbol.isNull()) {
            delete node;
            return nullptr;
        }
        if (!node)
            node = new SymbolNode(window());
        // The texture comes from createTextureFromImage, and the node owns it from here on.
        node->setTexture(window()->createTextureFromImage(symbol));
        m_lookChanged = false;
    }
    // The rect is in logical pixels, so a texture painted at the ratio maps one of its pixels to
    // each device pixel.
    node->image->setRect(QRectF(0, 0, m_size, m_size));
    return node;
}
