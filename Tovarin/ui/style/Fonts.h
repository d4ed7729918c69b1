#pragma once

// Loads the rounded face bundled with the app, and puts colour emoji behind it so emoji inside
// its text are not drawn with some other font's monochrome glyphs: first the game's own emoji,
// prepared at build time so their glyphs need no decoding, then the system's emoji face. Makes
// it the default font, and its glyphs what texts are drawn from. Once, before any screen.
namespace Fonts {
void load();
}
