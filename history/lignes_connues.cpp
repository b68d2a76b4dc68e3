// Positions and lines between the search's cells and the history's text.
#include "lignes_connues.h"

#include "rules/coups_texte.h"

namespace vz::historique {

std::string TextePosition(const Couleurs& position)
{
    std::string texte(position.size(), '0');
    for (std::size_t i = 0; i < position.size(); ++i)
        texte[i] = static_cast<char>('0' + std::min<int>(position[i], 9));
    return texte;
}

PositionConnue PositionGardee(const Couleurs& position, std::uint32_t donne, const recherche::LigneConnue& ligne)
{
    PositionConnue p;
    p.position = TextePosition(position);
    p.donne = donne;
    p.points = ligne.points;
    p.coups = EcrireCoups(ligne.coups);
    p.exacte = ligne.exacte;
    p.secondes = ligne.secondes;
    return p;
}

std::optional<recherche::LigneConnue> LigneGardee(const PositionConnue& gardee)
{
    std::optional<std::vector<int>> coups = LireCoups(gardee.coups);
    if (!coups)
        return std::nullopt;
    return recherche::LigneConnue{std::move(*coups), gardee.points, gardee.exacte, gardee.secondes};
}

std::vector<PositionConnue> PositionsDeLaRevue(const Couleurs& depart, const std::vector<int>& coups,
                                               std::uint32_t donne, const recherche::Revue& revue)
{
    const std::vector<Couleurs> positions = recherche::PositionsDe(depart, coups);
    std::vector<PositionConnue> gardees;
    for (std::size_t k = 0; k < positions.size() && k < revue.lignes.size(); ++k) {
        // The end of a game holds no line worth keeping.
        if (!revue.lignes[k].coups.empty())
            gardees.push_back(PositionGardee(positions[k], donne, revue.lignes[k]));
    }
    return gardees;
}

} // namespace vz::historique
