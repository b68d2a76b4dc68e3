// The line the review shows: the game's own moves, or the first of them followed by moves
// the player tries from there (a variation), with the board before each move. Plain C++.
#pragma once

#include "rules/donne.h"

#include <array>
#include <optional>
#include <vector>

namespace vz {

class Exploration {
public:
    // `partie`: the game's moves, cells (11 x row + column) on the board before each one;
    // the game is cut before its first move that names no group of two or more.
    Exploration(const Couleurs& depart, const std::vector<int>& partie);

    enum class Effet {
        Refuse, // no group of two or more there: nothing changed
        Suivi,  // the line's own move at that position: the line stands as it was
        Change, // the line now goes another way from that position
    };

    // Takes the group of `cellule` on the board before move `coup` of the line (0 to
    // Coups(); Coups() is the end, where a move extends the line). Another group than the
    // line's there replaces the rest of the line with this one move, as an analysis board
    // does; inside the game's moves, that starts a variation at `coup`.
    Effet Jouer(int coup, int cellule);
    // The line from move `coup` on becomes `coups` (a search's line from that board), cut
    // before its first move that names no group.
    Effet Remplacer(int coup, const std::vector<int>& coups);
    // The game's own moves again.
    void RevenirALaPartie();

    bool EnVariante() const { return depuis_.has_value(); }
    // The game's moves a variation keeps: it starts at move Depuis() + 1. The game's
    // length when none is shown.
    int Depuis() const { return depuis_.value_or(static_cast<int>(partie_.size())); }

    const std::vector<int>& Partie() const { return partie_; }
    const std::vector<int>& Ligne() const { return ligne_; }
    int Coups() const { return static_cast<int>(ligne_.size()); }
    // The board before move k (0..Coups()), Coups() being the board the line ends on.
    const Couleurs& Position(int k) const { return positions_[Indice(k, Coups())]; }
    // Move k's group: its colour and size.
    int Couleur(int k) const;
    int Taille(int k) const { return tailles_[Indice(k, Coups() - 1)]; }
    // The points made before move k (0..Coups()), without the end's bonus.
    int Total(int k) const { return totaux_[Indice(k, Coups())]; }
    // No group is left at the line's end.
    bool Finie() const { return finie_; }
    // What the line makes, the end's bonus included when it is finished.
    int Score() const { return score_; }
    // The same score for the game's own moves, whatever line is shown.
    int ScorePartie() const { return scorePartie_; }

    // Whether two cells lie in one group of `p` (false for an empty cell).
    static bool MemeGroupe(const Couleurs& p, int a, int b);
    // The cells of cell i's group on `p`, whatever its size; none for an empty cell.
    static std::array<bool, kCellules> Groupe(const Couleurs& p, int i);

private:
    static std::size_t Indice(int k, int dernier);
    // Shows `ligne` from the first board, cut before its first move that is not a group;
    // a line that starts with the game's moves keeps the game's own cells for them.
    void Construire(std::vector<int> ligne);

    Couleurs depart_;
    std::vector<int> partie_;
    int scorePartie_ = 0;
    std::optional<int> depuis_;
    std::vector<int> ligne_;
    std::vector<Couleurs> positions_;
    std::vector<int> tailles_;
    std::vector<int> totaux_;
    bool finie_ = false;
    int score_ = 0;
};

} // namespace vz
