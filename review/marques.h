// A move's mark in the review's list, by the share of the position's value it lost: a loss
// of 40 points is nothing at a position worth 2 000 and a blunder at one worth 120.
// Plain C++, no Qt.
#pragma once

namespace vz {

enum class Marque { aucune, imprecision, erreur, gaffe };

// The shares, in hundredths of the value before the move, from which each mark starts.
// Chosen on the reviews of the benchmark's games (bench/README.md, "The marks of the move
// list"): a careful move there loses under 3 % of the value, and the search's own noise
// between a review and one four times longer stays under it; a mark is kept for what the
// player can learn from.
constexpr int kImprecision = 3;
constexpr int kErreur = 8;
constexpr int kGaffe = 20;

// `perte` and `avant` as in recherche::CoupRevu; no mark for a move that lost nothing or a
// position worth nothing.
Marque MarqueDe(int perte, int avant);

// "imprécision", "erreur", "gaffe"; empty for none.
const char* NomMarque(Marque marque);

} // namespace vz
