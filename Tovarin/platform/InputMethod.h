#pragma once

// The input method the game starts with. The game has no text to type: it needs only compose
// (dead keys on a hardware keyboard), never the compositor's text-input protocol.
namespace InputMethod {

// Before the application object is made: asks Qt for compose unless the user chose a module.
void chooseForStart();
// Right after: the environment as the user had it, for the programs the game opens.
void restoreEnvironment();

} // namespace InputMethod
