// The commands of the score panel and the new game, as plain changes of the model.
#pragma once

#include "rules/grille.h"

namespace vz {

class Regles;
struct ModIni;

inline constexpr int kHauteurPanneauFin = 5655;         // twips: end-of-game view
inline constexpr int kHauteurPanneauStatistiques = 4335; // twips: statistics view

// "&Statistiques": the statistics view over the disabled board; undo is lost.
void VueStatistiques(Grille& g, const ModIni& store);

// "OK" of the statistics view: the panel goes, the end-of-game layout comes back, the
// board takes clicks again. Undo stays unavailable.
void FermerStatistiques(Grille& g);

// The small close button. In the statistics view it does what "OK" does, so the board
// never stays disabled with nothing on screen to say why; in the end-of-game view it
// hides the panel and nothing else.
void FermerPanneau(Grille& g);

// New game from the menu, F2 or the panel: panel hidden, board shown and enabled, a new
// deal. From the statistics view it first does what "OK" does: a board left disabled
// took no click or key on a fresh deal, and the next game's end came up in the
// statistics layout.
void NouvellePartieCommande(Grille& g, Regles& regles);

} // namespace vz
