// Placeholder search: plays the largest group each time. The real search replaces it.
#include "recherche.h"

#include <algorithm>
#include <array>

namespace vz::recherche {

namespace {

constexpr int kC = kColonnes;
constexpr int kR = kRangees;

int Groupe(const Couleurs& p, int depart, std::array<bool, kCellules>& vu, std::vector<int>* cellules)
{
    const int couleur = p[depart];
    int n = 0;
    std::vector<int> pile{depart};
    vu[depart] = true;
    while (!pile.empty()) {
        const int i = pile.back();
        pile.pop_back();
        ++n;
        if (cellules)
            cellules->push_back(i);
        const int r = i / kC, c = i % kC;
        const int voisins[4] = {c > 0 ? i - 1 : -1, c < kC - 1 ? i + 1 : -1, r > 0 ? i - kC : -1,
                                r < kR - 1 ? i + kC : -1};
        for (int v : voisins)
            if (v >= 0 && !vu[v] && p[v] == couleur) {
                vu[v] = true;
                pile.push_back(v);
            }
    }
    return n;
}

void Retirer(Couleurs& p, int depart)
{
    std::array<bool, kCellules> vu{};
    std::vector<int> cellules;
    Groupe(p, depart, vu, &cellules);
    for (int i : cellules)
        p[i] = 0;
    Couleurs tasse{};
    int colonneLibre = 0;
    for (int c = 0; c < kC; ++c) {
        int r2 = kR - 1;
        for (int r = kR - 1; r >= 0; --r)
            if (p[r * kC + c])
                tasse[r2-- * kC + colonneLibre] = p[r * kC + c];
        if (r2 < kR - 1)
            ++colonneLibre;
    }
    p = tasse;
}

} // namespace

Partie Chercher(const Couleurs& depart, std::uint64_t, const Controle& controle)
{
    Partie partie;
    Couleurs p = depart;
    for (;;) {
        if (controle.continuer && !controle.continuer())
            break;
        std::array<bool, kCellules> vu{};
        int meilleure = -1, taille = 1;
        for (int i = 0; i < kCellules; ++i)
            if (p[i] && !vu[i]) {
                const int n = Groupe(p, i, vu, nullptr);
                if (n > taille) {
                    taille = n;
                    meilleure = i;
                }
            }
        if (meilleure < 0)
            break;
        partie.coups.push_back(meilleure);
        partie.score += taille * (taille - 1);
        Retirer(p, meilleure);
    }
    const auto restantes = std::count_if(p.begin(), p.end(), [](std::uint8_t c) { return c != 0; });
    if (restantes <= 10)
        partie.score += 100 - 10 * static_cast<int>(restantes);
    if (controle.amelioration)
        controle.amelioration(partie);
    return partie;
}

} // namespace vz::recherche
