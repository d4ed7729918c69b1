#pragma once

#include <QtGlobal>

// Uniform random integers without modulo bias.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    // A number in [0, bound); bound is at least 1.
    [[nodiscard]] virtual quint64 bounded(quint64 bound) = 0;
};

// From the system's secure generator, with rejection so that every value is equally likely.
class SystemRandomSource final : public RandomSource
{
public:
    [[nodiscard]] quint64 bounded(quint64 bound) override;
};
