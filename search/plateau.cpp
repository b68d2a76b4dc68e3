// The search's board: groups by union-find over bytes per column, and the removal with its falls.
#include "plateau.h"

#include <utility>

namespace vz::recherche {

Plateau::Plateau(const Couleurs& depart)
{
    for (int c = 0; c < kColonnes; ++c) {
        int h = 0;
        for (int r = kRangees - 1; r >= 0; --r) {
            const std::uint8_t couleur = depart[kColonnes * r + c];
            if (couleur >= 1 && couleur <= 5) {
                cases[colonnes][h++] = couleur;
                ++compte[couleur];
            }
        }
        if (h > 0) {
            hauteur[colonnes++] = static_cast<std::uint8_t>(h);
            restantes = static_cast<std::uint8_t>(restantes + h);
        }
    }
}

namespace {

// A cell packed as 16 x column + height, for the flood fills' stacks.
constexpr int Case(int c, int h) { return c * 16 + h; }

// Marks in `vu` every cell of the group holding (c, h) and returns its size; `gauche`
// becomes the group's leftmost column.
template <typename Vu>
int Remplir(const Plateau& p, int c0, int h0, Vu& vu, int& gauche)
{
    gauche = c0;
    const std::uint8_t couleur = p.cases[c0][h0];
    std::uint8_t pile[kCellules];
    int n = 0, taille = 0;
    pile[n++] = static_cast<std::uint8_t>(Case(c0, h0));
    vu[c0][h0] = 1;
    while (n > 0) {
        const int x = pile[--n];
        const int c = x >> 4, h = x & 15;
        ++taille;
        gauche = c < gauche ? c : gauche;
        auto essayer = [&](int cv, int hv) {
            if (!vu[cv][hv] && p.cases[cv][hv] == couleur) {
                vu[cv][hv] = 1;
                pile[n++] = static_cast<std::uint8_t>(Case(cv, hv));
            }
        };
        // cases[][] is 0 above each column's top, so only the board's edges need tests.
        if (c > 0)
            essayer(c - 1, h);
        if (c + 1 < p.colonnes)
            essayer(c + 1, h);
        if (h > 0)
            essayer(c, h - 1);
        if (h + 1 < kRangees)
            essayer(c, h + 1);
    }
    return taille;
}

using Marques = std::array<std::array<std::uint8_t, kRangees>, kColonnes>;

} // namespace

int Plateau::Groupes(Coups& coups) const
{
    // Union-find over the cells in scan order (columns from the left, each from the bottom),
    // each cell joined to its like neighbours below and to the left: one pass, no stack.
    // A cell is 12 x column + height.
    std::uint8_t parent[kCellules];
    std::uint8_t taille[kCellules];
    auto racine = [&](int x) {
        while (parent[x] != x) {
            parent[x] = parent[parent[x]];
            x = parent[x];
        }
        return x;
    };
    auto unir = [&](int a, int b) {
        a = racine(a);
        b = racine(b);
        if (a == b)
            return;
        if (taille[a] < taille[b])
            std::swap(a, b);
        parent[b] = static_cast<std::uint8_t>(a);
        taille[a] = static_cast<std::uint8_t>(taille[a] + taille[b]);
    };
    for (int c = 0; c < colonnes; ++c)
        for (int h = 0; h < hauteur[c]; ++h) {
            const int x = kRangees * c + h;
            parent[x] = static_cast<std::uint8_t>(x);
            taille[x] = 1;
            if (h > 0 && cases[c][h - 1] == cases[c][h])
                unir(x, x - 1);
            if (c > 0 && cases[c - 1][h] == cases[c][h])
                unir(x, x - kRangees);
        }
    // Each group of two or more once, named by its first cell in scan order.
    bool nomme[kCellules] = {};
    int n = 0;
    for (int c = 0; c < colonnes; ++c)
        for (int h = 0; h < hauteur[c]; ++h) {
            const int r = racine(kRangees * c + h);
            if (taille[r] < 2 || nomme[r])
                continue;
            nomme[r] = true;
            coups[n++] = Coup{static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(h), taille[r], cases[c][h]};
        }
    return n;
}

int Plateau::Jouer(int colonne, int h0)
{
    Marques vu{};
    const std::uint8_t couleur = cases[colonne][h0];
    int gauche;
    const int taille = Remplir(*this, colonne, h0, vu, gauche);
    compte[couleur] = static_cast<std::uint8_t>(compte[couleur] - taille);
    restantes = static_cast<std::uint8_t>(restantes - taille);
    // Columns left of the group stay as they are; from its leftmost one on, each column
    // keeps its unmarked figures and moves left over any column that emptied.
    int cible = gauche;
    const int n = colonnes;
    for (int c = gauche; c < n; ++c) {
        int haut = 0;
        for (int h = 0; h < hauteur[c]; ++h)
            if (!vu[c][h])
                cases[cible][haut++] = cases[c][h];
        for (int h = haut; h < (cible == c ? hauteur[c] : kRangees); ++h)
            cases[cible][h] = 0;
        if (haut > 0)
            hauteur[cible++] = static_cast<std::uint8_t>(haut);
    }
    for (int c = cible; c < n; ++c) {
        hauteur[c] = 0;
        cases[c].fill(0);
    }
    colonnes = static_cast<std::uint8_t>(cible);
    return taille;
}

bool Plateau::Fini() const
{
    for (int c = 0; c < colonnes; ++c)
        for (int h = 0; h < hauteur[c]; ++h) {
            const std::uint8_t couleur = cases[c][h];
            if ((c + 1 < colonnes && cases[c + 1][h] == couleur) || (h + 1 < kRangees && cases[c][h + 1] == couleur))
                return false;
        }
    return true;
}

int Plateau::CouleurCommune() const
{
    int meilleure = 0;
    for (int k = 1; k <= 5; ++k)
        if (compte[k] > compte[meilleure])
            meilleure = k;
    return meilleure;
}

} // namespace vz::recherche
