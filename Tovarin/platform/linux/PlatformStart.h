#pragma once

// What the window system takes from the game before the application object exists.
namespace PlatformStart {

// Before QGuiApplication: the input method and the windows' colour depth.
void beforeApplication();
// Right after it: the environment as the user had it, for the programs the game opens.
void afterApplication();

} // namespace PlatformStart
