// A game a search claims for a deal, checked through the game's own rules before anything
// keeps it as the deal's best: a search's score is only a claim until its moves replay to it.
#pragma once

#include "rules/donne.h"
#include "search/recherche.h"

namespace vz {

// Whether `partie`, played from `depart`, takes a group of two or more at every move, is
// over after its last (no group left to take), and scores `partie.score` as the rules
// count it, end bonus included.
bool PartieVerifiee(const Couleurs& depart, const recherche::Partie& partie);

} // namespace vz
