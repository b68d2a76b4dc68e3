// The review's sentences: a move as the player reads and hears it, the end of the game,
// a row of the move list. Numbers are grouped in French ("1 180").
#pragma once

#include "ligne_coup.h"

#include "search/revue.h"

#include <QString>

namespace vz {

// A group of figures: its colour (1..5) and size.
struct Groupe {
    int couleur = 0;
    int taille = 0;
};

// 1180 as "1 180", a no-break space between the groups so a number never breaks.
QString Nombre(int n);
// "5 rouges", "3 violettes", "4 orange": figures are feminine, "orange" invariable.
QString Figures(Groupe g);

// "Coup 12 sur 38 : vous avez pris 3 bleues, 6 points." followed by what the move kept
// or cost, when the review has valued it (`valeurs`); `mieux` is the better group when
// the move lost points.
QString PhraseCoup(int numero, int nombre, Groupe pris, const recherche::CoupRevu* valeurs, Groupe mieux,
                   bool recherche = false);

// A time searched, to the second: "12 s", "3 min 05 s".
QString Duree(double secondes);

// How sure a value is: "exacte" where the position was solved to its end, else "trouvée
// en 12 s de recherche" with the time it has been searched in all.
QString Certitude(bool exacte, double secondes);

// A row of the move list as a screen reader says it: "Coup 9 (5,3), rouge, 12 points,
// perte 104 : erreur, valeur trouvée en 12 s de recherche." and as it is shown, shorter:
// "9 · erreur · (5,3) rouge +12 −104 · 12 s".
QString PhraseLigneCoup(const LigneCoup& ligne);
QString TexteLigneCoup(const LigneCoup& ligne);

// What the end of the game says: the score, and when the game stopped before its end,
// the best score still reachable there (`reste`, when known). The end of a `variante`
// the player tried says so, its own line not being the game.
QString PhraseFin(int nombre, int score, bool finie, std::optional<int> reste, bool variante = false);

// What the end of the review says, once: that it ended (or was stopped) and, with its
// final values, the costliest move (`numero`, counted from 1) and its loss; 0 for none.
QString PhraseRevueFinie(bool arretee, int numero, int perte);

} // namespace vz
