// Speed of one colour-sparing playout from a fresh deal, on the search's own board.
#include "search/jeux.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PlayoutEpargnant(benchmark::State& state)
{
    const vz::recherche::Plateau p(vz::DonneNumero(1234567));
    vz::recherche::Alea alea(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(vz::recherche::JeuEpargnant(p, alea));
}
BENCHMARK(BM_PlayoutEpargnant);

} // namespace
