// What the rules need from outside the model; the window implements it, tests replace it.
#pragma once

#include <cstdint>
#include <string>

namespace vz {

class Environnement {
public:
    virtual ~Environnement() = default;

    // Modal box, information icon, title "Bonus"; returns once closed.
    virtual void MessageBonus(const std::string& texte) = 0;
    // Let queued user events run in the middle of a handler.
    virtual void TraiterEvenements() = 0;
    // Repaint the board frame now.
    virtual void RedessinerPlateau() = 0;
    // Rewrite the settings file from the store; false when the save failed.
    virtual bool SauveIni() = 0;
    // Read the statistics back from the settings file into the store: another copy of the
    // game may have counted games there since this one loaded or saved it.
    virtual void RelireStatistiques() {}
    // Seed the generator from the clock; the deal calls it once per game.
    virtual void AmorcerHasard() = 0;
    // Uniform draw, 0 <= u < 1.
    virtual double Hasard() = 0;

    // What the game's record hears of. A group was removed by a press on `cellule` (its
    // index before the removal) and the board settled; told before the end test.
    virtual void GroupeRetire(std::int16_t cellule) { (void)cellule; }
    // The game is over: the bonus added, the statistics counted (or not, after a hint),
    // before the end's pending events run.
    virtual void PartieTerminee() {}
};

} // namespace vz
