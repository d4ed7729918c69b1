#pragma once

#include "PackedImages.h"
#include "Prepared.h"

#include <QString>

// Colour emoji as images. The emoji face keeps 136 px PNG glyphs: drawing one as text decodes
// and scales it every time a layout asks for its metrics. The build draws the game's emoji once
// per size and scale, exactly as the text would, and the screens show those images.
namespace PreparedEmoji {

// An emoji's pixels and the box, in logical pixels, that a Text showing it would take.
using Drawn = PackedImages::Image;

// The family of the system's colour emoji face, which the emoji are drawn in: set once, before
// any is drawn, by whoever knows it (the platform at run time, the build for its images).
void setFamily(const QString &family);
[[nodiscard]] QString family();

// The emoji as a line of text in the emoji face would draw it: the whole line box, at a device
// pixel ratio.
[[nodiscard]] Drawn render(const QString &emoji, int pixelSize, qreal devicePixelRatio);

// The prepared image of an emoji at a size and scale, or else one drawn now (said on the
// tovarin.emoji log).
[[nodiscard]] Drawn image(const QString &emoji, int pixelSize, qreal devicePixelRatio);

// The key under which the prepared images keep one emoji at one size.
[[nodiscard]] QString key(const QString &emoji, int pixelSize);

// The device pixel ratios the build prepares images for, in hundredths.
using ::preparedScales;

// The resource that holds one scale's prepared images (PackedImages).
[[nodiscard]] QString resourcePath(int scale);

} // namespace PreparedEmoji
