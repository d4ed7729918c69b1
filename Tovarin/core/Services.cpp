/*
 * Holds process-wide service pointers, each either set to an implementation or left null. Every
 * getter returns the set object, or else a fallback: in-memory defaults, a silent impact sink, the
 * system clock, a timer queue, no scenes, no rating prompt, or the system random source. Setting
 * the defaults also bumps a generation counter, so a replacement of the defaults can be detected
 * by comparing generations.
 */
#include "Services.h"

#include "Clock.h"
#include "ImpactSink.h"
#include "MainQueue.h"
#include "MemoryUserDefaults.h"
#include "RandomSource.h"
#include "Scenes.h"

namespace {

struct Fallbacks
{
    MemoryUserDefaults defaults;
    SilentImpactSink impactSink;
    SystemClock clock;
    TimerMainQueue mainQueue;
    NoScenes scenes;
    NoRatingPrompt ratingPrompt;
    SystemRandomSource random;
};

// All fallbacks are built together on the first call of any getter, even for services that have
// been set, because each getter evaluates fallbacks() as an argument.
Fallbacks &fallbacks()
{
    // Never destroyed: the timer queue must not outlive the event loop's teardown at exit.
    static Fallbacks *f = new Fallbacks;
    return *f;
}

struct Current
{
    UserDefaults *defaults = nullptr;
    ImpactSink *impactSink = nullptr;
    Clock *clock = nullptr;
    MainQueue *mainQueue = nullptr;
    SceneProvider *scenes = nullptr;
    RatingPrompt *ratingPrompt = nullptr;
    RandomSource *random = nullptr;
    // Counts calls of setDefaults, including calls that pass null or the same pointer again.
    unsigned long long defaultsGeneration = 0;
} g_current;

template<typename T>
T &current(T *set, T &fallback)
{
    // A null pointer selects the fallback, so passing null to a setter brings the fallback back.
    return set ? *set : fallback;
}

} // namespace

UserDefaults &Services::defaults()
{
    return current<UserDefaults>(g_current.defaults, fallbacks().defaults);
}

ImpactSink &Services::impactSink()
{
    return current<ImpactSink>(g_current.impactSink, fallbacks().impactSink);
}

Clock &Services::clock()
{
    return current<Clock>(g_current.clock, fallbacks().clock);
}

MainQueue &Services::mainQueue()
{
    return current<MainQueue>(g_current.mainQueue, fallbacks().mainQueue);
}

SceneProvider &Services::scenes()
{
    return current<SceneProvider>(g_current.scenes, fallbacks().scenes);
}

RatingPrompt &Services::ratingPrompt()
{
    return current<RatingPrompt>(g_current.ratingPrompt, fallbacks().ratingPrompt);
}

RandomSource &Services::random()
{
    return current<RandomSource>(g_current.random, fallbacks().random);
}

unsigned long long Services::defaultsGeneration()
{
    return g_current.defaultsGeneration;
}

void Services::setDefaults(UserDefaults *defaults)
{
    g_current.defaults = defaults;
    ++g_current.defaultsGeneration;
}

void Services::setImpactSink(ImpactSink *sink)
{
    // The setters store the raw pointer without taking ownership; the object must stay alive for
    // as long as it is set, since the getters dereference it.
    g_current.impactSink = sink;
}

void Services::setClock(Clock *clock)
{
    g_current.clock = clock;
}

void Services::setMainQueue(MainQueue *queue)
{
    g_current.mainQueue = queue;
}

void Services::setScenes(SceneProvider *scenes)
{
    g_current.scenes = scenes;
}

void Services::setRatingPrompt(RatingPrompt *prompt)
{
    g_current.ratingPrompt = prompt;
}

void Services::setRandom(RandomSource *random)
{
    g_current.random = random;
}
