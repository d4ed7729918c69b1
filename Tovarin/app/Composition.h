#pragma once

#include "Game.h"
#include "Services.h"
#include "TovarinApp.h"

class AccessibilitySettings;
class RatingRequest;

// The game put together, the one way the app, its benchmarks and its screen tests do it: the
// rules on their services, and Game, by which the screens reach the rules and the platform's
// sheet, text size and chrome. The screens find it from construction until destruction; it must
// outlive them.
class Composition
{
public:
    struct Presentation
    {
        // The rating request the screens draw as a sheet, on a platform that presents it so;
        // else null.
        RatingRequest *ratingRequest = nullptr;
        AccessibilitySettings &accessibility;
        // No title bar or frame: the platform's shell stands around the window.
        bool edgeToEdge = false;
        // What the device keeps clear under the content, in logical pixels.
        qreal safeAreaBottom = 0;
    };

    Composition(const Services &services, const Presentation &presentation);
    ~Composition();
    Composition(const Composition &) = delete;
    Composition &operator=(const Composition &) = delete;

    [[nodiscard]] TovarinApp &app() { return m_app; }
    [[nodiscard]] Game &game() { return m_game; }

private:
    TovarinApp m_app;
    Game m_game;
};
