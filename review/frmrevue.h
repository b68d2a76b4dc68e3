// The review window: where a game's points went, on a graph and on the board before each
// move, with the better move and the search's line from there.
#pragma once

#include "partie_revue.h"
#include "phrases.h"
#include "reviseur.h"

#include "best/frmmeilleure.h"
#include "best/rejeu.h"
#include "rules/grille.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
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
    // Moves reviewed (those that stand), and the one selected: 0..Coups() - 1, Coups() for
    // the end of the game.
    int Coups() const { return static_cast<int>(pris_.size()); }
    int Choisi() const { return choisi_; }
    void Choisir(int coup);

    bool Revise() const { return reviseur_.EnCours(); }
    // The latest values; nothing before the first pass.
    const std::optional<recherche::Revue>& revue() const { return revue_; }
    // The selected move's sentence, as shown and told.
    QString Phrase() const;
    // The watcher last opened by "Voir la suite".
    frmMeilleure* Suite() const { return suite_.data(); }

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
    // The review ended and its values are final.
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
    void Fini(const recherche::Revue& revue);
    void Actualiser();      // the values changed: graph, list, summary, sentence
    void Montrer(bool dire); // the selection changed: board, rings, sentence
    void VoirSuite();
    // The review's end with its final values: the costliest move and its loss.
    QString PhraseFinRevue() const;
    const recherche::CoupRevu* Valeurs(int coup) const;
    Groupe Mieux(int coup) const;

    PartieRevue partie_;
    std::array<Image, 6> references_;
    ReglageRevue reglage_;
    std::unique_ptr<Rejeu> rejeu_;
    std::vector<Couleurs> positions_; // the board before each move, and at the end
    std::vector<Groupe> pris_;        // the group each move took
    int score_ = 0;                   // what the moves make, as the rules count it
    bool finie_ = false;
    bool arretee_ = false; // the player stopped the review
    std::optional<int> connue_; // the deal's best found before, stored
    int donnee_ = 0;            // the best whole game handed out so far
    std::optional<recherche::Revue> revue_;
    int choisi_ = 0;
    std::vector<int> couteux_; // the costliest moves, the costliest first
    bool sansFin_ = false;     // analysing longer, until stopped
    int relances_ = 0;         // the longer analyses launched
    bool depuisListe_ = false; // a move chosen in the list: its row says it
    Reviseur reviseur_;
    QElapsedTimer ecoule_;
    QTimer progression_;
    QPointer<frmMeilleure> suite_;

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
    QPushButton* cmdFermer_ = nullptr;
    QTabWidget* pages_ = nullptr; // the graph and the list, paged on a short screen
};

} // namespace vz
