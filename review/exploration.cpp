// The review's line, and the variations the player plays on it.
#include "exploration.h"

#include "search/plateau.h"

#include <algorithm>
#include <cassert>

namespace vz {

namespace {

// The board after taking the group of `cellule`, or nothing when it is no group of two or more.
std::optional<Couleurs> Apres(const Couleurs& p, int cellule, int& taille)
{
    // An empty cell is refused before the board is built, so only a coloured cell goes on to the
    // search board's coordinates.
    if (cellule < 0 || cellule >= kCellules || p[static_cast<std::size_t>(cellule)] == 0)
        return std::nullopt;
    recherche::Plateau plateau(p);
    // Cells count rows from the top, the board counts heights from the bottom: with kColonnes 11,
    // cell 25 is column 3, row 2, height kRangees - 3.
    const int colonne = cellule % kColonnes, hauteur = kRangees - 1 - cellule / kColonnes;
    // The board may hold fewer columns than the grid; a cell beyond them, or with no figure at
    // that height, names no group.
    if (colonne >= plateau.colonnes || plateau.Couleur(colonne, hauteur) == 0)
        return std::nullopt;
    recherche::Plateau essai = plateau;
    taille = essai.Jouer(colonne, hauteur);
    if (taille < 2)
        return std::nullopt;
    // Starts zeroed, so every cell the copy below does not reach stays empty.
    Couleurs q{};
    for (int c = 0; c < essai.colonnes; ++c) {
        for (int h = 0; h < kRangees; ++h)
            q[static_cast<std::size_t>(recherche::Plateau::Indice(c, h))] = static_cast<std::uint8_t>(essai.Couleur(c, h));
    }
    return q;
}

} // namespace

Exploration::Exploration(const Couleurs& depart, const std::vector<int>& partie) : depart_(depart)
{
    Construire(partie);
    partie_ = ligne_; // what stands of the game
    depuis_.reset();
    scorePartie_ = score_;
}

// The assert catches a bad index in debug builds; the clamp keeps release builds reading inside
// the vectors.
std::size_t Exploration::Indice(int k, int dernier)
{
    assert(k >= 0 && k <= dernier);
    return static_cast<std::size_t>(std::clamp(k, 0, std::max(0, dernier)));
}

std::array<bool, kCellules> Exploration::Groupe(const Couleurs& p, int i)
{
    std::array<bool, kCellules> dedans{};
    if (i < 0 || i >= kCellules || p[static_cast<std::size_t>(i)] == 0)
        return dedans;
    // Breadth-first fill: `file` is the queue, read by index `k` while new cells are pushed behind
    // it.
    std::vector<int> file{i};
    dedans[static_cast<std::size_t>(i)] = true;
    for (std::size_t k = 0; k < file.size(); ++k) {
        const int r = file[k] / kColonnes, c = file[k] % kColonnes;
        const int voisins[4][2] = {{r, c - 1}, {r, c + 1}, {r - 1, c}, {r + 1, c}};
        for (const auto& [r2, c2] : voisins) {
            const int j = kColonnes * r2 + c2;
            // The row and column are checked, not `j`: at c = 0, c - 1 would give a `j` in the row
            // above. The bounds tests run first, so nothing out of range is indexed.
            if (r2 < 0 || r2 >= kRangees || c2 < 0 || c2 >= kColonnes || dedans[static_cast<std::size_t>(j)] ||
                p[static_cast<std::size_t>(j)] != p[static_cast<std::size_t>(i)])
                continue;
            dedans[static_cast<std::size_t>(j)] = true;
            file.push_back(j);
        }
    }
    return dedans;
}

bool Exploration::MemeGroupe(const Couleurs& p, int a, int b)
{
    return b >= 0 && b < kCellules && Groupe(p, a)[static_cast<std::size_t>(b)];
}

int Exploration::Couleur(int k) const
{
    return Position(k)[static_cast<std::size_t>(ligne_[Indice(k, Coups() - 1)])];
}

Exploration::Effet Exploration::Jouer(int coup, int cellule)
{
    if (coup < 0 || coup > Coups())
        return Effet::Refuse;
    int taille = 0;
    if (!Apres(Position(coup), cellule, taille))
        return Effet::Refuse;
    // A press anywhere in the group the line already takes there leaves the line and its cells
    // untouched.
    if (coup < Coups() && MemeGroupe(Position(coup), ligne_[static_cast<std::size_t>(coup)], cellule))
        return Effet::Suivi;
    return Remplacer(coup, {cellule});
}

Exploration::Effet Exploration::Remplacer(int coup, const std::vector<int>& coups)
{
    if (coup < 0 || coup > Coups() || coups.empty())
        return Effet::Refuse;
    int taille = 0;
    if (!Apres(Position(coup), coups.front(), taille))
        return Effet::Refuse;
    // Kept so that a search line equal to what follows `coup` reports Suivi, not Change.
    const std::vector<int> avant = ligne_;
    std::vector<int> ligne(ligne_.begin(), ligne_.begin() + coup);
    ligne.insert(ligne.end(), coups.begin(), coups.end());
    Construire(std::move(ligne));
    return ligne_ == avant ? Effet::Suivi : Effet::Change;
}

void Exploration::RevenirALaPartie()
{
    Construire(partie_);
}

void Exploration::Construire(std::vector<int> ligne)
{
    // Each table restarts from the first board: positions_ and totaux_ hold one more entry than
    // the moves, tailles_ one per move.
    positions_.assign(1, depart_);
    tailles_.clear();
    totaux_.assign(1, 0);
    std::size_t n = 0;
    for (; n < ligne.size(); ++n) {
        int taille = 0;
        std::optional<Couleurs> suivante = Apres(positions_.back(), ligne[n], taille);
        if (!suivante)
            break;
        positions_.push_back(*suivante);
        tailles_.push_back(taille);
        totaux_.push_back(totaux_.back() + recherche::Points(taille));
    }
    ligne.resize(n);

    // Where the line leaves the game: up to there it is the game, the same groups taken
    // from the same boards, and it keeps the game's cells for them.
    std::size_t d = 0;
    // A move that takes the game's group there is stored with the game's own cell, so the line
    // compares equal to partie_.
    while (d < ligne.size() && d < partie_.size() && MemeGroupe(positions_[d], partie_[d], ligne[d])) {
        ligne[d] = partie_[d];
        ++d;
    }
    if (d == ligne.size()) {
        // The game itself, or a first part of it, which is shown whole.
        if (ligne.size() < partie_.size()) {
            // Ends because partie_ is passed whole: its `d` then reaches its own length.
            Construire(partie_);
            return;
        }
        depuis_.reset();
    } else {
        depuis_ = static_cast<int>(d);
    }
    ligne_ = std::move(ligne);

    recherche::Plateau fin(positions_.back());
    finie_ = fin.Fini();
    // The bonus counts only on a finished board, scored by the figures left.
    score_ = totaux_.back() + (finie_ ? recherche::Bonus(fin.restantes) : 0);
}

} // namespace vz
