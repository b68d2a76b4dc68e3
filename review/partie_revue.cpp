// A recorded game turned into a game to review.
#include "partie_revue.h"

#include "history/historique.h"
#include "rules/coups_texte.h"
#include "search/plateau.h"

namespace vz {

std::optional<PartieRevue> PartieDeLHistorique(const historique::Partie& partie, std::string* pourquoi)
{
    const auto refus = [&](const std::string& debut) -> std::optional<PartieRevue> {
        if (pourquoi)
            *pourquoi = debut + " : la partie ne peut pas être revue.";
        return std::nullopt;
    };
    std::optional<std::vector<int>> coups = LireCoups(partie.coups);
    if (!coups)
        return refus("Les coups enregistrés de cette partie sont illisibles");
    PartieRevue revue;
    revue.donne = partie.donne;
    revue.depart = DonneNumero(partie.donne);
    // A row edited by hand or damaged may name cells the game could never have pressed:
    // the review would stop short at the first, without a word.
    recherche::Plateau plateau(revue.depart);
    for (std::size_t k = 0; k < coups->size(); ++k) {
        const int cellule = (*coups)[k];
        const int colonne = cellule % kColonnes, hauteur = kRangees - 1 - cellule / kColonnes;
        recherche::Plateau apres = plateau;
        if (plateau.Fini() || colonne >= plateau.colonnes || plateau.Couleur(colonne, hauteur) == 0 ||
            apres.Jouer(colonne, hauteur) < 2) {
            return refus("Le coup " + std::to_string(k + 1) + " (" + std::to_string(cellule / kColonnes + 1) + ',' +
                         std::to_string(colonne + 1) + ") n'est pas un groupe");
        }
        plateau = apres;
    }
    revue.coups = std::move(*coups);
    revue.scoreAffiche = partie.score;
    revue.annulations = partie.annulations;
    return revue;
}

} // namespace vz
