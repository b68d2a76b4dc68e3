// The marks by share of the value lost.
#include "marques.h"

#include <cstdint>

namespace vz {

Marque MarqueDe(int perte, int avant)
{
    if (perte <= 0 || avant <= 0)
        return Marque::aucune;
    // In whole hundredths, without rounding: 2.99 % is not yet 3 %.
    const std::int64_t p = 100 * static_cast<std::int64_t>(perte);
    if (p >= static_cast<std::int64_t>(kGaffe) * avant)
        return Marque::gaffe;
    if (p >= static_cast<std::int64_t>(kErreur) * avant)
        return Marque::erreur;
    if (p >= static_cast<std::int64_t>(kImprecision) * avant)
        return Marque::imprecision;
    return Marque::aucune;
}

const char* NomMarque(Marque marque)
{
    switch (marque) {
    case Marque::imprecision: return "imprécision";
    case Marque::erreur: return "erreur";
    case Marque::gaffe: return "gaffe";
    case Marque::aucune: break;
    }
    return "";
}

} // namespace vz
