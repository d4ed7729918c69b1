#pragma once

// How a start-up benchmark's run of the app ends (TOVARIN_QUIT_AFTER_FIRST_FRAME): at its first
// frame, or, set to a number of milliseconds above 1, that long after it, so that the count also
// holds what the screens leave for after the first frame, and the teardown of all of it. With
// TOVARIN_COUNT_FRAMES=1 the run also says on standard output how many frames it drew in the
// second from its first frame on ("frames.launch") and after that ("frames.rest"): a screen at
// rest draws none.
namespace BenchmarkExit {
// Connected to the window's frameSwapped; only the first frame counts.
void afterFirstFrame();
// Connected to the window's frameSwapped: every frame counts.
void countFrame();
// Connected to the application's aboutToQuit.
void reportFrames();
} // namespace BenchmarkExit
