#pragma once

#include <QColor>
#include <QImage>

// Soft shadows for rounded shapes, painted once per corner radius, blur, colour and device pixel
// ratio and drawn as a nine-patch behind the shape (ShadowNinePatch). The software renderer has
// no shader effects, and a blurred image is the same on every backend.
//
// The image is a square of side() logical pixels: the shape's corner sits margin() from its edge,
// and border() from each edge is kept unstretched.
namespace ShadowImage {

// The image `pixels` device pixels square. Safe on any thread.
[[nodiscard]] QImage paint(double radius, double blur, const QColor &color, int pixels);

// How far the blur reaches beyond the shape, in logical pixels.
[[nodiscard]] int margin(double blur);
// The margin and the corner: what the nine-patch keeps unstretched on each side.
[[nodiscard]] int border(double radius, double blur);
// The image's side in logical pixels: both borders and a little to stretch, rounded up to a
// multiple of four so that 1.25×, 1.5×, 2× and 3× land on whole pixels.
[[nodiscard]] int side(double radius, double blur);

} // namespace ShadowImage
