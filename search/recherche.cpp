// The search's entry point: the greedy game first, so that there is always an answer, then
// the method that suits the position's size.
#include "recherche.h"

#include "adaptation.h"
#include "contexte.h"
#include "emboitee.h"
#include "jeux.h"
#include "plateau.h"

namespace vz::recherche {

namespace {
// Up to this many figures, nested search: it reaches the level that tries every game soon.
constexpr int kPetit = 20;
} // namespace

Allure AllurePour(std::chrono::milliseconds duree)
{
    return duree < std::chrono::seconds(2) ? Allure::Courte : Allure::Longue;
}

Partie Chercher(const Couleurs& depart, std::uint64_t graine, const Controle& controle)
{
    Contexte contexte(controle, graine);
    const Plateau racine(depart);
    if (racine.Fini())
        return contexte.Terminer(); // nothing to play: the empty game, worth 0
    std::vector<int> glouton;
    const int score = JeuGlouton(racine, &glouton);
    contexte.Proposer(glouton, score);
    // Nested search ends, exact, on small positions; policy adaptation does better on deals.
    if (racine.restantes <= kPetit)
        RechercheEmboitee(racine, contexte);
    else
        RechercheAdaptative(racine, contexte, controle.allure);
    return contexte.Terminer();
}

} // namespace vz::recherche
