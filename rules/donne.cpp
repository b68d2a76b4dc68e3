// Deals by number.
#include "donne.h"

#include "hasard.h"

#include <algorithm>
#include <cmath>

namespace vz {

namespace {

constexpr int kQuota = 27; // figures of one colour at most: keeps a group at 702 points

} // namespace

Couleurs Distribuer(const std::function<double()>& tirer)
{
    Couleurs couleurs{};
    std::array<int, 6> compteurs{};
    for (int i = 0; i < kCellules; ++i) {
        int c = 0;
        for (int tirage = 0;; ++tirage) {
            const double tire = std::floor(5 * tirer() + 1);
            c = tire >= 5 ? 5 : tire >= 1 ? static_cast<int>(tire) : 1; // NaN included
            if (compteurs[c] < kQuota)
                break;
            // A fair generator finds a free colour long before this; a broken one that
            // keeps drawing a full colour must not hang the deal.
            if (tirage >= 10000) {
                c = static_cast<int>(std::find_if(compteurs.begin() + 1, compteurs.end(),
                                                  [](int n) { return n < kQuota; }) -
                                     compteurs.begin());
                break;
            }
        }
        ++compteurs[c];
        couleurs[i] = static_cast<std::uint8_t>(c);
    }
    return couleurs;
}

Couleurs DonneNumero(std::uint32_t numero)
{
    Hasard hasard(numero);
    return Distribuer([&hasard] { return hasard.Tirer(); });
}

std::optional<std::uint32_t> LireNumeroDonne(std::string_view texte)
{
    if (texte.empty())
        return std::nullopt;
    // Leading zeros are harmless however many there are; the value stops growing once
    // it is out of range, so no length of text can overflow it.
    std::uint64_t valeur = 0;
    for (char c : texte) {
        if (c < '0' || c > '9')
            return std::nullopt;
        if (valeur <= kDonneMax)
            valeur = valeur * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (valeur < kDonneMin || valeur > kDonneMax)
        return std::nullopt;
    return static_cast<std::uint32_t>(valeur);
}

} // namespace vz
