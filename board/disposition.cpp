// The cells' places from the board's width.
#include "disposition.h"

#include "platform/unites.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vz {

namespace {

// A whole 16-bit number, halves to even as the conversion of a number to a whole one
// does; a value beyond the range (a screen far taller than any made) stops at its end.
std::int16_t Entier16(double valeur)
{
    const double arrondi = std::nearbyint(valeur);
    return static_cast<std::int16_t>(std::clamp<double>(arrondi, std::numeric_limits<std::int16_t>::min(),
                                                        std::numeric_limits<std::int16_t>::max()));
}

} // namespace

std::int16_t PasDesBilles(double largeurPlateau)
{
    return Entier16(largeurPlateau / 11);
}

void PlacerBilles(Grille& g, double largeurPlateau)
{
    const std::int16_t pas = PasDesBilles(largeurPlateau);
    std::int16_t gauche = 120;
    std::int16_t haut = 120;
    for (vz::Bille& bille : g.Bille) {
        bille.Left = gauche;
        bille.Top = haut;
        if (gauche > largeurPlateau - pas * 1.5) {
            gauche = 120;
            haut = Entier16(static_cast<double>(haut) + pas);
        } else {
            gauche = Entier16(static_cast<double>(gauche) + pas);
        }
    }
}

int HauteurPlateauAnnexe(int hauteurLibre)
{
    constexpr int kHauteurDessin = 9015; // twips, the main board's design
    constexpr int kTitre = 30;           // logical pixels: a window manager's title bar
    // The main window takes 9/10 of the screen's height and its board about 9/10 of that
    // less the menu bar: 4/5 of the room below a title bar is as much.
    return std::min(PixelsY(kHauteurDessin), std::max(100, (hauteurLibre - kTitre) * 4 / 5));
}

} // namespace vz
