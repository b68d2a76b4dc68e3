// The playout policy and the greedy yardstick.
#include "jeux.h"

namespace vz::recherche {

namespace {

// Plays `p` to its end, each move the one `choisir` picks among the groups open; appends
// the moves to `coups` when given and returns the points, bonus included as JeuEpargnant says.
template <typename Choisir>
int JouerJusquAuBout(Plateau& p, std::vector<int>* coups, bool dejaJoue, Choisir choisir)
{
    Coups liste;
    int score = 0;
    bool joue = dejaJoue;
    for (int n; (n = p.Groupes(liste)) > 0;) {
        const Coup c = choisir(liste, n);
        if (coups)
            coups->push_back(Plateau::Indice(c.colonne, c.hauteur));
        score += Points(p.Jouer(c.colonne, c.hauteur));
        joue = true;
    }
    return joue ? score + Bonus(p.restantes) : 0;
}

} // namespace

int JeuEpargnant(Plateau p, Alea& alea, std::vector<int>* coups, bool dejaJoue)
{
    const int epargnee = p.CouleurCommune();
    return JouerJusquAuBout(p, coups, dejaJoue, [&](Coups& liste, int n) {
        // Moves of other colours first in the choice: pick among them when there are any.
        int autres = 0;
        for (int i = 0; i < n; ++i)
            if (liste[i].couleur != epargnee)
                liste[autres++] = liste[i];
        return autres > 0 ? liste[alea.Entre(autres)] : liste[alea.Entre(n)];
    });
}

int JeuGlouton(Plateau p, std::vector<int>* coups)
{
    return JouerJusquAuBout(p, coups, false, [](const Coups& liste, int n) {
        int meilleur = 0;
        for (int i = 1; i < n; ++i)
            if (liste[i].taille > liste[meilleur].taille)
                meilleur = i;
        return liste[meilleur];
    });
}

} // namespace vz::recherche
