#pragma once

#include <QQuickImageProvider>

// Soft shadows for rounded shapes, painted once per corner radius, blur and colour and drawn as
// a nine-patch behind the shape. The software renderer has no shader effects, and a blurred
// image is the same on every backend.
//
// image://shadow/<corner radius>/<blur radius>/<#aarrggbb>; the shape's corner sits at
// margin(blur) from the image's edge, and the nine-patch border is margin(blur) + radius.
class ShadowImageProvider final : public QQuickImageProvider
{
public:
    ShadowImageProvider();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    [[nodiscard]] static int margin(double blur);
};
