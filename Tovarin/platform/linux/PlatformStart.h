#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the window system takes from the game before the application object exists.
namespace PlatformStart {

// Before QGuiApplication: the XDG folders put right, the input method and the windows' colour
// depth.
void beforeApplication();
// Right after it: the environment as the user had it, for the programs the game opens.
void afterApplication();

// The XDG Base Directory variables hold absolute paths; a relative one is invalid and ignored,
// so that nothing lands in whatever folder the game was started from. Each such variable (or
// entry of a list) is removed from the environment before Qt, fontconfig or Mesa read it, with
// one line on stderr. Returns the lines said.
QStringList ignoreRelativeXdgPaths();

// Before QGuiApplication: why no window can open, for each window system Qt would try in turn
// (no DISPLAY for X11, no compositor on the Wayland socket, no plugin of that name), or nothing
// when one of them may. Qt's own attempt stays the judge of what this cannot see.
[[nodiscard]] std::optional<QString> windowSystemProblem(const QList<QByteArray> &arguments);

} // namespace PlatformStart
