#pragma once

#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// One of the few symbols the screens use, `Symbol` in QML: "xmark", "chevron.left",
// "chevron.right", "shuffle" and "star", stroked `lineWidth` wide with round ends in a square of
// `size` logical pixels so they stay sharp at any size and take any colour, painted for the
// window's device pixel ratio. The line has no width of its own: the style gives it, as heavy as
// the text the symbol stands beside (Style.symbolLineWidth).
// Plain painting rather than Quick Shapes: the screens a launch opens on then load no shapes
// library, and the software renderer and OpenGL show the same pixels. Each look is painted once
// and its image shared, so the theme list's chevrons cost one painting, not one each. A type of
// its own rather than a QML file around it: the list builds one per card, and assistive tools
// pass over it as they do any item without a role.
class SymbolPainter : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged REQUIRED)
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY lineWidthChanged REQUIRED)
    QML_NAMED_ELEMENT(Symbol)

public:
    explicit SymbolPainter(QQuickItem *parent = nullptr);

    [[nodiscard]] QString name() const { return m_name; }
    void setName(const QString &name);
    [[nodiscard]] qreal size() const { return m_size; }
    void setSize(qreal size);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor &color);
    [[nodiscard]] qreal lineWidth() const { return m_lineWidth; }
    void setLineWidth(qreal width);

signals:
    void nameChanged();
    void sizeChanged();
    void colorChanged();
    void lineWidthChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    // The symbol's image at a device pixel ratio, painted on first use. Safe on any thread.
    [[nodiscard]] static QImage image(
        const QString &name, qreal size, qreal lineWidth, const QColor &color, qreal ratio);
    void lookChanged();

    bool m_lookChanged = true;
    QString m_name;
    qreal m_size = 20;
    QColor m_color = Qt::white;
    qreal m_lineWidth = 0;
};
