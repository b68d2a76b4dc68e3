// Nested Rollout Policy Adaptation (Rosin, 2011), the search of whole deals.
#pragma once

#include "contexte.h"
#include "plateau.h"

namespace vz::recherche {

// Playouts drawn from a policy (one weight per colour and cell of a group) that each level
// moves towards the best game of the level below, one colour's moves weighted down from the
// start as colour-sparing playouts do. Level 3 (for a short search, level 2 with four
// playouts to each level-1 iteration), started afresh with a new policy each time it ends,
// until stopped. Deals hold about as many of each colour, so which colour to spare
// is the search's choice: the top level's first iterations spare each colour in turn, the
// commonest first, and the rest spare the one whose search one level down did best.
void RechercheAdaptative(const Plateau& depart, Contexte& contexte, Allure allure);

} // namespace vz::recherche
