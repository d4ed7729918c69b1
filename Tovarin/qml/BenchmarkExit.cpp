/*
 * Ends the run only once: the first frame quits now, or after the variable's milliseconds when
 * they are above 1.
 */
#include "BenchmarkExit.h"

#include <QCoreApplication>
#include <QTimer>

#include <utility>

void BenchmarkExit::afterFirstFrame()
{
    static bool ending = false;
    if (std::exchange(ending, true))
        return;
    const int delay = qEnvironmentVariableIntValue("TOVARIN_QUIT_AFTER_FIRST_FRAME");
    if (delay > 1)
        QTimer::singleShot(delay, QCoreApplication::instance(), &QCoreApplication::quit);
    else
        QCoreApplication::quit();
}
