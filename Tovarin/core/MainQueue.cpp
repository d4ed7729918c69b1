/*
 * Closures wait in a multimap keyed by due time, and one single-shot precise timer is kept armed
 * for the earliest entry. asyncAfter inserts an entry and re-arms the timer. runDue runs every
 * entry due by the time it started, then re-arms the timer for whatever remains.
 */
#include "MainQueue.h"

TimerMainQueue::TimerMainQueue(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TimerMainQueue::runDue);
}

void TimerMainQueue::asyncAfter(std::chrono::milliseconds delay, std::function<void()> work)
{
    m_work.emplace(std::chrono::steady_clock::now() + delay, std::move(work));
    arm();
}

void TimerMainQueue::runDue()
{
    const auto now = std::chrono::steady_clock::now();
    // One at a time: a closure may schedule more work.
    while (!m_work.empty() && m_work.begin()->first <= now) {
        auto work = std::move(m_work.begin()->second);
        m_work.erase(m_work.begin());
        work();
    }
    arm();
}

void TimerMainQueue::arm()
{
    if (m_work.empty()) {
        m_timer.stop();
        return;
    }
    // The wait is rounded up so the timer never fires before the entry is due. A due time already
    // passed gives a negative wait, which is clamped to zero so the timer fires on the next pass
    // of the event loop.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(
        m_work.begin()->first - std::chrono::steady_clock::now());
    m_timer.start(std::max(wait, std::chrono::milliseconds(0)));
}
