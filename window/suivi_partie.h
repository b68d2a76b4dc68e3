// The main window's record of its games: what the rules tell of a game becomes its state
// in the history, written off the interface thread.
#pragma once

#include "history/enregistreur.h"
#include "history/historique.h"
#include "search/recherche.h"
#include "search/revue.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace vz {

class AccesMeilleure;
class AccesRevue;
struct Grille;

class SuiviPartie : public QObject {
    Q_OBJECT

public:
    // `fenetre`: the main window, parent of the notice of a file put aside.
    explicit SuiviPartie(QWidget* fenetre);
    ~SuiviPartie() override;

    // Records into the history at `chemin` from now on, opening it after the window's
    // first frame (or at the first write, if one comes sooner). Without it, nothing is
    // written.
    void Demarrer(std::string chemin);
    const std::string& Chemin() const { return chemin_; }

    // Every deal comes here: the game on the board, if a group was removed and it is not
    // over, is left; the new one is recorded from its first removal.
    void NouvelleDonne(std::uint32_t donne, bool duJour);
    // A group was removed by a press on `cellule`; `g` as the removal left it.
    void Retire(int cellule, const Grille& g, int restantes);
    // The last removal was taken back (only when the rules' undo was enabled).
    void Annule();
    // The game is over: bonus in the total.
    void Terminee(const Grille& g, int restantes);
    // Every refresh: a hint asked since the last write is recorded.
    void Suivre(const Grille& g);
    // The program ends: the open game is left, and everything queued is written, or,
    // when the history cannot be written, kept beside it for the next start. Never waits
    // long.
    void Quitter();

    // Gives the best-game window the history's answers: the player's best score on a
    // deal, the deal's best game found before; and keeps each game its searches find.
    void Relier(AccesMeilleure& meilleure);
    // The same for the review: the deal's best stored, and each better whole game it finds.
    void Relier(AccesRevue& revue);
    // Keeps `partie` as the deal's best (the history keeps the best of all) when the rules
    // replay it from the deal's first board to its end and its score; false when refused.
    bool Garder(std::uint32_t donne, const recherche::Partie& partie);
    // What analysis kept from `position`, reached from deal `donne`: the history's line,
    // one still waiting to be written, or for the deal's first board its best game.
    std::optional<recherche::LigneConnue> LigneConnue(std::uint32_t donne, const Couleurs& position);
    // Keeps a whole game a search found from `position` (the hint's), `secondes` long.
    void GarderLigne(std::uint32_t donne, const Couleurs& position, const recherche::Partie& partie, double secondes);

    // The recorder; null until the store opens.
    historique::Enregistreur* enregistreur() const { return enregistreur_.get(); }
    // For the history window: the file put aside at opening, the last write's failure,
    // and what waits to be written while writing fails ("" when nothing does).
    std::string MisDeCote() const;
    std::string Erreur() const;
    std::string EnAttente() const;
    // The game as it stands (tests).
    const historique::Partie& Partie() const { return partie_; }

    // Tells the player, once, what the opening of the history met (an unreadable file put
    // aside, a folder in its place, a newer version's file). Left as is, a notice that
    // does not stop the game.
    std::function<void(const QString& texte)> annoncer;

signals:
    void avis(const QString& texte);

private:
    historique::Enregistreur* Creer();
    void Ecrire();
    void Annoncer(const QString& texte);
    // A connection of the interface thread for the best-game window's few reads, opened
    // when first asked; null without a history.
    historique::Historique* Lecture();

    QWidget* fenetre_;
    std::string chemin_;
    std::unique_ptr<historique::Enregistreur> enregistreur_;
    std::unique_ptr<historique::Historique> lecture_;
    historique::Partie partie_;
    std::vector<int> coups_;
    std::vector<int> restantesAvant_; // figures left before each removal that stands
    bool ouverte_ = false;            // a group was removed and the game is not over
};

} // namespace vz
