#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// What any Qt platform's start can be spared: checks made before the application object exists,
// where Qt itself would abort with a crash report or start without a usable window.
namespace StartChecks {

// The window system plugins Qt is asked for: the last -platform (or --platform) among the
// arguments, else QT_QPA_PLATFORM; empty when neither names one. Fallbacks are separated by ';'
// and a plugin's own options follow a ':'.
[[nodiscard]] QByteArray requestedPlatform(const QList<QByteArray> &arguments);

// The value of a single-dash option Qt takes with a value (-display, -platformpluginpath): the
// last one given, or nothing.
[[nodiscard]] std::optional<QByteArray> optionValue(
    const QList<QByteArray> &arguments, const QByteArray &name);

// The scales Qt would multiply every window by. A factor of 0, NaN or 1e9 gives a window of no
// or impossible size that is never drawn; such a variable is removed before Qt reads it, with
// one line on stderr. Returns the lines said.
QStringList ignoreBadScaleFactors();
// The scales taken: a finite number in this range.
inline constexpr double smallestScale = 0.25;
inline constexpr double largestScale = 8.0;

// Around the application object's construction: a platform plugin that cannot start makes Qt
// abort with a crash, after several lines that blame the installation. Until started() is called,
// Qt's messages are held, and a fatal one ends the process with status 1 and one line that says
// what Qt found; started() lets the held messages out as they would have been.
void watchStart();
void started();

// The one line for a game that cannot open its window, on stderr.
void sayCannotStart(const QString &why);

// The status for a game that cannot start: no display, no such window system, a bad environment.
inline constexpr int cannotStartStatus = 1;

} // namespace StartChecks
