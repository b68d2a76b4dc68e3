// The uniform generator of the deal.
#include "hasard.h"

#include <atomic>
#include <chrono>

namespace vz {

namespace {

std::uint64_t GraineHorloge()
{
    // Two generators seeded within one clock tick must still differ, hence the counter.
    static std::atomic<std::uint64_t> compteur{0};
    auto maintenant = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    std::seed_seq graines{maintenant & 0xFFFFFFFFu, maintenant >> 32, ++compteur};
    std::uint32_t mots[2];
    graines.generate(mots, mots + 2);
    return (static_cast<std::uint64_t>(mots[0]) << 32) | mots[1];
}

} // namespace

Hasard::Hasard() : moteur_(GraineHorloge()) {}

Hasard::Hasard(std::uint64_t graine) : moteur_(graine) {}

void Hasard::AmorcerHorloge() { moteur_.seed(GraineHorloge()); }

void Hasard::Amorcer(std::uint64_t graine) { moteur_.seed(graine); }

std::uint32_t NumeroDonneHorloge()
{
    for (;;) {
        const auto numero = static_cast<std::uint32_t>(GraineHorloge() >> 32);
        if (numero != 0) // deal numbers start at 1
            return numero;
    }
}

double Hasard::Tirer()
{
    // The top 53 bits scaled by 2^-53: exact in a double and strictly below 1, which
    // std::generate_canonical does not promise.
    return static_cast<double>(moteur_() >> 11) * 0x1.0p-53;
}

} // namespace vz
