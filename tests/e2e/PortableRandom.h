// Random draws that come out the same with every standard library: the engine's output is
// mapped to ranges here, since the standard's distributions may differ between libraries.

#ifndef TESTS_E2E_PORTABLE_RANDOM_H
#define TESTS_E2E_PORTABLE_RANDOM_H

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

class PortableRandom {
  public:
    explicit PortableRandom(std::uint32_t seed) : engine(seed) {}

    // A whole number in [low, high], a range of at most 2^32 values, every value equally
    // likely: draws at or above the largest multiple of the range's size are rejected, so no
    // value is favoured.
    std::int64_t Between(std::int64_t low, std::int64_t high) {
        const std::uint64_t span = static_cast<std::uint64_t>(high - low) + 1;
        const std::uint64_t draws = std::uint64_t{1} << 32; // the engine gives 32-bit numbers
        const std::uint64_t limit = draws - draws % span;
        std::uint64_t draw = engine();
        while (draw >= limit)
            draw = engine();
        return low + static_cast<std::int64_t>(draw % span);
    }
    int Int(int low, int high) { return static_cast<int>(Between(low, high)); }
    // True once in `times` draws.
    bool One_In(int times) { return Between(1, times) == 1; }
    // An index into a list of weights, each index as likely as its weight.
    std::size_t Weighted(const std::vector<int>& weights) {
        int total = 0;
        for (const int weight : weights)
            total += weight;
        int draw = Int(0, total - 1);
        std::size_t i = 0;
        while (draw >= weights[i])
            draw -= weights[i++];
        return i;
    }
    template <typename T, std::size_t N> const T& Pick(const T (&items)[N]) {
        return items[static_cast<std::size_t>(Between(0, static_cast<std::int64_t>(N) - 1))];
    }

  private:
    std::mt19937 engine;
};

#endif
