#pragma once

#include <QString>

// Loads the rounded face bundled with the app, and puts colour emoji behind it so emoji inside
// its text are not drawn with some other font's monochrome glyphs: first the game's own emoji,
// prepared at build time so their glyphs need no decoding, then the system's emoji face. Makes
// it the default font, and its glyphs what texts are drawn from. Once, before any screen.
namespace Fonts {
void load();

// The family of the rounded face's weight at or below `weight` (the lightest for any lighter
// weight), as the face names it: its medium and semibold weights are families of their own.
// Empty until loaded.
[[nodiscard]] QString family(int weight);

// The default font's size: the descriptions' text style, whose font the default then is.
inline constexpr int defaultPixelSize = 15;

} // namespace Fonts
