#pragma once

#include "Prepared.h"

#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// One colour emoji, drawn from the images the build prepared (PreparedEmoji.h) for the window's
// device pixel ratio. It takes the box and pixels of a one-line Text in the emoji face. Its pixel
// size is the theme cards' unless given another; the build prepares that one.
class EmojiImage : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QString emoji READ emoji WRITE setEmoji NOTIFY emojiChanged)
    Q_PROPERTY(int pixelSize READ pixelSize WRITE setPixelSize NOTIFY pixelSizeChanged)
    QML_ELEMENT

public:
    explicit EmojiImage(QQuickItem *parent = nullptr);

    [[nodiscard]] QString emoji() const { return m_emoji; }
    void setEmoji(const QString &emoji);
    [[nodiscard]] int pixelSize() const { return m_pixelSize; }
    void setPixelSize(int pixelSize);

signals:
    void emojiChanged();
    void pixelSizeChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void componentComplete() override;

private:
    void reload();

    QString m_emoji;
    int m_pixelSize = themeEmojiPixelSize;
    QImage m_image;
    bool m_imageChanged = false;
};
