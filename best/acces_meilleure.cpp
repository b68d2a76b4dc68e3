// The main window's link to the best-game window.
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

AccesMeilleure::AccesMeilleure(QWidget* principale) : QObject(principale), principale_(principale) {}

void AccesMeilleure::Ouvrir(std::uint32_t numero, const Couleurs& depart, const Grille& principal)
{
    if (fenetre_ && fenetre_->NumeroDonne() != numero) {
        fenetre_->close(); // its search stops now, and it goes once back in the event loop
        fenetre_ = nullptr;
    }
    if (!fenetre_) {
        std::optional<recherche::Partie> connue = meilleureConnue ? meilleureConnue(numero) : std::nullopt;
        fenetre_ = new frmMeilleure(numero, depart, principal.Reference, principal.Frame1BackColor, duree, principale_,
                                    std::move(connue));
        connect(fenetre_, &frmMeilleure::trouvee, this, [this, numero](const recherche::Partie& partie) {
            if (garder)
                garder(numero, partie);
        });
        scoreAffiche_ = scoreJoueur ? scoreJoueur(numero) : std::nullopt;
        fenetre_->ScoreJoueur(scoreAffiche_);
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
    // The history hears of the game off the interface thread: the line takes the score
    // from the board instead of waiting for it.
    if (fenetre_ && fenetre_->NumeroDonne() == numero && PartieTerminee(principal) && !principal.IndiceDemande) {
        const std::optional<int> score = Entier(principal.lblScore);
        if (score && (!scoreAffiche_ || *score > *scoreAffiche_)) {
            scoreAffiche_ = score;
            fenetre_->ScoreJoueur(scoreAffiche_);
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
