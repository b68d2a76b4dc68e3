// A recorded game turned into a game to review.
#include "partie_revue.h"

#include "history/historique.h"
#include "rules/coups_texte.h"

namespace vz {

std::optional<PartieRevue> PartieDeLHistorique(const historique::Partie& partie)
{
    std::optional<std::vector<int>> coups = LireCoups(partie.coups);
    if (!coups)
        return std::nullopt;
    PartieRevue revue;
    revue.donne = partie.donne;
    revue.depart = DonneNumero(partie.donne);
    revue.coups = std::move(*coups);
    revue.scoreAffiche = partie.score;
    revue.annulations = partie.annulations;
    return revue;
}

} // namespace vz
