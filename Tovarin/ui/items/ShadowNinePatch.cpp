/*
 * Shows a rounded rectangle's soft shadow by taking a square shadow image for the current look and
 * device pixel ratio and laying it over the item as nine image nodes. request() runs on
 * completion, on a scene or ratio change and after each look setter. It takes a
 * ShadowImage::prepared image at once when there is one, else asks a process-wide cache for a
 * painted one, whose future the watcher follows. show() records the image, its look and where it
 * came from, then schedules a repaint. updatePaintNode makes a texture only when the image
 * changed, and cuts item and image at the shown image's own border.
 */
#include "ShadowNinePatch.h"

#include "ShadowImage.h"

#include "ImageCache.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <array>
#include <cmath>
#include <memory>

namespace {

// The shadows painted in this run.
ImageCache<QImage> &painted()
{
    // A function-local static, built on first use and shared by every item in the process.
    static ImageCache<QImage> images;
    return images;
}

// The nine parts share one texture, which the node owns.
class ShadowNode final : public QSGNode
{
public:
    // One image node per part, appended in order, so index row * 3 + column is the part
    // updatePaintNode lays out.
    explicit ShadowNode(QQuickWindow *window)
    {
        for (auto &part : parts) {
            part = window->createImageNode();
            part->setFiltering(QSGTexture::Linear);
            appendChildNode(part);
        }
    }

    // Every part points at the new texture before reset deletes the old one, so no part is left on
    // a deleted texture.
    void setTexture(QSGTexture *texture)
    {
        for (QSGImageNode *part : parts)
            part->setTexture(texture);
        m_texture.reset(texture);
    }

    std::array<QSGImageNode *, 9> parts {};

private:
    std::unique_ptr<QSGTexture> m_texture;
};

} // namespace

ShadowNinePatch::ShadowNinePatch(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    // Shown with the look it was requested for, not m_look, so its borders match the image even if
    // the look has moved on.
    connect(&m_watcher, &QFutureWatcher<QImage>::finished, this, [this] {
        // A watcher let go of its future says so too.
        if (const QFuture<QImage> future = m_watcher.future(); future.isValid())
            show(future.result(), m_requestedLook, false);
    });
}

ShadowNinePatch::~ShadowNinePatch() = default;

// Each look setter notifies margin and side too, through lookChanged, then asks for the new image;
// the old one stays shown meanwhile.
void ShadowNinePatch::setRadius(qreal radius)
{
    if (qFuzzyCompare(m_look.radius, radius))
        return;
    m_look.radius = radius;
    emit lookChanged();
    request();
}

void ShadowNinePatch::setBlur(qreal blur)
{
    if (qFuzzyCompare(m_look.blur, blur))
        return;
    m_look.blur = blur;
    emit lookChanged();
    request();
}

void ShadowNinePatch::setColor(const QColor &color)
{
    if (m_look.color == color)
        return;
    m_look.color = color;
    emit lookChanged();
    request();
}

// Only the layout changes, so no new image is asked for.
void ShadowNinePatch::setHollow(bool hollow)
{
    if (m_hollow == hollow)
        return;
    m_hollow = hollow;
    update();
    emit hollowChanged();
}

int ShadowNinePatch::margin() const
{
    return ShadowImage::margin(m_look.blur);
}

int ShadowNinePatch::side() const
{
    return ShadowImage::side(m_look.radius, m_look.blur);
}

// Before this, request() returns at once, so properties set while the item is built cost one
// request, not one each.
void ShadowNinePatch::componentComplete()
{
    QQuickItem::componentComplete();
    request();
}

void ShadowNinePatch::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    // A new window may have another ratio, or there may be no window, in which case request() does
    // nothing.
    if (change == ItemSceneChange)
        request();
    else if (change == ItemDevicePixelRatioHasChanged)
        request(value.realValue);
}

