#pragma once

#include <QtGlobal>

#include <utility>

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

// Puts `list` in an order drawn from `random`, every order equally likely: the forward
// Fisher–Yates walk, for k from n down to 2 swapping n-k with n-k+r, r in [0, k).
template<typename List>
void shuffle(List &list, RandomSource &random)
{
    using Index = decltype(list.size());
    const Index n = list.size();
    for (Index k = n; k >= 2; --k) {
        const auto r = Index(random.bounded(quint64(k)));
        std::swap(list[n - k], list[n - k + r]);
    }
}
