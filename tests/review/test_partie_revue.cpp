// A recorded game made ready for the review: one whose moves do not replay (a row edited
// by hand, or damaged) is refused with the first move that is not a group named.
#include "history/historique.h"
#include "review/partie_revue.h"
#include "rules/coups_texte.h"
#include "search/plateau.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vz::test {
namespace {

constexpr std::uint32_t kDonne = 4242;

int Colonne(int cellule) { return cellule % kColonnes; }
int Hauteur(int cellule) { return kRangees - 1 - cellule / kColonnes; }

// `n` moves of the deal, each the first group the board lists, and the board they leave.
std::vector<int> PremiersCoups(int n, recherche::Plateau& plateau)
{
    std::vector<int> coups;
    for (int k = 0; k < n; ++k) {
        recherche::Coups groupes;
        if (plateau.Groupes(groupes) == 0)
            break;
        coups.push_back(recherche::Plateau::Indice(groupes[0].colonne, groupes[0].hauteur));
        plateau.Jouer(groupes[0].colonne, groupes[0].hauteur);
    }
    return coups;
}

// The first cell, in reading order, that is not a group on the board: empty or alone.
int PasUnGroupe(const recherche::Plateau& plateau)
{
    for (int i = 0; i < kCellules; ++i) {
        recherche::Plateau essai = plateau;
        if (Colonne(i) >= plateau.colonnes || plateau.Couleur(Colonne(i), Hauteur(i)) == 0 ||
            essai.Jouer(Colonne(i), Hauteur(i)) < 2)
            return i;
    }
    return -1;
}

std::string Nom(int cellule)
{
    return "(" + std::to_string(cellule / kColonnes + 1) + "," + std::to_string(cellule % kColonnes + 1) + ")";
}

TEST(PartieDeLHistorique, RefuseLePremierCoupQuiNEstPasUnGroupe)
{
    recherche::Plateau plateau(DonneNumero(kDonne));
    const std::vector<int> bons = PremiersCoups(3, plateau);
    ASSERT_EQ(bons.size(), 3u);
    const int mauvais = PasUnGroupe(plateau);
    ASSERT_GE(mauvais, 0);
    std::vector<int> avecMauvais = bons;
    avecMauvais.push_back(mauvais);
    avecMauvais.push_back(bons[0]);
    const recherche::Plateau depart(DonneNumero(kDonne));
    const int premierMauvais = PasUnGroupe(depart);
    ASSERT_GE(premierMauvais, 0);

    struct Cas {
        std::string coups;
        std::string pourquoi; // "" when the game can be reviewed
    };
    const std::string fin = " : la partie ne peut pas être revue.";
    const Cas cas[] = {
        {EcrireCoups(bons), ""},
        {"", ""},
        {EcrireCoups(avecMauvais), "Le coup 4 " + Nom(mauvais) + " n'est pas un groupe" + fin},
        {EcrireCoups({premierMauvais}), "Le coup 1 " + Nom(premierMauvais) + " n'est pas un groupe" + fin},
        {"?", "Les coups enregistrés de cette partie sont illisibles" + fin},
        {"12,1 13,4", "Les coups enregistrés de cette partie sont illisibles" + fin},
    };
    for (const Cas& c : cas) {
        historique::Partie partie;
        partie.donne = kDonne;
        partie.coups = c.coups;
        partie.score = 321;
        std::string pourquoi;
        const std::optional<PartieRevue> revue = PartieDeLHistorique(partie, &pourquoi);
        EXPECT_EQ(pourquoi, c.pourquoi) << c.coups;
        EXPECT_EQ(revue.has_value(), c.pourquoi.empty()) << c.coups;
        if (revue) {
            EXPECT_EQ(EcrireCoups(revue->coups), c.coups);
            EXPECT_EQ(revue->scoreAffiche, 321);
        }
    }
}

} // namespace
} // namespace vz::test
