/*
 * Draws uniform numbers from a seeded engine, recording only the bounds the rules ask for.
 */
#include "SeededRandom.h"

#include <QString>

quint64 walkSeed(const char *walk)
{
    bool ok = false;
    quint64 seed = qEnvironmentVariable("TOVARIN_MODEL_SEED").toULongLong(&ok);
    if (!ok)
        seed = 20260601;
    qInfo("%s walk seed %llu (TOVARIN_MODEL_SEED=%llu repeats it)", walk, seed, seed);
    return seed;
}

SeededRandom::SeededRandom(quint64 seed)
    : m_engine(seed)
{ }

quint64 SeededRandom::bounded(quint64 bound)
{
    bounds.append(bound);
    return pick(bound);
}

quint64 SeededRandom::pick(quint64 bound)
{
    // Unsigned wrap gives 2^64 mod bound; for bound 3 that is 1, so only a raw 0 is redrawn.
    const quint64 threshold = (0 - bound) % bound;
    for (;;) {
        const quint64 value = m_engine();
        if (value >= threshold)
            return value % bound;
    }
}

qint64 SeededRandom::between(qint64 low, qint64 high)
{
    // Low 2 and high 5 pick among 4 values, giving 2 to 5.
    return low + qint64(pick(quint64(high - low + 1)));
}
