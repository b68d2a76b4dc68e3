// Nested Rollout Policy Adaptation (Rosin, 2011), the search of whole deals.
#pragma once

#include "contexte.h"
#include "plateau.h"

namespace vz::recherche {

// Playouts drawn from a policy (one weight per colour and cell of a group) that each level
// moves towards the best game of the level below, the commonest colour's moves weighted
// down from the start as colour-sparing playouts do. Level 3, started afresh with a new
// policy each time it ends, until stopped.
void RechercheAdaptative(const Plateau& depart, Contexte& contexte);

} // namespace vz::recherche
