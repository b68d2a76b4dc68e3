// A move's mark in the review's list, by the share of the position's value it lost: a loss
// of 40 points is nothing at a position worth 2 000 and a blunder at one worth 120.
// Plain C++, no Qt.
#pragma once

namespace vz {

enum class Marque { aucune, imprecision, erreur, gaffe };

// The shares, in hundredths of the value before the move, from which each mark starts.
// Measured on the benchmark's played games (bench/README.md, "The marks of the move list"):
// its careless player, who makes a third of what the search makes, gets 9 marks a game,
// one of them a gaffe; a player losing a third as much, which is a good game, would get
// about three imprécisions. Below 4 %, a loss is as often the search's noise as the
// player's (a review four times longer cancels some of them), and is not marked.
constexpr int kImprecision = 4;
constexpr int kErreur = 10;
constexpr int kGaffe = 20;

// `perte` and `avant` as in recherche::CoupRevu; no mark for a move that lost nothing or a
// position worth nothing.
Marque MarqueDe(int perte, int avant);

// "imprécision", "erreur", "gaffe"; empty for none.
const char* NomMarque(Marque marque);

} // namespace vz
