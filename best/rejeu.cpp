// Replaying the best game through the rules, one step at a time.
#include "rejeu.h"

#include "rules/francais.h"

#include <algorithm>
#include <charconv>

namespace vz {

namespace {

// Reads a total as shown; empty or unreadable text leaves 0, so the blank total of the first board
// counts as 0.
int Entier(const std::string& texte)
{
    int valeur = 0;
    std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
    return valeur;
}

// The number of framed cells: after a first click, the size of the marked group.
int Marquees(const Grille& g)
{
    int n = 0;
    for (const vz::Bille& b : g.Bille)
        n += b.BorderStyle == 1 ? 1 : 0;
    return n;
}

} // namespace

Rejeu::Rejeu(const Couleurs& depart, const recherche::Partie& partie, const std::array<Image, 6>& references)
    : depart_(depart), regles_(g_, store_, env_)
{
    g_.Reference = references;
    Remplacer(partie);
}

void Rejeu::Remplacer(const recherche::Partie& partie)
{
    // coups_ keeps only the moves before the first one that falls outside the board, on an empty
    // cell, or marks fewer than two; score_ is what the rules scored for those kept moves.
    coups_.clear();
    // Checks the game move by move: each one must name a group the rules would take.
    Depart();
    for (int coup : partie.coups) {
        if (coup < 0 || coup >= kCellules || !g_.Bille[static_cast<std::size_t>(coup)].Visible)
            break;
        regles_.Bille_Click(static_cast<std::int16_t>(coup));
        if (Marquees(g_) < 2)
            break;
        regles_.Bille_Click(static_cast<std::int16_t>(coup));
        coups_.push_back(coup);
    }
    score_ = Entier(g_.lblTotal);
    // Set past the last step so that Aller(0) can never take the one-step-forward path and always
    // rebuilds from the first board.
    etape_ = Etapes();
    Aller(0);
}

void Rejeu::Depart()
{
    for (std::int16_t i = 0; i < kCellules; ++i) {
        vz::Bille& b = g_.Bille[static_cast<std::size_t>(i)];
        b.Visible = depart_[static_cast<std::size_t>(i)] != 0;
        b.BorderStyle = 0;
        regles_.AffecteCouleur(i, static_cast<float>(depart_[static_cast<std::size_t>(i)]));
        g_.lblCroix[static_cast<std::size_t>(i)].Visible = false;
    }
    g_.lblTotal.clear();
    g_.lblPoints.clear();
    g_.mnuUndoEnabled = false;
    env_.bonus.clear();
}

void Rejeu::Aller(int k)
{
    k = std::clamp(k, 0, Etapes());
    // Forward by one from where we stand; any other move replays from the first board,
    // at most 132 removals.
    if (k != etape_ + 1 || autreMarque_) {
        Depart();
        for (int i = 0; i < k; ++i) {
            regles_.Bille_Click(static_cast<std::int16_t>(coups_[static_cast<std::size_t>(i)]));
            regles_.Bille_Click(static_cast<std::int16_t>(coups_[static_cast<std::size_t>(i)]));
        }
    } else {
        regles_.Bille_Click(static_cast<std::int16_t>(coups_[static_cast<std::size_t>(etape_)]));
    }
    etape_ = k;
    autreMarque_ = false;
    // The first click on the next move marks its group, as step k shows it.
    if (k < Etapes())
        regles_.Bille_Click(static_cast<std::int16_t>(coups_[static_cast<std::size_t>(k)]));
    VZ_VERIFIE(Coherente(g_));
}

void Rejeu::Marquer(int cellule)
{
    // A click on a framed cell would remove its group, so such cells, and empty or out-of-range
    // ones, leave the board and autreMarque_ untouched.
    if (cellule < 0) {
        regles_.Frame1_Click();
        regles_.AfficheCroix();
        g_.lblPoints.clear();
    } else if (cellule < kCellules && g_.Bille[static_cast<std::size_t>(cellule)].Visible &&
               g_.Bille[static_cast<std::size_t>(cellule)].BorderStyle != 1) {
        regles_.Bille_Click(static_cast<std::int16_t>(cellule));
    } else {
        return;
    }
    autreMarque_ = true;
    VZ_VERIFIE(Coherente(g_));
}

void Rejeu::ChangerReferences(const std::array<Image, 6>& references)
{
    g_.Reference = references;
    regles_.ChangeFigure();
}

int Rejeu::Total() const
{
    return Entier(g_.lblTotal);
}

std::string Rejeu::Annonce() const
{
    const std::string total = " total " + std::to_string(Total());
    if (etape_ == Etapes()) {
        const int restantes = regles_.BillesRestantes();
        std::string texte = "Fin de la partie : ";
        texte += restantes == 0   ? std::string("plus aucune figure")
                 : restantes == 1 ? std::string("1 figure restante")
                                  : std::to_string(restantes) + " figures restantes";
        // Ten or fewer figures left earn a bonus: 3 left gives 100 - 30 = 70, none gives 100.
        if (restantes <= 10)
            texte += ", bonus " + std::to_string(100 - 10 * restantes) + " points";
        return texte + "," + total;
    }
    const int n = Marquees(g_);
    // Here etape_ < Etapes(), so coups_[etape_] is the move whose group is marked.
    const vz::Bille& b = g_.Bille[static_cast<std::size_t>(coups_[static_cast<std::size_t>(etape_)])];
    const int couleur = b.Tag.size() == 1 && b.Tag[0] >= '1' && b.Tag[0] <= '5' ? b.Tag[0] - '0' : 0;
    // A group of n scores n(n-1): 7 figures give 42.
    const int points = n * (n - 1);
    return "Coup " + std::to_string(etape_ + 1) + " sur " + std::to_string(Etapes()) + " : groupe de " +
           CompteFigures(n, couleur) + ", " + std::to_string(points) +
           " points, total après ce coup : " + std::to_string(Total() + points);
}

} // namespace vz
