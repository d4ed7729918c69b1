#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// Soft shadows for rounded shapes, painted once per corner radius, blur, colour and device pixel
// ratio and drawn as a nine-patch behind the shape (ShadowNinePatch). The software renderer has
// no shader effects, and a blurred image is the same on every backend.
//
// The image is a square of side() logical pixels: the shape's corner sits margin() from its edge,
// and border() from each edge is kept unstretched.
namespace ShadowImage {

// What a shadow's image depends on besides its size in device pixels. Whoever draws a shadow
// gives all three; a look left as it is draws nothing.
struct Look
{
    double radius = 0;
    double blur = 0;
    QColor color = Qt::transparent;

    [[nodiscard]] bool operator==(const Look &other) const
    {
        return qFuzzyCompare(radius, other.radius) && qFuzzyCompare(blur, other.blur)
            && color.rgba64() == other.color.rgba64();
    }
};

// The image `pixels` device pixels square. Safe on any thread.
[[nodiscard]] QImage paint(const Look &look, int pixels);

// How far the blur reaches beyond the shape, in logical pixels.
[[nodiscard]] int margin(double blur);
// The margin and the corner: what the nine-patch keeps unstretched on each side.
[[nodiscard]] int border(double radius, double blur);
// The image's side in logical pixels: both borders and a little to stretch, rounded up to a
// multiple of four so that 1.25×, 1.5×, 2× and 3× land on whole pixels.
[[nodiscard]] int side(double radius, double blur);

// The key of a look's image `pixels` device pixels square, among those painted and prepared.
[[nodiscard]] QString key(const Look &look, int pixels);
// The resource that holds the images the build paints for the screens a launch opens on, one set
// (PackedImages) per prepared scale (in hundredths of a device pixel ratio).
[[nodiscard]] QString resourcePath(int scale);
// The prepared image of a look at a size and scale, or null if the build made none.
[[nodiscard]] QImage prepared(const Look &look, int pixels, int scale);

} // namespace ShadowImage
