#pragma once

#include <QColor>
#include <QFutureWatcher>
#include <QImage>
#include <QQuickItem>
#include <QSize>

// A soft shadow of a rounded rectangle, filling the item: the shadow image of its radius, blur
// and colour, painted off the UI thread for the device pixel ratio of the window it is in (again
// when the window moves to a screen of another ratio), drawn as nine parts that keep the corners
// and stretch the edges and the middle.
//
// Its own nine parts rather than a BorderImage: the software renderer draws a BorderImage's
// corners at the image's pixel size, so one painted for a ratio above 1 lands wrong there.
class ShadowNinePatch : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY lookChanged)
    Q_PROPERTY(qreal blur READ blur WRITE setBlur NOTIFY lookChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)
    // How far the shadow reaches beyond the shape on each side, in logical pixels.
    Q_PROPERTY(int margin READ margin NOTIFY lookChanged)
    // The side of the shadow image in logical pixels, and in device pixels as it was painted.
    Q_PROPERTY(int side READ side NOTIFY lookChanged)
    Q_PROPERTY(QSize paintedSize READ paintedSize NOTIFY paintedSizeChanged)

public:
    explicit ShadowNinePatch(QQuickItem *parent = nullptr);
    ~ShadowNinePatch() override;

    [[nodiscard]] qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    [[nodiscard]] qreal blur() const { return m_blur; }
    void setBlur(qreal blur);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor &color);

    [[nodiscard]] int margin() const;
    [[nodiscard]] int side() const;
    [[nodiscard]] QSize paintedSize() const { return m_image.size(); }

signals:
    void lookChanged();
    void paintedSizeChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *) override;
    void componentComplete() override;

private:
    // Asks for the image of the current look at the window's ratio (or `ratio`, as it is
    // becoming); the one shown stays until the new one is there.
    void request(qreal ratio = 0);
    void show(const QImage &image);

    qreal m_radius = 16;
    qreal m_blur = 14;
    QColor m_color = QColor(0, 0, 0, 115);
    QImage m_image;
    bool m_imageChanged = false;
    QFutureWatcher<QImage> m_watcher;
};
