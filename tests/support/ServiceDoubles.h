#pragma once

#include "Clock.h"
#include "ImpactSink.h"
#include "MainQueue.h"
#include "MemoryUserDefaults.h"
#include "RandomSource.h"
#include "Scenes.h"
#include "TovarinApp.h"

#include <QList>

#include <chrono>
#include <functional>
#include <map>
#include <memory>

class ReviewRequestManager;

class RecordingImpactSink final : public ImpactSink
{
public:
    void impactOccurred(ImpactStyle::Value style) override { impacts.append(style); }
    QList<ImpactStyle::Value> impacts;
};

// One manual clock for both the calendar and the main queue: advancing it runs the work that
// falls due, in order, each at its own due time.
class ManualTime final : public Clock, public MainQueue
{
public:
    explicit ManualTime(QDateTime start = QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC),
        QTimeZone zone = QTimeZone("UTC"));

    [[nodiscard]] QDateTime now() const override { return m_now; }
    [[nodiscard]] QTimeZone timeZone() const override { return m_zone; }
    void setNow(const QDateTime &now) { m_now = now; }
    void setTimeZone(const QTimeZone &zone) { m_zone = zone; }

    void asyncAfter(std::chrono::milliseconds delay, std::function<void()> work) override;

    // Moves time on, running every closure that falls due on the way.
    void advance(std::chrono::milliseconds by);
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
    void setSingle(Scene::ActivationState state);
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
    [[nodiscard]] quint64 bounded(quint64 bound) override;
    QList<quint64> script;
    QList<quint64> bounds;
};

// Fresh doubles of every platform service, and the game built on them as the app entry builds it
// on the real ones. The window is foreground-active; the random source is the system's.
struct ServiceDoubles
{
    ServiceDoubles();
    ServiceDoubles(const ServiceDoubles &) = delete;
    ServiceDoubles &operator=(const ServiceDoubles &) = delete;

    // The doubles as the rules take their services.
    [[nodiscard]] Services services();
    [[nodiscard]] std::unique_ptr<TovarinApp> makeApp();
    [[nodiscard]] std::unique_ptr<ReviewRequestManager> makeReviewRequestManager();

    MemoryUserDefaults defaults;
    RecordingImpactSink impactSink;
    ManualTime time;
    FakeScenes scenes;
    RecordingRatingPrompt ratingPrompt;
    SystemRandomSource random;
};
