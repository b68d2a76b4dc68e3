// The colours in French, agreeing with "figure": the one word list every text uses.
#pragma once

#include <string>

namespace vz {

// Colour 1 to 5 agreeing with that many figures: "verte", "vertes"; "orange" does not
// vary. An empty word for any other colour.
const char* NomCouleur(int couleur, int nombre);

// "1 rouge", "3 bleues", "8 orange".
std::string CompteFigures(int nombre, int couleur);

} // namespace vz
