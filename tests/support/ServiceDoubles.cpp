/*
 * Doubles for every platform service, bundled so the game and the review scheduler run on one
 * manual clock, in-memory defaults and recorded prompts.
 */
#include "ServiceDoubles.h"

#include "ReviewRequestManager.h"

ManualTime::ManualTime(QDateTime start, QTimeZone zone)
    : m_now(std::move(start))
    , m_zone(std::move(zone))
{ }

void ManualTime::asyncAfter(std::chrono::milliseconds delay, std::function<void()> work)
{
    m_work.emplace(m_elapsed + delay, std::move(work));
}

void ManualTime::advance(std::chrono::milliseconds by)
{
    const auto end = m_elapsed + by;
    // Runs due work in time order, ties in insertion order, each with now at its due time; work it
    // adds inside the span runs too. From 0, with work at 100 and 300, advance(250) runs one.
    while (!m_work.empty() && m_work.begin()->first <= end) {
        const auto due = m_work.begin()->first;
        auto work = std::move(m_work.begin()->second);
        m_work.erase(m_work.begin());
        m_now = m_now.addMSecs((due - m_elapsed).count());
        m_elapsed = due;
        work();
    }
    m_now = m_now.addMSecs((end - m_elapsed).count());
    m_elapsed = end;
}

void FakeScenes::setSingle(Scene::ActivationState state)
{
    Scene scene;
    scene.activationState = state;
    scenes = { scene };
}

quint64 ScriptedRandom::bounded(quint64 bound)
{
    bounds.append(bound);
    const quint64 value = script.isEmpty() ? 0 : script.takeFirst();
    // An exhausted script gives 0; an oversize value clamps, so 7 under bound 5 gives 4.
    return value < bound ? value : bound - 1;
}

ServiceDoubles::ServiceDoubles()
{
    scenes.setSingle(Scene::ForegroundActive);
}

Services ServiceDoubles::services()
{
    // The one ManualTime serves as both clock and main queue.
    return { defaults, impactSink, time, time, scenes, ratingPrompt, random };
}

std::unique_ptr<TovarinApp> ServiceDoubles::makeApp()
{
    return std::make_unique<TovarinApp>(services());
}

std::unique_ptr<ReviewRequestManager> ServiceDoubles::makeReviewRequestManager()
{
    return std::make_unique<ReviewRequestManager>(defaults, time, scenes, ratingPrompt);
}
