#pragma once

#include <QByteArray>
#include <QSize>

// Whether the game runs on a phone's own shell. There it is its own chrome: no title bar or
// frame, edge to edge between the shell's bars; on a desktop its window keeps what moves, resizes
// and closes it.
namespace PhoneShell {

// The desktop that started the game (XDG_CURRENT_DESKTOP, a colon-separated list) names a phone's
// shell, or the screen is phone-sized: its shorter side, in logical pixels, no more than a phone's.
[[nodiscard]] bool runsOn(const QByteArray &currentDesktop, QSize screenSize);

// The same, for this process: its environment and the primary screen. Needs the application.
[[nodiscard]] bool detect();

} // namespace PhoneShell
