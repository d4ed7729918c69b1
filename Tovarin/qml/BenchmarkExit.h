#pragma once

// How a start-up benchmark's run of the app ends (TOVARIN_QUIT_AFTER_FIRST_FRAME): at its first
// frame, or, set to a number of milliseconds above 1, that long after it, so that the count also
// holds what the screens leave for after the first frame, and the teardown of all of it.
namespace BenchmarkExit {
// Connected to the window's frameSwapped; only the first frame counts.
void afterFirstFrame();
} // namespace BenchmarkExit
