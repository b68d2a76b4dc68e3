// The main window's link to the best-game window, and the player's scores of this run.
#include "acces_meilleure.h"

#include "frmmeilleure.h"

#include <QWidget>

#include <charconv>
#include <string>

namespace vz {

namespace {

// The end-of-game panel is up: the game on the board is over and lblScore is its score.
bool PartieTerminee(const Grille& g)
{
    return g.fraScoreVisible && g.lblScoreVisible && !g.cmdRetourVisible && !g.Frame1Visible;
}

std::optional<int> Entier(const std::string& texte)
{
    int valeur = 0;
    const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
    if (erreur != std::errc() || fin != texte.data() + texte.size())
        return std::nullopt;
    return valeur;
}

} // namespace

void ScoresJoueur::Noter(std::uint32_t donne, int score)
{
    const auto [place, nouveau] = scores_.try_emplace(donne, score);
    if (!nouveau)
        place->second = std::max(place->second, score);
}

std::optional<int> ScoresJoueur::Score(std::uint32_t donne) const
{
    const auto place = scores_.find(donne);
    if (place == scores_.end())
        return std::nullopt;
    return place->second;
}

AccesMeilleure::AccesMeilleure(QWidget* principale) : QObject(principale), principale_(principale) {}

void AccesMeilleure::Ouvrir(std::uint32_t numero, const Couleurs& depart, const Grille& principal)
{
    if (fenetre_ && fenetre_->NumeroDonne() != numero) {
        fenetre_->close(); // its search stops now, and it goes once back in the event loop
        fenetre_ = nullptr;
    }
    if (!fenetre_) {
        fenetre_ = new frmMeilleure(numero, depart, principal.Reference, principal.Frame1BackColor, duree, principale_);
        fenetre_->ScoreJoueur(scores_.Score(numero));
    }
    fenetre_->show();
    fenetre_->raise();
    fenetre_->activateWindow();
}

frmMeilleure* AccesMeilleure::Fenetre() const
{
    return fenetre_.data();
}

void AccesMeilleure::Suivre(std::uint32_t numero, const Grille& principal)
{
    if (PartieTerminee(principal)) {
        if (const std::optional<int> score = Entier(principal.lblScore)) {
            scores_.Noter(numero, *score);
            if (fenetre_ && fenetre_->NumeroDonne() == numero)
                fenetre_->ScoreJoueur(scores_.Score(numero));
        }
    }
    if (fenetre_)
        fenetre_->Apparence(principal.Reference, principal.Frame1BackColor);
}

void AccesMeilleure::NouvelleDonne()
{
    if (fenetre_)
        fenetre_->ArreterRecherche();
}

} // namespace vz
