#pragma once

class Clock;
class ImpactSink;
class MainQueue;
class RandomSource;
class RatingPrompt;
class SceneProvider;
class UserDefaults;

// The platform services the rules reach without an owner to hand them in. Each starts at a
// working default (an in-memory store, no motor, the system clock, a timer queue, no scenes);
// the app entry puts the real ones in place and tests put their doubles in place.
// Used on the UI thread only.
namespace Services {

[[nodiscard]] UserDefaults &defaults();
[[nodiscard]] ImpactSink &impactSink();
[[nodiscard]] Clock &clock();
[[nodiscard]] MainQueue &mainQueue();
[[nodiscard]] SceneProvider &scenes();
[[nodiscard]] RatingPrompt &ratingPrompt();
[[nodiscard]] RandomSource &random();

// Counts the stores put in place: a store put in place is a device of its own, whose first use of
// the review scheduler is a first use (the app puts its store in place once, before any use).
[[nodiscard]] unsigned long long defaultsGeneration();

// Null puts the default back.
void setDefaults(UserDefaults *defaults);
void setImpactSink(ImpactSink *sink);
void setClock(Clock *clock);
void setMainQueue(MainQueue *queue);
void setScenes(SceneProvider *scenes);
void setRatingPrompt(RatingPrompt *prompt);
void setRandom(RandomSource *random);

} // namespace Services
