#include "SymbolPainter.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <array>

using namespace Qt::StringLiterals;

namespace {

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
    static const QRegularExpression token(u"[A-Za-z]|-?[0-9]*\\.?[0-9]+"_s);
    QStringList tokens;
    for (const QRegularExpressionMatch &match : token.globalMatch(outline))
        tokens << match.captured();
    QPainterPath path;
    QChar command;
    for (qsizetype i = 0; i < tokens.size();) {
        if (tokens.at(i).front().isLetter())
            command = tokens.at(i++).front();
        const qsizetype wanted = command == u'C' ? 6 : (command == u'H' || command == u'V') ? 1 : 2;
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

} // namespace

SymbolPainter::SymbolPainter(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitSize(m_size, m_size);
}

void SymbolPainter::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    update();
    emit nameChanged();
}

void SymbolPainter::setSize(qreal size)
{
    if (qFuzzyCompare(m_size, size))
        return;
    m_size = size;
    setImplicitSize(size, size);
    update();
    emit sizeChanged();
}

void SymbolPainter::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
    emit colorChanged();
}

void SymbolPainter::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemDevicePixelRatioHasChanged)
        update();
}

void SymbolPainter::paint(QPainter *painter)
{
    const QPainterPath path = outlines().value(m_name);
    if (path.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    // The outline scales with the size; the stroke keeps its width, as it did drawn as a shape.
    QPen pen(m_color, 2.2);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(QTransform::fromScale(m_size / 24, m_size / 24).map(path));
}
