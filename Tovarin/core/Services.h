#pragma once

class Clock;
class ImpactSink;
class MainQueue;
class RandomSource;
class RatingPrompt;
class SceneProvider;
class UserDefaults;

// What the rules run on: the platform's services (and the system's clock, queue and randomness)
// in the game, doubles in tests. A new service is added here, and wherever services are made.
struct Services
{
    UserDefaults &defaults;
    ImpactSink &impactSink;
    const Clock &clock;
    MainQueue &mainQueue;
    const SceneProvider &scenes;
    RatingPrompt &ratingPrompt;
    RandomSource &random;
};
