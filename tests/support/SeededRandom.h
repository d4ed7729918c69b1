#pragma once

#include "RandomSource.h"

#include <QList>

#include <random>

// The seed of a long random walk: TOVARIN_MODEL_SEED when it is set, to repeat a failed run;
// otherwise a fixed one, so that every run walks the same way. Logged with the walk's name.
[[nodiscard]] quint64 walkSeed(const char *walk);

// Uniform in [0, bound) from a seeded engine, the same on every platform: the low partial block of
// 2^64 is rejected, so each remainder is equally likely.
class SeededRandom final : public RandomSource
{
public:
    explicit SeededRandom(quint64 seed);

    // What the rules draw; each bound they ask for is kept in `bounds`.
    [[nodiscard]] quint64 bounded(quint64 bound) override;
    // What a test draws for itself, not kept.
    [[nodiscard]] quint64 pick(quint64 bound);
    // Uniform in [low, high].
    [[nodiscard]] qint64 between(qint64 low, qint64 high);

    QList<quint64> bounds;

private:
    std::mt19937_64 m_engine;
};

// 0, 1, …, n - 1: a deck's positions before a shuffle, for checking what one made of them.
[[nodiscard]] inline QList<int> identity(int n)
{
    QList<int> list;
    for (int i = 0; i < n; ++i)
        list << i;
    return list;
}
