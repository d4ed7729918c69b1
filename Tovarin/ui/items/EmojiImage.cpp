#include "EmojiImage.h"

#include "PreparedEmoji.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGImageNode>

EmojiImage::EmojiImage(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void EmojiImage::setEmoji(const QString &emoji)
{
    if (m_emoji == emoji)
        return;
    m_emoji = emoji;
    reload();
    emit emojiChanged();
}

void EmojiImage::setPixelSize(int pixelSize)
{
    if (m_pixelSize == pixelSize)
        return;
    m_pixelSize = pixelSize;
    reload();
    emit pixelSizeChanged();
}

void EmojiImage::componentComplete()
{
    QQuickItem::componentComplete();
    reload();
}

void EmojiImage::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemDevicePixelRatioHasChanged || (change == ItemSceneChange && value.window))
        reload();
}

void EmojiImage::reload()
{
    // Sized as soon as its emoji is set, before the texts laid out beside it are: they are laid
    // out once, not again when it completes. The images are cached, so later calls cost little.
    const qreal ratio
        = window() ? window()->effectiveDevicePixelRatio() : qGuiApp->devicePixelRatio();
    const PreparedEmoji::Drawn drawn = m_emoji.isEmpty()
        ? PreparedEmoji::Drawn()
        : PreparedEmoji::image(m_emoji, m_pixelSize, ratio);
    m_image = drawn.image;
    m_imageChanged = true;
    setImplicitSize(drawn.box.width(), drawn.box.height());
    update();
}

QSGNode *EmojiImage::updatePaintNode(QSGNode *node, UpdatePaintNodeData *)
{
    auto *imageNode = static_cast<QSGImageNode *>(node);
    if (m_image.isNull()) {
        delete imageNode;
        return nullptr;
    }
    if (!imageNode) {
        imageNode = window()->createImageNode();
        imageNode->setOwnsTexture(true);
        imageNode->setFiltering(QSGTexture::Nearest);
        m_imageChanged = true;
    }
    if (m_imageChanged) {
        imageNode->setTexture(window()->createTextureFromImage(m_image));
        m_imageChanged = false;
    }
    // The box as laid out: the image covers it pixel for pixel.
    imageNode->setRect(QRectF(0, 0, m_image.width() / m_image.devicePixelRatio(),
        m_image.height() / m_image.devicePixelRatio()));
    return imageNode;
}
