// What every method of the search shares: the budget and the stop, the generator, and the
// best game found so far, handed out as soon as it is found.
#pragma once

#include "jeux.h"
#include "recherche.h"

#include <utility>
#include <vector>

namespace vz::recherche {

class Contexte {
public:
    Contexte(const Controle& controle, std::uint64_t graine) : controle_(controle), alea_(graine) {}

    // Asked before each playout, which it then counts: false once the budget is spent or
    // the caller asked to stop, and from then on.
    bool Playout()
    {
        if (arret_ || playouts_ >= controle_.playoutsMax || (controle_.continuer && !controle_.continuer())) {
            arret_ = true;
            return false;
        }
        ++playouts_;
        return true;
    }
    bool Arret() const { return arret_; }

    // Keeps the game and tells the caller when it beats the best so far. Every game of one
    // removal or more scores at least 2, so the empty game at 0 is always beaten.
    void Proposer(const std::vector<int>& coups, int score)
    {
        if (score <= meilleure_.score)
            return;
        meilleure_.coups = coups;
        meilleure_.score = score;
        meilleure_.playouts = playouts_;
        if (controle_.amelioration)
            controle_.amelioration(meilleure_);
    }
    int Meilleur() const { return meilleure_.score; }

    // A game the caller found elsewhere, if it has a new one (Controle::apport).
    bool Apport(std::vector<int>& coups) const { return controle_.apport && controle_.apport(coups); }

    Alea& Hasard() { return alea_; }

    Partie Terminer()
    {
        meilleure_.playouts = playouts_;
        return std::move(meilleure_);
    }

private:
    const Controle& controle_;
    Alea alea_;
    std::uint64_t playouts_ = 0;
    bool arret_ = false;
    Partie meilleure_;
};

} // namespace vz::recherche
