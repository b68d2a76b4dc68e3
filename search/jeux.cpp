// The playout policy and the greedy yardstick.
#include "jeux.h"

namespace vz::recherche {

int JeuEpargnant(Plateau p, Alea& alea, std::vector<int>* coups, bool dejaJoue)
{
    const int epargnee = p.CouleurCommune();
    Coups liste;
    int score = 0;
    bool joue = dejaJoue;
    for (;;) {
        const int n = p.Groupes(liste);
        if (n == 0)
            break;
        // Moves of other colours first in the choice: pick among them when there are any.
        int autres = 0;
        for (int i = 0; i < n; ++i)
            if (liste[i].couleur != epargnee)
                liste[autres++] = liste[i];
        const Coup c = autres > 0 ? liste[alea.Entre(autres)] : liste[alea.Entre(n)];
        if (coups)
            coups->push_back(Plateau::Indice(c.colonne, c.hauteur));
        score += Points(p.Jouer(c.colonne, c.hauteur));
        joue = true;
    }
    return joue ? score + Bonus(p.restantes) : 0;
}

int JeuGlouton(Plateau p, std::vector<int>* coups)
{
    Coups liste;
    int score = 0;
    bool joue = false;
    for (;;) {
        const int n = p.Groupes(liste);
        if (n == 0)
            break;
        int meilleur = 0;
        for (int i = 1; i < n; ++i)
            if (liste[i].taille > liste[meilleur].taille)
                meilleur = i;
        const Coup c = liste[meilleur];
        if (coups)
            coups->push_back(Plateau::Indice(c.colonne, c.hauteur));
        score += Points(p.Jouer(c.colonne, c.hauteur));
        joue = true;
    }
    return joue ? score + Bonus(p.restantes) : 0;
}

} // namespace vz::recherche
