// Every rule of play, from the deal to the end of a game and the undo.
#pragma once

#include "environnement.h"
#include "grille.h"

#include <cstdint>
#include <string>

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

    // Events of the board. Clicks on empty cells are ignored. A double-click arrives as
    // Bille_Click for its first press, then Bille_DblClick, which runs the click rule once
    // more: the pair runs it twice.
    void Bille_Click(std::int16_t index);
    void Bille_DblClick(std::int16_t index);
    void Frame1_Click();

    std::int16_t Selection();
    void AfficheCroix();
    void Suppression();
    bool PartieFinie() const;
    // Does nothing while mnuUndoEnabled is false, as the disabled menu item would.
    void mnuUndo_Click();

    // Every occupied cell takes the reference picture of its colour.
    void ChangeFigure();

    // The average shown by the score panel: floor(Cumul / Nparties), "0" for no game.
    static std::string Moyenne(std::int32_t Cumul, std::int32_t Nparties);

private:
    void FinDePartie();

    Grille& g_;
    ModIni& ini_;
    Environnement& env_;
    std::int16_t pressee_ = -1; // the cell whose press runs the removal
    // A counted game's save failed: the store holds games the file lacks, which reading
    // the file's statistics back would drop. Cleared by the next save that works.
    bool statistiquesNonEnregistrees_ = false;
};

} // namespace vz
