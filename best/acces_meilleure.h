// What the main window needs of the best-game window: open it for a deal, keep it in step
// with the main board, and hand it what the history knows of the deal.
#pragma once

#include "rules/donne.h"
#include "rules/grille.h"
#include "search/recherche.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

namespace vz {

class frmMeilleure;

class AccesMeilleure : public QObject {
    Q_OBJECT

public:
    // `principale`: the main window, which owns this and the best-game window.
    explicit AccesMeilleure(QWidget* principale);

    // Opens the window for deal `numero`, whose first board is `depart`. One window at a
    // time: open for this deal, it comes to the front as it stands; open for another
    // deal, it searches this one instead.
    void Ouvrir(std::uint32_t numero, const Couleurs& depart, const Grille& principal);
    // Called on every refresh of the main board: shows a finished game's score (played
    // without a hint) in the window of its deal, and passes the figure set and background on.
    void Suivre(std::uint32_t numero, const Grille& principal);
    // A deal on the main board stops the search, which keeps its best game so far.
    void NouvelleDonne();

    frmMeilleure* Fenetre() const;

    // What the history knows, wired by the main window; each left empty knows nothing.
    // The player's best finished score on a deal, without a hint:
    std::function<std::optional<int>(std::uint32_t donne)> scoreJoueur;
    // The deal's best game found by earlier searches, shown at once instead of searching:
    std::function<std::optional<recherche::Partie>(std::uint32_t donne)> meilleureConnue;
    // Keeps the game a search found (the history keeps the best of all):
    std::function<void(std::uint32_t donne, const recherche::Partie& partie)> garder;
    // How long a search runs at most; tests make it long, so that only a stop ends it.
    std::chrono::milliseconds duree = std::chrono::seconds(10);

private:
    QWidget* principale_;
    QPointer<frmMeilleure> fenetre_;
    std::optional<int> scoreAffiche_; // the window's line, for a game finished since it opened
};

} // namespace vz
