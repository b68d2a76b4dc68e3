// Positions and lines between the search's cells and the history's text.
#include "lignes_connues.h"

#include "rules/coups_texte.h"
#include "search/plateau.h"

#include <algorithm>

namespace vz::historique {

// Converts between the search's boards and lines and the text rows the history keeps:
// TextePosition and EcrireCoups make a PositionConnue, LigneGardee reads one back, and the two
// builders replay a game with recherche::PositionsDe to pair each position with its line. A cell
// above 9 is written '9', one digit per cell.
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

std::vector<PositionConnue> PositionsDeLaLigne(const Couleurs& depart, std::uint32_t donne,
                                               const recherche::Partie& partie, double secondes)
{
    const std::vector<Couleurs> positions = recherche::PositionsDe(depart, partie.coups);
    std::vector<PositionConnue> gardees;
    int faits = 0;
    // k + 1 < size leaves out the last position, the game's end. A line's points are the score
    // less what earlier moves made: a score of 500 and a first removal worth 20 give the second
    // position 480.
    for (std::size_t k = 0; k + 1 < positions.size(); ++k) {
        const std::vector<int> reste(partie.coups.begin() + static_cast<std::ptrdiff_t>(k), partie.coups.end());
        gardees.push_back(PositionGardee(positions[k], donne, {reste, partie.score - faits, false, k == 0 ? secondes : 0}));
        recherche::Plateau p(positions[k]);
        const int i = partie.coups[k];
        // The move's cell index is replayed on positions[k] to learn its points, the row counted
        // from the other end for Jouer.
        faits += recherche::Points(p.Jouer(i % kColonnes, kRangees - 1 - i / kColonnes));
    }
    return gardees;
}

std::vector<PositionConnue> PositionsDeLaRevue(const Couleurs& depart, const std::vector<int>& coups,
                                               std::uint32_t donne, const recherche::Revue& revue)
{
    const std::vector<Couleurs> positions = recherche::PositionsDe(depart, coups);
    std::vector<PositionConnue> gardees;
    // Positions and lines pair by index, up to the shorter list.
    for (std::size_t k = 0; k < positions.size() && k < revue.lignes.size(); ++k) {
        // The end of a game holds no line worth keeping.
        if (!revue.lignes[k].coups.empty())
            gardees.push_back(PositionGardee(positions[k], donne, revue.lignes[k]));
    }
    return gardees;
}

} // namespace vz::historique
