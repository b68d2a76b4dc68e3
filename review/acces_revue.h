// What the main window and Mes parties need of the review: open it on a game, one
// window at a time.
#pragma once

#include "partie_revue.h"
#include "reviseur.h"

#include "rules/grille.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QWidget;

namespace vz {

class frmRevue;

class AccesRevue : public QObject {
    Q_OBJECT

public:
    // `principale`: the main window, which owns this and the review window.
    explicit AccesRevue(QWidget* principale);

    // Opens the review of `partie`, its board drawn with the main board's pictures and
    // background. The window already open for another game closes, its review stopped;
    // open for this very game, it comes to the front as it stands.
    void Ouvrir(const PartieRevue& partie, const Grille& principal);

    frmRevue* Fenetre() const;
    // The engine and the review's budget: the search's own for 15 s; tests put a fake
    // or a small budget in their place.
    Reviseur::Moteur moteur = &recherche::Revoir;
    ReglageRevue reglage;

    // What the history knows, wired by the main window; each left empty knows nothing.
    // The deal's best score stored, shown by the review when above its own:
    std::function<std::optional<int>(std::uint32_t donne)> meilleureConnue;
    // Keeps a whole game the review found from the deal's first board (the history keeps
    // the best of all, once the rules replay it):
    std::function<void(std::uint32_t donne, const recherche::Partie& partie)> garder;
    // What analysis kept from a position reached from the deal, and keeping what a review
    // found (every position of the line it reviewed), so that the next starts from it:
    std::function<std::optional<recherche::LigneConnue>(std::uint32_t donne, const Couleurs& position)> connue;
    std::function<void(std::uint32_t donne, const Couleurs& depart, const std::vector<int>& coups,
                       const recherche::Revue& revue)>
        garderAnalyse;

private:
    QWidget* principale_;
    QPointer<frmRevue> fenetre_;
    PartieRevue ouverte_; // the game the window shows
};

} // namespace vz
