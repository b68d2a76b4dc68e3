// The review window: where a game's points went, on a graph and on the board before each
// move, with the better move and the search's line from there; on its board the player
// tries other moves from any position, and the line shown goes on from them.
#pragma once

#include "exploration.h"
#include "partie_revue.h"
#include "phrases.h"
#include "reviseur.h"

#include "best/rejeu.h"
#include "rules/grille.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace vz {

class Anneaux;
class Graphique;
class LigneAnnonce;
class ListeCoups;
class Plateau;

class frmRevue : public QWidget {
    Q_OBJECT

public:
    // Reviews `partie` at once, on a worker; `references` and `fond` are the main board's
    // pictures and background colour. The game's moves are checked through the rules:
    // a move that names no group ends the game there.
    frmRevue(const PartieRevue& partie, const std::array<Image, 6>& references, std::uint32_t fond,
             Reviseur::Moteur moteur, const ReglageRevue& reglage, QWidget* parent = nullptr);
    ~frmRevue() override;

    std::uint32_t NumeroDonne() const { return partie_.donne; }
    // Moves of the line shown (the game's that stand, or a variation), and the one
    // selected: 0..Coups() - 1, Coups() for the end of the line.
    int Coups() const { return exploration_.Coups(); }
    int Choisi() const { return choisi_; }
    void Choisir(int coup);

    bool Revise() const { return reviseur_.EnCours(); }
    // The latest values of the line shown; nothing before the first pass.
    const std::optional<recherche::Revue>& revue() const { return revue_; }
    // The line shown: the game, or a variation played on the board or by "Voir la suite".
    const Exploration& exploration() const { return exploration_; }
    // The game's own moves again, with their values as they stood.
    void RevenirALaPartie();
    // The selected move's sentence, as shown and told; after a move taken on the board,
    // that move's.
    QString Phrase() const;

    Plateau* plateau() const { return plateau_; }
    Graphique* graphique() const { return graphique_; }
    Anneaux* anneaux() const { return anneaux_; }

    // Stops the review; the values found so far stay.
    void ArreterRevue();
    // Once the review has ended: reviews again from what it found, until stopped; the
    // values shown only rise.
    void AnalyserPlusLongtemps();

    // The deal's best score found by earlier searches, shown when above the review's own.
    void MeilleureConnue(std::optional<int> score);

signals:
    // The review of the line shown ended and its values are final.
    void revueFinie();
    // A whole game from the deal's first board better than any the review handed before:
    // the search's line from move 1 (not yet checked through the rules).
    void meilleureTrouvee(std::uint32_t donne, const recherche::Partie& partie);
    // The review's values improved: what it found from each position of the line it
    // reviews (`coups` played from `depart`), to keep for the next.
    void analyseTrouvee(std::uint32_t donne, const Couleurs& depart, const std::vector<int>& coups,
                        const recherche::Revue& revue);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    void CreerControles();
    void Disposer();
    void Progres(const recherche::Revue& revue);
    // What analysis kept (the history's store) of the line shown's boards, shown at once.
    void MontrerConnu();
    // Values of the line shown, from its review, raised to what was kept.
    void Recevoir(const recherche::Revue& revue);
    // The line is about to change, its first `communs` moves staying: what is known of
    // them is kept.
    void Garder(int communs);
    void Fini(const recherche::Revue& revue);
    // The review's end in the progress's place, told when `dire`.
    void MontrerFin(bool dire);
    void Actualiser();      // the values changed: graph, list, summary, sentence
    void Montrer(bool dire); // the selection changed: board, rings, sentence
    void Selectionner(int coup, bool dire);
    void VoirSuite();
    // A press on the board's cell `cellule` (the mouse or its cursor's key): marks the
    // group, or takes a marked one, as on the main board.
    void JouerSurPlateau(int cellule);
    // The line changed from move `commun` on: the values before it stand, the rest is
    // reviewed anew.
    void LigneChangee(int commun);
    // The title, the graph's moves and the way back, for the line shown.
    void Intituler();
    void LancerRevue();
    // The game's moves shown again, with the values they had when the variation began.
    void ReprendreLaPartie(int choix, int communs);
    Groupe Pris(int coup) const;
    // The review's end with its final values: the costliest move and its loss.
    QString PhraseFinRevue() const;
    const recherche::CoupRevu* Valeurs(int coup) const;
    Groupe Mieux(int coup) const;

    PartieRevue partie_;
    // The moves of the line shown that are the search's ("Voir la suite"): suiteDe_ to suiteA_ - 1.
    int suiteDe_ = 0;
    int suiteA_ = 0;
    std::array<Image, 6> references_;
    ReglageRevue reglage_;
    std::unique_ptr<Rejeu> rejeu_;
    Exploration exploration_;
    bool arretee_ = false; // the player stopped the review
    // The game's values while a variation is shown, and whether its review had ended.
    bool horsPartie_ = false;
    std::optional<recherche::Revue> revuePartie_;
    bool partieRevue_ = false;
    // What earlier reviews found for a line whose first `communs_` moves are the shown
    // line's, and whether revue_ comes from the shown line's own review.
    recherche::Revue plancher_;
    int communs_ = 0;
    bool revueDeLaLigne_ = false;
    std::chrono::milliseconds tempsPartie_{0}; // spent reviewing the game
    std::chrono::milliseconds dejaFait_{0};    // of the review under way, before this run
    std::optional<int> connue_; // the deal's best found before, stored
    int donnee_ = 0;            // the best whole game handed out so far
    std::optional<recherche::Revue> revue_;
    int choisi_ = 0;
    int joue_ = -1; // the move just taken on the board, told while the board stands after it
    std::vector<int> couteux_; // the costliest moves, the costliest first
    bool sansFin_ = false;     // analysing longer, until stopped
    int relances_ = 0;         // the longer analyses launched
    bool depuisListe_ = false; // a move chosen in the list: its row says it
    Reviseur reviseur_;
    QElapsedTimer ecoule_;
    QTimer progression_;

    QLabel* lblResume_ = nullptr;
    LigneAnnonce* lblFin_ = nullptr; // the review's end, in the place of its progress
    QLabel* lblAnnulation_ = nullptr;
    QProgressBar* barre_ = nullptr;
    QPushButton* cmdArreter_ = nullptr;
    QPushButton* cmdPlusLongtemps_ = nullptr; // in their place once the review has ended
    Graphique* graphique_ = nullptr;
    QLabel* lblTitreCoups_ = nullptr;
    ListeCoups* lstCoups_ = nullptr;
    QLabel* lblLegende_ = nullptr;
    QWidget* blocCoups_ = nullptr; // the list and its legend, one page on a short screen
    Plateau* plateau_ = nullptr;
    Anneaux* anneaux_ = nullptr;
    LigneAnnonce* lblCoup_ = nullptr;
    QPushButton* cmdSuite_ = nullptr;
    QPushButton* cmdRevenir_ = nullptr;
    QPushButton* cmdFermer_ = nullptr;
    QTabWidget* pages_ = nullptr; // the graph and the list, paged on a short screen
};

} // namespace vz
