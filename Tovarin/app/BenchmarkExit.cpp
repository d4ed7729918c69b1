/*
 * Ends a start-up benchmark run at, or a set delay after, the first frame, and counts frames
 * swapped. afterFirstFrame also starts a one-second timer that splits the count, and reportFrames
 * prints that split at quit.
 */
#include "BenchmarkExit.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <utility>

namespace {
constexpr int launchMs = 1000;
int g_frames = 0;
int g_launchFrames = -1;
} // namespace

void BenchmarkExit::afterFirstFrame()
{
    static bool ending = false;
    // std::exchange returns the old flag, so only the first frame goes on and every later call
    // returns here.
    if (std::exchange(ending, true))
        return;
    QTimer::singleShot(launchMs, QCoreApplication::instance(), [] { g_launchFrames = g_frames; });
    const int delay = qEnvironmentVariableIntValue("TOVARIN_QUIT_AFTER_FIRST_FRAME");
    // A delay of 0 or 1, or an unset or non-numeric variable, quits at once.
    if (delay > 1)
        QTimer::singleShot(delay, QCoreApplication::instance(), &QCoreApplication::quit);
    else
        QCoreApplication::quit();
}

void BenchmarkExit::countFrame()
{
    ++g_frames;
}

void BenchmarkExit::reportFrames()
{
    // If the run quit before the one-second snapshot, it is still -1 and every frame counts as
    // launch.
    const int launch = g_launchFrames < 0 ? g_frames : g_launchFrames;
    std::printf("frames.launch %d\nframes.rest %d\n", launch, g_frames - launch);
    std::fflush(stdout);
}
