// Group-to-group moves and the spoken summary of the board.
#include "parcours.h"

#include "curseur.h"
#include "francais.h"

#include <array>
#include <vector>

namespace vz {

namespace {

// Each group of two or more, by the first cell of it in reading order, with its size.
struct Groupe {
    // Index into Bille of the group's first cell in reading order, so row 0 comes first.
    int premiere;
    int taille;
};

std::vector<Groupe> Groupes(const Grille& g)
{
    std::vector<Groupe> groupes;
    // Shared by every start, so the cells of a group found once are skipped afterwards and each
    // group is listed only once.
    std::array<bool, kCellules> vu{};
    // Cells are visited in reading order, so the cell a group is found from is its first.
    for (int depart = 0; depart < kCellules; ++depart) {
        if (vu[static_cast<std::size_t>(depart)] || !g.Bille[static_cast<std::size_t>(depart)].Visible)
            continue;
        // The count MarquerGroupe returns is taken as the group's size, and it is relied on to set
        // vu for the cells it reached.
        const int taille = MarquerGroupe(g, depart, vu);
        // A lone figure is left out, so a board of only single figures yields an empty list.
        if (taille > 1)
            groupes.push_back({depart, taille});
    }
    return groupes;
}

// Tags "1" to "5" give colours 1 to 5; "0", longer tags or any other text give 0.
int Couleur(const Grille& g, int i)
{
    const std::string& tag = g.Bille[static_cast<std::size_t>(i)].Tag;
    return tag.size() == 1 && tag[0] >= '1' && tag[0] <= '5' ? tag[0] - '0' : 0;
}

} // namespace

// With groups starting at 3, 20 and 50, depart 20 gives 50, because the comparison is strict;
// depart 50 finds nothing larger and wraps to 3.
int GroupeSuivant(const Grille& g, int depart)
{
    const std::vector<Groupe> groupes = Groupes(g);
    if (groupes.empty())
        return depart;
    for (const Groupe& groupe : groupes) {
        if (groupe.premiere > depart)
            return groupe.premiere;
    }
    return groupes.front().premiere;
}

// With groups starting at 3, 20 and 50, depart 25 gives 20 and depart 3 wraps to 50.
int GroupePrecedent(const Grille& g, int depart)
{
    const std::vector<Groupe> groupes = Groupes(g);
    if (groupes.empty())
        return depart;
    for (auto groupe = groupes.rbegin(); groupe != groupes.rend(); ++groupe) {
        if (groupe->premiere < depart)
            return groupe->premiere;
    }
    return groupes.back().premiere;
}

std::string ResumePlateau(const Grille& g)
{
    // Slot 0 counts visible cells whose Tag is no colour: they count in reste but are never named.
    std::array<int, 6> parCouleur{};
    int reste = 0;
    for (int i = 0; i < kCellules; ++i) {
        if (g.Bille[static_cast<std::size_t>(i)].Visible) {
            ++parCouleur[static_cast<std::size_t>(Couleur(g, i))];
            ++reste;
        }
    }
    std::string texte;
    if (reste == 0) {
        texte = "Plus aucune figure.";
    } else {
        texte = "Il reste " + std::to_string(reste) + (reste == 1 ? " figure :" : " figures :");
        // A blank before the first colour and a comma before each later one.
        const char* separateur = " ";
        for (int couleur = 1; couleur <= 5; ++couleur) {
            const int n = parCouleur[static_cast<std::size_t>(couleur)];
            if (n > 0) {
                texte += separateur + CompteFigures(n, couleur);
                separateur = ", ";
            }
        }
        texte += '.';
    }

    const std::vector<Groupe> groupes = Groupes(g);
    if (groupes.empty()) {
        texte += " Aucun groupe.";
    } else {
        // The strict comparison keeps the earliest group in reading order among groups of equal
        // size.
        const Groupe* plusGrand = &groupes.front();
        for (const Groupe& groupe : groupes) {
            if (groupe.taille > plusGrand->taille)
                plusGrand = &groupe;
        }
        const std::string taille = CompteFigures(plusGrand->taille, Couleur(g, plusGrand->premiere));
        if (groupes.size() == 1)
            texte += " 1 groupe : " + taille + '.';
        else
            texte += ' ' + std::to_string(groupes.size()) + " groupes, le plus grand : " + taille + '.';
    }
    // A total that is still empty, as after the deal, is told as 0.
    texte += " Total " + (g.lblTotal.empty() ? std::string("0") : g.lblTotal) + '.';
    return texte;
}

} // namespace vz
