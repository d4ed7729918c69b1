#pragma once

#include <QByteArray>
#include <QString>

// Fontconfig's own configuration is written for a desktop's applications: it reads dozens of rule
// files before Qt lists a font, lists every font on the system, and runs its rules again for each
// font Qt sets up. The game draws only the faces it bundles and the system's colour emoji face,
// so on Linux it gives fontconfig a configuration of its own: the emoji face's folder (that face
// alone), the system's font caches, and the player's own configuration, which still holds.
//
// The system's configuration is used as it is when the player names one (FONTCONFIG_FILE or
// FONTCONFIG_PATH), asks for it (TOVARIN_SYSTEM_FONTCONFIG=1), when the emoji face is not where
// the build found it, or when the game's configuration does not load. Android and iOS have no
// fontconfig: there this does nothing.
namespace FontConfiguration {

// Makes the game's configuration current, for the emoji face the build found; before
// QGuiApplication, as Qt's font database starts from the configuration current when it first
// lists the fonts. Whether the game's configuration is the one in use afterwards.
bool makeCurrent();
// The same for the emoji face at `emojiFile`.
bool makeCurrent(const QString &emojiFile);

// The family of the colour emoji face that draws emoji under the configuration in use: the face
// the game's configuration is made for as fontconfig lists it, else (under the system's) the one
// it chooses for emoji. Empty when it has none.
[[nodiscard]] QString emojiFamily();
// The same, for the emoji face at `emojiFile`.
[[nodiscard]] QString emojiFamily(const QString &emojiFile);

// The game's configuration for the emoji face at `emojiFile`, as fontconfig reads it.
[[nodiscard]] QByteArray configuration(const QString &emojiFile);

} // namespace FontConfiguration
