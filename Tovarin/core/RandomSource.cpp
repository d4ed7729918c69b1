#include "RandomSource.h"

#include <QRandomGenerator>

#include <limits>

quint64 SystemRandomSource::bounded(quint64 bound)
{
    Q_ASSERT(bound > 0);
    // Reject the top part of the range that would favour small results.
    const quint64 limit
        = std::numeric_limits<quint64>::max() - std::numeric_limits<quint64>::max() % bound;
    quint64 value;
    do {
        value = QRandomGenerator::system()->generate64();
    } while (value >= limit);
    return value % bound;
}
