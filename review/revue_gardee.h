// What a longer analysis shows: the values of the review it goes on from, where it has not
// yet found as much. A position's value is the best line known from it, so a value shown
// never falls. Plain C++, no Qt.
#pragma once

#include "search/revue.h"

namespace vz {

// Both reviews of the same game. Each position takes the higher of its two values, with the
// line that scores it; the values stay chained (a position worth the greater of two chained
// values is still worth at least the next one), the playouts add up, and the time searched
// in all is the longer (the later review counts the time of the lines it went on from). With no
// values yet in `nouvelle`, the earlier ones stand.
recherche::Revue Garder(const recherche::Revue& ancienne, const recherche::Revue& nouvelle);

} // namespace vz
