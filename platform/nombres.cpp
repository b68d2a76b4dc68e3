// The numeric test: sign, digits, optional fraction.
#include "nombres.h"

#include <charconv>
#include <cmath>
#include <string>

namespace vz {

std::optional<double> ValeurNumerique(std::string_view texte)
{
    auto blanc = [](char c) { return c == ' ' || c == '\t'; };
    while (!texte.empty() && blanc(texte.front()))
        texte.remove_prefix(1);
    while (!texte.empty() && blanc(texte.back()))
        texte.remove_suffix(1);

    bool negatif = false;
    if (!texte.empty() && (texte.front() == '+' || texte.front() == '-')) {
        negatif = texte.front() == '-';
        texte.remove_prefix(1);
    }

    // Digits accumulate as text and one conversion reads them, so that "0.1" is the
    // nearest double and not a sum of rounded tenths.
    std::string chiffres;
    bool virgule = false;
    int nombreChiffres = 0;
    for (char c : texte) {
        if (c >= '0' && c <= '9') {
            chiffres += c;
            ++nombreChiffres;
        } else if ((c == '.' || c == ',') && !virgule) {
            chiffres += '.';
            virgule = true;
        } else {
            return std::nullopt;
        }
    }
    if (nombreChiffres == 0)
        return std::nullopt;
    // from_chars ignores the C locale, which Qt sets from the environment.
    chiffres.insert(chiffres.begin(), '0');
    double valeur = 0;
    const auto [fin, erreur] =
        std::from_chars(chiffres.data(), chiffres.data() + chiffres.size(), valeur, std::chars_format::fixed);
    if (erreur != std::errc() || fin != chiffres.data() + chiffres.size() || !std::isfinite(valeur))
        return std::nullopt;
    return negatif ? -valeur : valeur;
}

} // namespace vz
