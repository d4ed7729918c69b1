/*
 * Test doubles for the services the game reaches through Services: an impact sink and a rating
 * prompt that record what they are handed, one manual clock that is also the main queue, a fixed
 * list of scenes, and a random source that plays back a script. ScopedServices owns one of each,
 * plus an in-memory defaults store, installs them all when built and clears them when destroyed,
 * so a test makes one on its stack and everything it calls sees these doubles for that test alone.
 * Queued work never runs on its own: it waits for ManualTime::advance, which runs it in due-time
 * order.
 */
#pragma once

#include "Clock.h"
#include "ImpactSink.h"
#include "MainQueue.h"
#include "MemoryUserDefaults.h"
#include "RandomSource.h"
#include "Scenes.h"
#include "Services.h"

#include <QList>

#include <chrono>
#include <functional>
#include <map>

class RecordingImpactSink final : public ImpactSink
{
public:
    // Impacts are appended in the order they arrive, so a test can check both which styles were
    // played and in what sequence.
    void impactOccurred(ImpactStyle::Value style) override { impacts.append(style); }
    QList<ImpactStyle::Value> impacts;
};

// One manual clock for both the calendar and the main queue: advancing it runs the work that
// falls due, in order, each at its own due time.
class ManualTime final : public Clock, public MainQueue
{
public:
    explicit ManualTime(QDateTime start = QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC),
        QTimeZone zone = QTimeZone("UTC"))
        : m_now(std::move(start))
        , m_zone(std::move(zone))
    { }

    [[nodiscard]] QDateTime now() const override { return m_now; }
    [[nodiscard]] QTimeZone timeZone() const override { return m_zone; }
    void setNow(const QDateTime &now) { m_now = now; }
    void setTimeZone(const QTimeZone &zone) { m_zone = zone; }

    void asyncAfter(std::chrono::milliseconds delay, std::function<void()> work) override
    {
        // Work is keyed by time elapsed since construction, not by now(), so moving the calendar
        // with setNow or setTimeZone never changes when queued work falls due. Closures due at the
        // same time run in the order they were queued.
        m_work.emplace(m_elapsed + delay, std::move(work));
    }

    // Moves time on, running every closure that falls due on the way.
    void advance(std::chrono::milliseconds by)
    {
        const auto end = m_elapsed + by;
        // The earliest closure is taken afresh on each pass and erased before it runs, so work it
        // queues is picked up in the same advance if it falls due by the end. For example, with
        // work queued at 100 ms and 300 ms, advance(250ms) runs only the first, and a later
        // advance(50ms) runs the second.
        while (!m_work.empty() && m_work.begin()->first <= end) {
            const auto due = m_work.begin()->first;
            auto work = std::move(m_work.begin()->second);
            m_work.erase(m_work.begin());
            // The calendar is moved to the closure's due time before it runs, so the closure reads
            // its own moment from now().
            m_now = m_now.addMSecs((due - m_elapsed).count());
            m_elapsed = due;
            work();
        }
        // What is left after the last due closure still moves the calendar, so now() ends exactly
        // `by` later whether or not any work ran.
        m_now = m_now.addMSecs((end - m_elapsed).count());
        m_elapsed = end;
    }
    [[nodiscard]] qsizetype pending() const { return qsizetype(m_work.size()); }

private:
    QDateTime m_now;
    QTimeZone m_zone;
    std::chrono::milliseconds m_elapsed { 0 };
    std::multimap<std::chrono::milliseconds, std::function<void()>> m_work;
};

class FakeScenes final : public SceneProvider
{
public:
    [[nodiscard]] QList<Scene> connectedScenes() const override { return scenes; }
    // Replaces every scene with a single one in the given state.
    void setSingle(Scene::ActivationState state)
    {
        Scene scene;
        scene.activationState = state;
        scenes = { scene };
    }
    QList<Scene> scenes;
};

class RecordingRatingPrompt final : public RatingPrompt
{
public:
    void requestReview(const Scene &scene) override { requests.append(scene); }
    QList<Scene> requests;
};

// Plays back a list of choices, then gives 0; for walks that must be predictable.
class ScriptedRandom final : public RandomSource
{
public:
    [[nodiscard]] quint64 bounded(quint64 bound) override
    {
        bounds.append(bound);
        // Each bound asked for is recorded. A scripted choice at or above the bound is pulled down
        // to bound - 1; for example, script {5} with bound 3 gives 2.
        const quint64 value = script.isEmpty() ? 0 : script.takeFirst();
        return value < bound ? value : bound - 1;
    }
    QList<quint64> script;
    QList<quint64> bounds;
};

// Fresh doubles of every service for the length of one test. The window is foreground-active.
struct ScopedServices
{
    ScopedServices()
    {
        // The scene is set before the doubles are installed, so code run under them finds a
        // foreground-active window from the start.
        scenes.setSingle(Scene::ForegroundActive);
        Services::setDefaults(&defaults);
        Services::setImpactSink(&impactSink);
        Services::setClock(&time);
        Services::setMainQueue(&time);
        Services::setScenes(&scenes);
        Services::setRatingPrompt(&ratingPrompt);
    }
    ~ScopedServices()
    {
        // Every service set in the constructor is set back to null, so no test can reach doubles
        // that belong to a destroyed ScopedServices.
        Services::setDefaults(nullptr);
        Services::setImpactSink(nullptr);
        Services::setClock(nullptr);
        Services::setMainQueue(nullptr);
        Services::setScenes(nullptr);
        Services::setRatingPrompt(nullptr);
    }
    // Copying is deleted because a copy's destructor would clear the services while the original's
    // doubles are still meant to be installed.
    ScopedServices(const ScopedServices &) = delete;
    ScopedServices &operator=(const ScopedServices &) = delete;

    MemoryUserDefaults defaults;
    RecordingImpactSink impactSink;
    // This one object serves as both the Clock and the MainQueue, so scheduled work and the
    // calendar can never drift apart.
    ManualTime time;
    FakeScenes scenes;
    RecordingRatingPrompt ratingPrompt;
};
