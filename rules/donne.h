// Deals by number: the colours of a deal as a function of its number, and the number as
// a player types it.
#pragma once

#include "grille.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace vz {

// The colour of each cell, 1..5, index 11 x row + column, row 0 at the top.
using Couleurs = std::array<std::uint8_t, kCellules>;

// Deal numbers run from 1 to the largest 32-bit unsigned value.
inline constexpr std::uint32_t kDonneMin = 1;
inline constexpr std::uint32_t kDonneMax = 4294967295u;

// The deal's draws in cell order: c = floor(5u + 1) from each uniform draw, drawn again
// while colour c already holds its quota of 27. A generator that strays outside [0, 1)
// still deals, and one that keeps drawing a full colour cannot hang it.
Couleurs Distribuer(const std::function<double()>& tirer);

// The deal of number `numero`: the deal's generator seeded with the number, then the
// draws of Distribuer. The same number gives the same board on every machine and build,
// since the generator (mt19937_64) and the way a draw is made of its output are fixed.
Couleurs DonneNumero(std::uint32_t numero);

// A deal number as typed: decimal digits only (leading zeros allowed), no sign, no
// blank, no grouping, from kDonneMin to kDonneMax. Nothing for anything else.
std::optional<std::uint32_t> LireNumeroDonne(std::string_view texte);

} // namespace vz
