// Nested Monte-Carlo search (Cazenave, 2009), for the small positions it can search exhaustively.
#pragma once

#include "contexte.h"
#include "plateau.h"

namespace vz::recherche {

// Searches at levels 1, 2, 3... each remembering its best sequence, over colour-sparing
// playouts, until stopped or until a level reaches the longest game possible: a search of
// that level tries every game, so its best is the optimum.
void RechercheEmboitee(const Plateau& depart, Contexte& contexte);

} // namespace vz::recherche
