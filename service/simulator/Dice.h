#pragma once

// The plan's randomness: one seeded generator, and draws of our own on top of its raw output so
// a seed gives the same day with any standard library.

#include <cstdint>
#include <random>
#include <vector>

namespace simulator {

class Dice {
public:
    explicit Dice(unsigned seed) : m_engine(seed) {}

    // Uniform in [a, b].
    std::int64_t between(std::int64_t a, std::int64_t b) { return a + std::int64_t(m_engine() % std::uint64_t(b - a + 1)); }
    bool chance(double p) { return double(m_engine() % 1000000) < p * 1000000; }
    // An index drawn by weight.
    size_t weighted(const std::vector<int> &weights)
    {
        int total = 0;
        for (int w : weights)
            total += w;
        std::int64_t draw = between(0, total - 1);
        for (size_t i = 0; i < weights.size(); ++i)
            if ((draw -= weights[i]) < 0)
                return i;
        return weights.size() - 1;
    }
    template <class T>
    const T &pick(const std::vector<T> &from) { return from[size_t(between(0, std::int64_t(from.size()) - 1))]; }

private:
    std::mt19937_64 m_engine;
};

} // namespace simulator