void ShadowNinePatch::request(qreal ratio)
{
    if (!isComponentComplete() || !window())
        return;
    // Zero asks for the window's own ratio; a ratio change passes the ratio it is becoming.
    if (ratio <= 0)
        ratio = window()->effectiveDevicePixelRatio();
    // For example, a side of 40 at ratio 1.5 asks for a 60-pixel image.
    const int pixels = int(std::lround(side() * ratio));
    // What the build prepared is there at once, so it is in the first frame.
    if (const QImage prepared
        = ShadowImage::prepared(m_look, pixels, int(std::lround(ratio * 100)));
        !prepared.isNull()) {
        // Drops any painting in flight, whose finished signal then finds no valid future and shows
        // nothing over this image.
        m_watcher.setFuture({});
        show(prepared, m_look, true);
        return;
    }
    // A copy, so the painting closure never reads the item's member.
    const ShadowImage::Look look = m_look;
    const QFuture<QImage> future = painted().later(ShadowImage::key(look, pixels),
        [look, pixels] { return ShadowImage::paint(look, pixels); });
    // A cached image can be finished already, and is shown without waiting for the signal.
    if (future.isFinished()) {
        m_watcher.setFuture({});
        show(future.result(), m_look, false);
    } else {
        m_requestedLook = m_look;
        m_watcher.setFuture(future);
    }
}

void ShadowNinePatch::show(const QImage &image, const ShadowImage::Look &look, bool prepared)
{
    // The prepared property shares paintedSizeChanged, so a change of source alone also notifies.
    const bool resized = image.size() != m_image.size() || prepared != m_prepared;
    m_image = image;
    m_imageLook = look;
    m_prepared = prepared;
    m_imageChanged = true;
    update();
    if (resized)
        emit paintedSizeChanged();
}

QSGNode *ShadowNinePatch::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    // With no image or no area, the node goes; the flag makes the next node get a texture.
    if (m_image.isNull() || width() <= 0 || height() <= 0) {
        delete oldNode;
        m_imageChanged = true;
        return nullptr;
    }
    // The only non-null node this method returns is a ShadowNode.
    auto *node = static_cast<ShadowNode *>(oldNode);
    if (!node) {
        node = new ShadowNode(window());
        m_imageChanged = true;
    }
    if (m_imageChanged) {
        node->setTexture(window()->createTextureFromImage(m_image));
        m_imageChanged = false;
    }

    // Edges in logical pixels on the item and in device pixels on the image. Until a new image is
    // there, the one shown may be of another ratio or look: its scale and borders are its own.
    const double pixels = m_image.width();
    // For example, a 90-pixel image of a 60-logical side gives 1.5 image pixels per logical pixel.
    const double scale = pixels / ShadowImage::side(m_imageLook.radius, m_imageLook.blur);
    const double border = ShadowImage::border(m_imageLook.radius, m_imageLook.blur);
    // Corners of an item narrower than two borders meet in the middle: border 30 and width 40 give
    // x of 0, 20, 20, 40, and the middle column is empty.
    const double across = std::min(border, width() / 2);
    const double down = std::min(border, height() / 2);
    const std::array<double, 4> x { 0, across, width() - across, width() };
    const std::array<double, 4> y { 0, down, height() - down, height() };
    // The image is square, so the same cuts serve rows and columns.
    const std::array<double, 4> u { 0, border * scale, pixels - border * scale, pixels };
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            QSGImageNode *part = node->parts[size_t(row * 3 + column)];
            // An empty rect draws nothing for the middle part.
            if (m_hollow && row == 1 && column == 1) {
                part->setRect(QRectF());
                continue;
            }
            part->setRect(QRectF(QPointF(x[column], y[row]), QPointF(x[column + 1], y[row + 1])));
            part->setSourceRect(
                QRectF(QPointF(u[column], u[row]), QPointF(u[column + 1], u[row + 1])));
        }
    }
    return node;
}
