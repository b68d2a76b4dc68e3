// The main window's link to the review window.
#include "acces_revue.h"

#include "frmrevue.h"

#include <QWidget>

namespace vz {

AccesRevue::AccesRevue(QWidget* principale) : QObject(principale), principale_(principale) {}

void AccesRevue::Ouvrir(const PartieRevue& partie, const Grille& principal)
{
    // The same game means the same deal, first board, moves and shown score; any difference counts
    // as another game.
    const bool meme = fenetre_ && ouverte_.donne == partie.donne && ouverte_.depart == partie.depart &&
                      ouverte_.coups == partie.coups && ouverte_.scoreAffiche == partie.scoreAffiche;
    if (fenetre_ && !meme) {
        fenetre_->close(); // its review stops now, and it goes once back in the event loop
        // Cleared at once, so the branch below builds the new window.
        fenetre_ = nullptr;
    }
    if (!fenetre_) {
        // Each new window gets its own copy, so binding the deal into the lookup leaves the shared
        // setting untouched.
        ReglageRevue pour = reglage;
        if (connue)
            pour.connue = [connue = connue, donne = partie.donne](const Couleurs& position) { return connue(donne, position); };
        fenetre_ = new frmRevue(partie, principal.Reference, principal.Frame1BackColor, moteur, pour, principale_);
        ouverte_ = partie;
        if (meilleureConnue)
            fenetre_->MeilleureConnue(meilleureConnue(partie.donne));
        // Connected only for a new window; each callback is checked when the signal fires, so one
        // wired later still takes effect.
        connect(fenetre_, &frmRevue::meilleureTrouvee, this,
                [this](std::uint32_t donne, const recherche::Partie& trouvee) {
                    if (garder)
                        garder(donne, trouvee);
                });
        connect(fenetre_, &frmRevue::analyseTrouvee, this,
                [this](std::uint32_t donne, const Couleurs& depart, const std::vector<int>& coups,
                       const recherche::Revue& revue) {
                    if (garderAnalyse)
                        garderAnalyse(donne, depart, coups, revue);
                });
    }
    // Reached for a new window and for one reused as it stands.
    fenetre_->show();
    fenetre_->raise();
    fenetre_->activateWindow();
}

frmRevue* AccesRevue::Fenetre() const
{
    return fenetre_.data();
}

} // namespace vz
