// The best game of a deal replayed through the rules, step by step, on a board of its own.
#pragma once

#include "rules/donne.h"
#include "rules/environnement.h"
#include "rules/grille.h"
#include "rules/regles.h"
#include "search/recherche.h"
#include "settings/modini.h"

#include <array>
#include <cstdint>
#include <string>

namespace vz {

// The rules' outside world for a replay: nothing is saved, nothing is asked, and the
// bonus box is kept as text for the step's announcement.
class EnvironnementMuet : public Environnement {
public:
    void MessageBonus(const std::string& texte) override { bonus = texte; }
    void TraiterEvenements() override {}
    void RedessinerPlateau() override {}
    bool SauveIni() override { return true; }
    void AmorcerHasard() override {}
    double Hasard() override { return 0; }

    std::string bonus;
};

// Step k (0..Etapes()) is the board after the first k removals, with the group of
// removal k + 1 marked as a first click marks it (frames, crosses, points under
// Selection) and the running total as the game shows it. Every step is replayed from
// the first board through the game's own rules, so what is shown is what the rules make
// of the game, whatever the search claimed.
class Rejeu {
public:
    // `references`: the pictures of colours 1..5, shared with the main board. A game
    // whose move names no group of two or more is cut before that move.
    Rejeu(const Couleurs& depart, const recherche::Partie& partie, const std::array<Image, 6>& references);

    // Another game of the same deal, shown from its first step on the same board.
    void Remplacer(const recherche::Partie& partie);

    int Etapes() const { return static_cast<int>(coups_.size()); }
    int Etape() const { return etape_; }
    // Goes to step k, held within 0..Etapes().
    void Aller(int k);
    void Suivant() { Aller(etape_ + 1); }
    void Precedent() { Aller(etape_ - 1); }

    // Marks the group of `cellule` on the board shown in place of the step's move, as a
    // first click marks it on the main board (a figure alone marks nothing); -1 takes
    // every mark away, as a click on the background does. A marked group stays marked.
    void Marquer(int cellule);

    // The figures take these pictures from now on (the player changed the figure set).
    void ChangerReferences(const std::array<Image, 6>& references);

    const Grille& grille() const { return g_; }
    Grille& grille() { return g_; }
    // The total shown at this step: the points of the removals made, bonus included at
    // the end.
    int Total() const;
    // The score of the whole game as the rules count it.
    int Score() const { return score_; }

    // What the step says: "Coup 3 sur 18 : groupe de 7 rouges, 42 points, total après ce
    // coup : 96", said as the total this removal reaches, since Total() shows the one
    // before it; at the end, the figures left, the bonus and the final total.
    std::string Annonce() const;

private:
    void Depart();

    Couleurs depart_;
    std::vector<int> coups_;
    Grille g_;
    ModIni store_; // private: the game's statistics are never touched
    EnvironnementMuet env_;
    Regles regles_;
    int etape_ = 0;
    int score_ = 0;
    bool autreMarque_ = false; // the step's move is not the group marked
};

} // namespace vz
