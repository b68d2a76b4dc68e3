// The uniform generator of the deal: seeded from the clock in play, from a number in tests.
#pragma once

#include <cstdint>
#include <random>

namespace vz {

class Hasard {
public:
    Hasard();                                  // seeded from the clock
    explicit Hasard(std::uint64_t graine);     // reproducible

    // Reseeds from the clock; the deal asks for this once per game.
    void AmorcerHorloge();
    void Amorcer(std::uint64_t graine);

    // Uniform in [0, 1); never 1, so that 5u + 1 stays below 6.
    double Tirer();

private:
    std::mt19937_64 moteur_;
};

// A fresh deal number from the clock, 1 to the largest 32-bit unsigned value.
std::uint32_t NumeroDonneHorloge();

} // namespace vz
