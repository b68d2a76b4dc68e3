// Every rule of play, from the deal to the end of a game and the undo.
#pragma once

#include "environnement.h"
#include "grille.h"

#include <cstdint>

namespace vz {

struct ModIni;

class Regles {
public:
    Regles(Grille& grille, ModIni& store, Environnement& env);

    // Neighbour of Origine in Direction (1 left, 2 right, 3 up, 4 down), or -1.
    static std::int16_t BilleProche(float Direction, std::int16_t Origine);
    std::int16_t BillesRestantes() const;
    void AffecteCouleur(std::int16_t NBille, float NCouleur);

    void NouvellePartie();

    // Events of the board. Clicks on empty cells are ignored.
    void Bille_Click(std::int16_t index);
    void Bille_DblClick(std::int16_t index);
    void Frame1_Click();

    std::int16_t Selection();
    void AfficheCroix();
    void Suppression();
    bool PartieFinie() const;
    void mnuUndo_Click();

    // Every occupied cell takes the reference picture of its colour.
    void ChangeFigure();

private:
    Grille& g_;
    ModIni& ini_;
    Environnement& env_;
};

} // namespace vz
