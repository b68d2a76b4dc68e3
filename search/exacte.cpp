// The exhaustive search of small positions, each position a set of the start's figures.
#include "exacte.h"

#include <algorithm>
#include <bit>

namespace vz::recherche {

// Figure ids follow scan order, columns from the left and each from the bottom, so a position's
// bit i always stands for figures_[i], whatever has been removed.
Exacte::Exacte(const Plateau& depart)
{
    // Ids in scan order: columns from the left, each from the bottom.
    for (int c = 0; c < depart.colonnes; ++c)
        for (int h = 0; h < kRangees; ++h)
            if (const int couleur = depart.Couleur(c, h))
                figures_.push_back({static_cast<std::uint8_t>(couleur), static_cast<std::uint8_t>(c)});
    // Only the first kFiguresMax figures keep an id, so masks and the table stay within 2^20.
    figures_.resize(std::min<std::size_t>(figures_.size(), kFiguresMax));
    // One entry per subset of the figures, each -1 until Calculer stores its value.
    valeurs_.assign(std::size_t{1} << figures_.size(), -1);
}

// Ids come in scan order, so a change of starting column opens the next board column and heights
// restart at 0: emptied columns close to the left and figures fall. Example: a mask keeping id 0
// (column 0) and ids 3 and 4 (column 2) gives column 0 = {0} and column 1 = {3, 4}.
Exacte::Grille Exacte::Construire(std::uint32_t masque) const
{
    Grille g;
    std::fill(&g.id[0][0], &g.id[0][0] + kColonnes * kRangees, std::int8_t{-1});
    g.colonnes = 0;
    int colonneDepart = -1, hauteur = 0;
    for (std::size_t i = 0; i < figures_.size(); ++i) {
        if (!(masque >> i & 1))
            continue;
        if (figures_[i].colonne != colonneDepart) {
            colonneDepart = figures_[i].colonne;
            ++g.colonnes;
            hauteur = 0;
        }
        g.id[g.colonnes - 1][hauteur++] = static_cast<std::int8_t>(i);
    }
    return g;
}

std::uint32_t Exacte::Remplir(const Grille& g, int colonne, int hauteur) const
{
    const int couleur = figures_[static_cast<std::size_t>(g.id[colonne][hauteur])].couleur;
    std::uint32_t bits = 0;
    // Each figure is pushed at most once, because its bit is set before the push, so kFiguresMax
    // entries are enough.
    int pile[kFiguresMax][2];
    int n = 0;
    pile[n][0] = colonne;
    pile[n++][1] = hauteur;
    bits |= std::uint32_t{1} << g.id[colonne][hauteur];
    while (n > 0) {
        --n;
        const int c = pile[n][0], h = pile[n][1];
        const int voisins[4][2] = {{c - 1, h}, {c + 1, h}, {c, h - 1}, {c, h + 1}};
        for (const auto& v : voisins) {
            if (v[0] < 0 || v[0] >= g.colonnes || v[1] < 0 || v[1] >= kRangees)
                continue;
            const int id = g.id[v[0]][v[1]];
            if (id < 0 || (bits >> id & 1) || figures_[static_cast<std::size_t>(id)].couleur != couleur)
                continue;
            bits |= std::uint32_t{1} << id;
            pile[n][0] = v[0];
            pile[n++][1] = v[1];
        }
    }
    return bits;
}

int Exacte::Groupes(std::uint32_t masque, Groupe* groupes) const
{
    const Grille g = Construire(masque);
    std::uint32_t vus = 0;
    int n = 0;
    for (int c = 0; c < g.colonnes; ++c)
        for (int h = 0; h < kRangees && g.id[c][h] >= 0; ++h) {
            // A figure already in a filled group is skipped, so each group is found once, at its
            // first cell in scan order.
            if (vus >> g.id[c][h] & 1)
                continue;
            const std::uint32_t bits = Remplir(g, c, h);
            vus |= bits;
            const int taille = std::popcount(bits);
            if (taille >= 2)
                groupes[n++] = {bits, Plateau::Indice(c, h), taille};
        }
    return n;
}

std::uint32_t Exacte::Jouer(std::uint32_t masque, int cellule) const
{
    // The row counts from the top, as in Plateau::Indice, hence the flip to a height from the
    // bottom.
    const int c = cellule % kColonnes, h = kRangees - 1 - cellule / kColonnes;
    const Grille g = Construire(masque);
    if (cellule < 0 || cellule >= kCellules || c >= g.colonnes || g.id[c][h] < 0)
        return masque;
    const std::uint32_t bits = Remplir(g, c, h);
    return std::popcount(bits) >= 2 ? masque & ~bits : masque;
}

int Exacte::Calculer(std::uint32_t masque)
{
    if (valeurs_[masque] >= 0)
        return valeurs_[masque];
    if (arret_)
        return 0;
    // The caller is asked only every 256th new position, which keeps std::function calls rare.
    if (++positions_ % 256 == 0 && *continuer_ && !(*continuer_)()) {
        arret_ = true;
        return 0;
    }
    Groupe groupes[kFiguresMax / 2];
    const int n = Groupes(masque, groupes);
    // With no group left the position is worth its bonus; otherwise the bonus comes from the
    // positions that end the game below.
    int meilleur = Bonus(std::popcount(masque));
    if (n > 0) {
        meilleur = 0;
        for (int i = 0; i < n; ++i)
            meilleur = std::max(meilleur, Points(groupes[i].taille) + Calculer(masque & ~groupes[i].bits));
    }
    // A value found after a stop may rest on the 0 that stopped calls return, so it is not stored.
    if (arret_)
        return 0;
    valeurs_[masque] = static_cast<std::int16_t>(meilleur);
    return meilleur;
}

bool Exacte::Resoudre(std::uint32_t masque, const std::function<bool()>& continuer)
{
    // The callback is borrowed only for this call, which is why the pointer is cleared afterwards.
    continuer_ = &continuer;
    Calculer(masque);
    continuer_ = nullptr;
    return !arret_;
}

std::vector<int> Exacte::Suite(std::uint32_t masque) const
{
    std::vector<int> suite;
    Groupe groupes[kFiguresMax / 2];
    for (int n; (n = Groupes(masque, groupes)) > 0;) {
        // The first group, in scan order, that keeps the value.
        const int valeur = valeurs_[masque];
        for (int i = 0; i < n; ++i) {
            const std::uint32_t suivant = masque & ~groupes[i].bits;
            // This needs both positions already solved by Resoudre; the value always has at least
            // one group that matches it, so the loop moves on.
            if (Points(groupes[i].taille) + valeurs_[suivant] == valeur) {
                suite.push_back(groupes[i].cellule);
                masque = suivant;
                break;
            }
        }
    }
    return suite;
}

} // namespace vz::recherche
