// The progress of the finished games: the moving average the chart draws, and the
// summary a screen reader hears in place of the chart.
#pragma once

#include <QString>

#include <vector>

namespace vz {

inline constexpr int kFenetreMoyenne = 10; // games in the moving average

// For each score, the mean of it and the ones before, `fenetre` at most; fewer at the
// start, so the line begins with the first game.
std::vector<double> MoyenneMobile(const std::vector<int>& scores, int fenetre = kFenetreMoyenne);

// The scores (oldest first) of the games the statistics count, finished without a hint,
// in words: "42 parties terminées ; moyenne des 10 dernières : 812, des 10 d'avant :
// 745". Means are rounded to whole points. `total`, when given, is how many games there
// are in all, of which `scores` are the last (20 at least then); `avecIndice`, the
// finished games left out for their hint, said when there are any.
QString ResumeProgression(const std::vector<int>& scores, int total = -1, int avecIndice = 0);

} // namespace vz
