// What could not be written into the history when the program ended (the file locked by
// another program, the disk full): kept in a small file beside it, which the next start
// writes in and removes. Plain text, one record a line, read back defensively: a line cut
// or edited by hand is skipped, never written.
#pragma once

#include "historique.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vz::historique {

struct EnAttente {
    std::vector<Partie> parties;
    std::vector<MeilleureTrouvee> meilleures;
    std::vector<PositionConnue> positions; // what analysis found, not yet kept
    bool Vide() const { return parties.empty() && meilleures.empty() && positions.empty(); }
};

// The file's text. A record whose texts could not be read back as written is left out.
std::string EcrireEnAttente(const EnAttente& attente);
// The records of `texte` that read whole; a game still open in it was cut short by the
// end of its program, and comes back as interrupted.
EnAttente LireEnAttente(std::string_view texte);

// Writes `attente` beside the history at `chemin`, under a name no other running copy can
// pick, whole or not at all (a temporary name, synced, then renamed). Its path, "" when it
// could not be written.
std::string DeposerEnAttente(const std::string& chemin, const EnAttente& attente);
// The files left beside the history at `chemin` by programs that ended.
std::vector<std::string> FichiersEnAttente(const std::string& chemin);
// A file's text if it is a plain file of reasonable size (links are not followed).
std::optional<std::string> LireFichierEnAttente(const std::string& fichier);

// How much waits to be written: games, their moves, best games found.
struct Attente {
    int parties = 0;
    int coups = 0;
    int meilleures = 0;
    bool Vide() const { return parties == 0 && meilleures == 0; }
};
// Tells the player what waits, in French; "" when nothing does.
std::string TexteAttente(const Attente& attente);
// The number of moves in "r,c r,c …".
int NombreCoups(const std::string& coups);

} // namespace vz::historique
