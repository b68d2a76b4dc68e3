// The deal of the day: its number is the local date, so that everyone who plays that
// day gets the same board.
#pragma once

#include <QString>

#include <cstdint>
#include <ctime>

namespace vz {

// The local date of `instant` written AAAAMMJJ: 13 December 2026 is deal 20261213.
std::uint32_t NumeroDonneDuJour(std::time_t instant);

// The menu item, naming the day: "Donne du jour (13 décembre 2026)".
QString TexteDonneDuJour(std::time_t instant);

} // namespace vz
