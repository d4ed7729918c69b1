#pragma once

#include <optional>

class QGuiApplication;

// What `tovarin` accepts on its command line: --help, --help-all, --version, and Qt's own options.
namespace CommandLine {

// Before any window system is reached: answers --help, --help-all and --version, printing and
// returning the exit status, so they work without a display. Nothing when the game should start.
[[nodiscard]] std::optional<int> answerWithoutDisplay(int argc, char *argv[]);

// Before any window system is reached, for a game that cannot open its window anyway: an option
// or argument it does not know is still said as a mistake on the command line, with its status.
[[nodiscard]] std::optional<int> rejectUnknownWithoutDisplay(int argc, char *argv[]);

// Once the application has taken Qt's own options: an argument that is left is a mistake. Prints
// why on stderr and returns the exit status; nothing when the game should start.
[[nodiscard]] std::optional<int> rejectUnknown(const QGuiApplication &app);

} // namespace CommandLine
