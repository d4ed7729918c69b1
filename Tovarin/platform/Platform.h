#pragma once

#include <QString>

#include <QtGlobal>

#include <memory>
#include <optional>

class AccessibilitySettings;
class ImpactSink;
class RatingRequest;
class SceneProvider;
class UserDefaults;

// The services of the platform the game runs on, made together by the one implementation the
// build chooses (linux/ for a Linux desktop or phone; android/ and ios/ would sit beside it). The
// app entry builds the game on them; tests build the same game on their doubles instead.
class Platform
{
public:
    virtual ~Platform() = default;

    // Before the application object exists: what the window system must be told first, and
    // what in the environment would mislead it put right, each change said in one line.
    static void beforeApplication();
    // Before the application object exists: why no window can open here, as one line, or nothing
    // when one may.
    [[nodiscard]] static std::optional<QString> windowSystemProblem(int argc, char *argv[]);
    // Once the application object and its name exist. The player's text size and motion
    // preference are asked for at once and followed into `accessibility` from then on.
    [[nodiscard]] static std::unique_ptr<Platform> create(AccessibilitySettings &accessibility);

    [[nodiscard]] virtual UserDefaults &defaults() = 0;
    [[nodiscard]] virtual ImpactSink &impactSink() = 0;
    [[nodiscard]] virtual SceneProvider &scenes() = 0;
    // Takes the rating the rules ask for, to present it its own way while `request` lives: true
    // when that way is the screens' sheet, drawn while the request is open; false when the
    // platform shows its own and answers the request itself.
    [[nodiscard]] virtual bool presentRatingRequests(RatingRequest &request) = 0;

    // Whether the window is the game's own chrome, with no title bar or frame: on a phone's shell,
    // whose bars stand around it. Known once the application exists.
    [[nodiscard]] virtual bool edgeToEdge() const = 0;
    // What the device keeps clear under the app's content (a home indicator), in logical pixels;
    // 0 where it says nothing of one, and the screens then keep their own margin.
    [[nodiscard]] virtual qreal safeAreaBottom() const = 0;

    // Waits, briefly, for the player's settings asked for at creation, so that the first frame is
    // drawn at their text size.
    virtual void awaitDesktopSettings() = 0;

    // The family of the system's colour emoji face, which draws any emoji the game's own emoji
    // face lacks; empty where there is none. Once the application object exists.
    [[nodiscard]] static QString emojiFamily();
};
