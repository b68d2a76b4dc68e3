// "Mes parties": the recorded games in a sortable table, the selected game's deal, the
// progress chart, the search for the listed deals' best games, and the export.
#pragma once

#include "history/historique.h"
#include "history/liste_parties.h"

#include <QElapsedTimer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class QButtonGroup;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;

namespace vz {

class CalculMeilleurs;
class Graphique;
class LigneAnnonce;
class ModeleParties;

// What the window asks of the rest of the program; tests put their own in place.
struct ServicesJournal {
    // Deals `donne` on the main board, as F5 does.
    std::function<void(std::uint32_t donne)> rejouer;
    // Opens the review of a recorded game; left empty, "Revoir la partie" stays disabled.
    std::function<void(const historique::Partie& partie)> revoir;
    // Opens the best-game window on `donne`.
    std::function<void(std::uint32_t donne)> meilleure;
    // The deal on the main board, for the filter "Cette donne".
    std::function<std::uint32_t()> donneActuelle;
    // Where to export: the path chosen, or nothing for Cancel. Left empty, the file dialog.
    std::function<std::optional<QString>(const QString& propose)> demanderFichier;
    // What the recorder met: the file put aside, the last write's failure ("" for none).
    std::function<std::string()> misDeCote;
    std::function<std::string()> erreur;
    // What waits to be written while the history cannot be ("" when nothing does).
    std::function<std::string()> enAttente;
    // Stores a deal's best game found; left empty, through the window's own connection.
    std::function<void(const historique::MeilleureTrouvee& trouvee)> enregistrerMeilleure;
    // How long each deal is searched by "Calculer les meilleurs scores".
    std::chrono::milliseconds dureeRecherche = std::chrono::seconds(10);
};

class frmJournal : public QWidget {
    Q_OBJECT

public:
    // Reads the history at `chemin` through a connection of its own.
    frmJournal(std::string chemin, ServicesJournal services, QWidget* parent = nullptr);
    ~frmJournal() override;

    // Reads the games again, keeping the filter, the order and the selected game. Only
    // what changed since is read: the order of the games listed, and the rows shown.
    void Actualiser();
    // The same as the window coming to the front does it: the order of the games and the
    // chart's points are read on a worker with a connection of its own, and shown when
    // read, so that the main window never waits on the history (a filter of one deal,
    // being small, is read at once). Nothing is read when nothing was written.
    void ActualiserEnFond();
    bool LectureEnCours() const { return lectureEnCours_; }

    // The game on the selected row, if any.
    std::optional<historique::Partie> PartieChoisie() const;
    // Selects the row of the game with this key, as the table's current row unless
    // `courante` is false; false when it is not listed.
    bool Choisir(const std::string& cle, bool courante = true);
    // The listed deals without a best found, in the table's order, each once.
    std::vector<std::uint32_t> DonnesSansMeilleur() const;

    // "Exporter…": the listed games as CSV, to the file chosen, written as they are read.
    void Exporter();
    // "Calculer les meilleurs scores" and its "Arrêter".
    void CalculerMeilleurs();
    void ArreterCalcul();
    bool Calcule() const;

    // Logical pixels the window leaves below it on its screen, for a window manager's border.
    static constexpr int kBordBas = 8;

    QTableView* table() const { return table_; }
    Graphique* graphique() const { return graphique_; }
    // The notice line: what the history could not do, "" when all is well.
    QString Avis() const;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* objet, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreerControles();
    // True when the history changed since it was last read.
    bool Lire();
    // Applies the filter chosen; the chart is drawn again when it changed or `relu`.
    void Filtrer(bool relu = false);
    // The row number of the selected game, if any.
    std::optional<std::int64_t> IdChoisi() const;
    bool ChoisirLigne(int ligne, bool courante);
    // Selects the game chosen before, else the first listed.
    void Retrouver(std::optional<std::int64_t> choisie);
    void SuivreChoix();
    void TracerProgression();
    // Draws the chart from the finished games read without a hint (the last of them, oldest
    // first), `total` being how many there are in all, `avecIndice` how many were left out.
    void Tracer(std::vector<historique::Point> lus, int total, int avecIndice);
    struct Lu;
    void Recu(const Lu& lu);
    // The chart's point in words: its game's date and score, and the average there.
    QString TextePoint(int point) const;
    void MontrerAvis();
    void Trouvee(const historique::MeilleureTrouvee& trouvee);
    void Progres();
    void DireCelluleCourante();
    void ArreterTabulationFiltres();
    // Arrow `touche` on the filter option `objet`: the next option enabled, checked.
    bool ChoisirFiltreVoisin(QObject* objet, int touche);

    std::string chemin_;
    ServicesJournal services_;
    std::unique_ptr<historique::Historique> base_;
    QString avisExport_;     // the last export's failure or success
    std::string erreurCalcul_; // the last best's failure to be stored
    std::string erreurLecture_; // why the last reading failed, "" when it worked

    ModeleParties* modele_ = nullptr;
    CalculMeilleurs* calcul_ = nullptr;
    // The chart draws the last finished games only: more would pile up on each other.
    static constexpr std::size_t kPointsGraphique = 500;
    std::vector<historique::Point> pointsGraphique_; // the chart's games, oldest first
    std::size_t avantGraphique_ = 0; // games read before them, for their moving average
    std::vector<double> moyennesGraphique_;          // and their moving average
    int avecIndiceGraphique_ = 0; // finished games left out for their hint, as the summary says
    historique::Filtre filtreGraphique_ = historique::Filtre::Toutes; // what the chart shows
    std::uint32_t donneGraphique_ = 0;
    bool graphiqueTrace_ = false;

    QRadioButton* optToutes_ = nullptr;
    QRadioButton* optTerminees_ = nullptr;
    QRadioButton* optCetteDonne_ = nullptr;
    QButtonGroup* filtres_ = nullptr;
    QTableView* table_ = nullptr;
    QLabel* lblDonne_ = nullptr;
    QPushButton* cmdRejouer_ = nullptr;
    QPushButton* cmdRevoir_ = nullptr;
    QPushButton* cmdMeilleure_ = nullptr;
    Graphique* graphique_ = nullptr;
    LigneAnnonce* lblPoint_ = nullptr; // the game chosen on the chart
    QPushButton* cmdCalculer_ = nullptr;
    QProgressBar* barre_ = nullptr;
    LigneAnnonce* lblCalcul_ = nullptr;
    QPushButton* cmdArreter_ = nullptr;
    QPushButton* cmdExporter_ = nullptr;
    QPushButton* cmdFermer_ = nullptr;
    LigneAnnonce* lblAvis_ = nullptr;
    QTimer* progres_ = nullptr;
    QElapsedTimer ecoule_; // since the current deal's search began
    bool lectureEnCours_ = false;
    bool relireEncore_ = false; // written again while the worker read
    std::jthread lecture_;      // last: joined before the rest goes
};

} // namespace vz
