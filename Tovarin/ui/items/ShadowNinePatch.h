#pragma once

#include <QColor>
#include <QFutureWatcher>
#include <QImage>
#include <QQuickItem>
#include <QSize>

#include "ShadowImage.h"

// A soft shadow of a rounded rectangle, filling the item: the shadow image of its radius, blur
// and colour for the device pixel ratio of the window it is in (again when the window moves to a
// screen of another ratio), drawn as nine parts that keep the corners and stretch the edges and
// the middle. The build prepares the start screens' images (ShadowImage::prepared); any other is
// painted off the UI thread.
//
// Its own nine parts rather than a BorderImage: the software renderer draws a BorderImage's
// corners at the image's pixel size, so one painted for a ratio above 1 lands wrong there.
class ShadowNinePatch : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY lookChanged)
    Q_PROPERTY(qreal blur READ blur WRITE setBlur NOTIFY lookChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)
    // Whether the middle part is left out, for a shape that is opaque and covers it (its offset
    // no more than its radius): the software renderer would otherwise draw it under the shape,
    // at every frame the shape moves.
    Q_PROPERTY(bool hollow READ hollow WRITE setHollow NOTIFY hollowChanged)
    // How far the shadow reaches beyond the shape on each side, in logical pixels.
    Q_PROPERTY(int margin READ margin NOTIFY lookChanged)
    // The side of the shadow image in logical pixels, and in device pixels as it was painted.
    Q_PROPERTY(int side READ side NOTIFY lookChanged)
    Q_PROPERTY(QSize paintedSize READ paintedSize NOTIFY paintedSizeChanged)
    // Whether the image shown is one the build prepared, rather than painted at run time.
    Q_PROPERTY(bool prepared READ prepared NOTIFY paintedSizeChanged)

public:
    explicit ShadowNinePatch(QQuickItem *parent = nullptr);
    ~ShadowNinePatch() override;

    [[nodiscard]] qreal radius() const { return m_look.radius; }
    void setRadius(qreal radius);
    [[nodiscard]] qreal blur() const { return m_look.blur; }
    void setBlur(qreal blur);
    [[nodiscard]] QColor color() const { return m_look.color; }
    void setColor(const QColor &color);
    [[nodiscard]] bool hollow() const { return m_hollow; }
    void setHollow(bool hollow);

    [[nodiscard]] int margin() const;
    [[nodiscard]] int side() const;
    [[nodiscard]] QSize paintedSize() const { return m_image.size(); }
    [[nodiscard]] bool prepared() const { return m_prepared; }

signals:
    void lookChanged();
    void hollowChanged();
    void paintedSizeChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *) override;
    void componentComplete() override;

private:
    // Asks for the image of the current look at the window's ratio (or `ratio`, as it is
    // becoming); the one shown stays until the new one is there.
    void request(qreal ratio = 0);
    void show(const QImage &image, const ShadowImage::Look &look, bool prepared);

    ShadowImage::Look m_look;
    // The look of the image being painted, and of the one shown: until a new one is there, the
    // one shown may be of another look and ratio, and is laid out by its own.
    ShadowImage::Look m_requestedLook;
    ShadowImage::Look m_imageLook;
    QImage m_image;
    bool m_prepared = false;
    bool m_hollow = false;
    bool m_imageChanged = false;
    QFutureWatcher<QImage> m_watcher;
};
