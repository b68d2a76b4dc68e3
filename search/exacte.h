// The exact value of a small position (20 figures or fewer) and of every position that
// follows it: an exhaustive search with each position remembered.
#pragma once

#include "plateau.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace vz::recherche {

// Figures never change colour, and falls and closing columns keep their order, so a
// position reached from the start is only the set of its figures still on the board: a
// bit each, 2^20 positions at most. Each one's value fits a table of that many entries
// (2 MiB), which bounds the memory; the time is bounded by the positions, each visited once.
class Exacte {
public:
    static constexpr int kFiguresMax = 20;

    // `depart` holds kFiguresMax figures or fewer.
    explicit Exacte(const Plateau& depart);

    // The whole position: every figure on the board.
    std::uint32_t Depart() const { return (std::uint32_t{1} << figures_.size()) - 1; }
    // The position after pressing `cellule` (11 x row + column, in the board as `masque`
    // leaves it); the same position when the cell is empty or alone.
    std::uint32_t Jouer(std::uint32_t masque, int cellule) const;

    // Solves every position that follows `masque`. `continuer` is asked every few hundred
    // positions; false stops the solving, which then returns false.
    bool Resoudre(std::uint32_t masque, const std::function<bool()>& continuer);

    // Once solved: the best points from `masque` to the end, the end's bonus included as
    // after a removal, and the moves that make them (cells as in Jouer). A position with no
    // move is worth its bonus.
    int Valeur(std::uint32_t masque) const { return valeurs_[masque]; }
    std::vector<int> Suite(std::uint32_t masque) const;
    // Positions solved so far.
    std::uint64_t Positions() const { return positions_; }

private:
    struct Figure {
        std::uint8_t couleur;
        std::uint8_t colonne; // at the start
    };
    // The board of a position: figure ids by column (closed to the left) and height, -1
    // for empty.
    struct Grille {
        std::int8_t id[kColonnes][kRangees];
        int colonnes;
    };
    struct Groupe {
        std::uint32_t bits;
        int cellule; // its first cell in scan order
        int taille;
    };

    Grille Construire(std::uint32_t masque) const;
    // The groups of two or more, in scan order (columns from the left, each from the bottom).
    int Groupes(std::uint32_t masque, Groupe* groupes) const;
    std::uint32_t Remplir(const Grille& g, int colonne, int hauteur) const;
    int Calculer(std::uint32_t masque);

    std::vector<Figure> figures_;
    std::vector<std::int16_t> valeurs_; // -1: not solved
    std::uint64_t positions_ = 0;
    const std::function<bool()>* continuer_ = nullptr;
    bool arret_ = false;
};

} // namespace vz::recherche
