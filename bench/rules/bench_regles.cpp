// Speed of the rules: a deal, then random clicks until the game ends.
#include "rules/hasard.h"
#include "rules/regles.h"
#include "settings/modini.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// The window's side, reduced to nothing: no box, no events, no file.
class EnvironnementMuet : public vz::Environnement {
public:
    void MessageBonus(const std::string&) override {}
    void TraiterEvenements() override {}
    void RedessinerPlateau() override {}
    bool SauveIni() override { return true; }
    void AmorcerHasard() override {}
    double Hasard() override { return hasard.Tirer(); }

    vz::Hasard hasard{42};
};

// One move is one removal; a click that only selects counts as a click.
void BM_PartieAleatoire(benchmark::State& state)
{
    vz::Grille g;
    vz::ModIni ini;
    EnvironnementMuet env;
    vz::Regles regles(g, ini, env);
    std::mt19937 alea(7);
    std::int64_t coups = 0, clics = 0, parties = 0;
    for (auto _ : state) {
        g.fraScoreVisible = false;
        regles.NouvellePartie();
        while (!g.fraScoreVisible) {
            std::int16_t occupees[vz::kCellules];
            int n = 0;
            for (std::int16_t i = 0; i < vz::kCellules; ++i)
                if (g.Bille[i].Visible)
                    occupees[n++] = i;
            const std::int16_t i = occupees[std::uniform_int_distribution<int>(0, n - 1)(alea)];
            regles.Bille_Click(i);
            ++clics;
            if (g.Bille[i].BorderStyle == 1) {
                regles.Bille_Click(i); // the second click removes the group
                ++clics;
                ++coups;
            }
        }
        ++parties;
        benchmark::DoNotOptimize(g.lblTotal.data());
    }
    state.counters["moves"] = benchmark::Counter(static_cast<double>(coups), benchmark::Counter::kIsRate);
    state.counters["clicks"] = benchmark::Counter(static_cast<double>(clics), benchmark::Counter::kIsRate);
    state.counters["games"] = benchmark::Counter(static_cast<double>(parties), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PartieAleatoire)->Unit(benchmark::kMicrosecond);

void BM_NouvellePartie(benchmark::State& state)
{
    vz::Grille g;
    vz::ModIni ini;
    EnvironnementMuet env;
    vz::Regles regles(g, ini, env);
    for (auto _ : state)
        regles.NouvellePartie();
}
BENCHMARK(BM_NouvellePartie)->Unit(benchmark::kMicrosecond);

} // namespace
