// What the main window needs of the best-game window: open it for a deal, keep it in step
// with the main board, and remember the player's finished scores of this run.
#pragma once

#include "rules/donne.h"
#include "rules/grille.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>

class QWidget;

namespace vz {

class frmMeilleure;

// The player's best finished score of each deal played in this run, in memory only:
// the settings file keeps statistics, not deals.
class ScoresJoueur {
public:
    void Noter(std::uint32_t donne, int score);
    std::optional<int> Score(std::uint32_t donne) const;

private:
    std::map<std::uint32_t, int> scores_;
};

class AccesMeilleure : public QObject {
    Q_OBJECT

public:
    // `principale`: the main window, which owns this and the best-game window.
    explicit AccesMeilleure(QWidget* principale);

    // Opens the window for deal `numero`, whose first board is `depart`. One window at a
    // time: open for this deal, it comes to the front as it stands; open for another
    // deal, it searches this one instead.
    void Ouvrir(std::uint32_t numero, const Couleurs& depart, const Grille& principal);
    // Called on every refresh of the main board: notes a finished game's score and
    // passes the figure set and background on to the window.
    void Suivre(std::uint32_t numero, const Grille& principal);
    // A deal on the main board stops the search, which keeps its best game so far.
    void NouvelleDonne();

    frmMeilleure* Fenetre() const;
    const ScoresJoueur& Scores() const { return scores_; }
    // How long a search runs at most; tests make it long, so that only a stop ends it.
    std::chrono::milliseconds duree = std::chrono::seconds(10);

private:
    QWidget* principale_;
    QPointer<frmMeilleure> fenetre_;
    ScoresJoueur scores_;
};

} // namespace vz
