// Quick ways round the board for a player who cannot see it: from group to group, and
// the whole board told in one sentence.
#pragma once

#include "grille.h"

#include <string>

namespace vz {

// The first cell, in reading order (top row first, left to right), of the next group of
// two or more figures after `depart`: each group is counted once, at its own first cell.
// Past the last group it wraps round to the first, so the key can be held on to cycle.
// `depart` when the board holds no group.
int GroupeSuivant(const Grille& g, int depart);

// The same backwards: the first cell of the nearest group that starts before `depart`
// (from inside a group, that group's own first cell), wrapping round to the last group.
int GroupePrecedent(const Grille& g, int depart);

// The board told in French, for a screen reader: "Il reste 48 figures : 11 rouges, 9 vertes,
// 10 bleues, 8 orange, 10 violettes. 12 groupes, le plus grand : 7 rouges. Total 344."
// Colours with no figure left are skipped; the largest group is the first in reading
// order among equals. UTF-8.
std::string ResumePlateau(const Grille& g);

} // namespace vz
