// The colours in French.
#include "francais.h"

namespace vz {

const char* NomCouleur(int couleur, int nombre)
{
    // Index 0 is empty so colour numbers index directly; "orange" is the same in both lists.
    static const char* const kSingulier[] = {"", "rouge", "verte", "bleue", "orange", "violette"};
    static const char* const kPluriel[] = {"", "rouges", "vertes", "bleues", "orange", "violettes"};
    if (couleur < 1 || couleur > 5)
        return "";
    // Only exactly 1 takes the singular, so 0 gives "0 rouges".
    return nombre == 1 ? kSingulier[couleur] : kPluriel[couleur];
}

std::string CompteFigures(int nombre, int couleur)
{
    return std::to_string(nombre) + ' ' + NomCouleur(couleur, nombre);
}

} // namespace vz
