// The main window frmGrille: board, score labels, score panel, menus and their commands.
#pragma once

#include "platform/dialogues.h"
#include "platform/echelle.h"
#include "rules/donne.h"
#include "rules/environnement.h"
#include "rules/grille.h"
#include "rules/hasard.h"
#include "rules/regles.h"

#include <QMainWindow>
#include <QMargins>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMenu;

namespace vz {

class AccesJournal;
class AccesMeilleure;
class AccesRevue;
class CoupsJoues;
class CadreFenetre;
class Indice;
class PanneauScore;
class SuiviPartie;
class Plateau;
struct ModIni;
struct PartieRevue;
struct ServicesJournal;

// What tests put in place of the clock-seeded dice, the modal boxes and the end of the
// program. Each one left empty is the real thing.
struct ServicesFenetre {
    std::function<double()> hasard; // uniform in [0, 1); also replaces the clock seeding
    std::function<void(const QString& texte, IconeMessage icone, const QString& titre)> message;
    std::function<void()> quitter;
    // "Choisir une donne…": the text typed, or nothing for Cancel.
    std::function<std::optional<QString>(std::uint32_t actuel)> demanderDonne;
    std::function<bool(const QString& texte, const QString& titre)> question; // true for yes
};

class frmGrille : public QMainWindow, public Environnement {
    Q_OBJECT

public:
    // Builds the window hidden and runs its load sequence: height and layout, the
    // stored figure set and background, the first deal.
    explicit frmGrille(ModIni& store, ServicesFenetre services = {}, QWidget* parent = nullptr);
    ~frmGrille() override;

    // The model, the rules and the settings store, for the windows that work on them;
    // after changing the model, call Rafraichir.
    Grille& grille() { return g_; }
    Regles& regles() { return regles_; }
    ModIni& store() { return store_; }

    // Mirrors the model into the widgets: labels, panel, board, undo item. Every
    // handler ends with it.
    void Rafraichir();

    // A modal message box with icon and title, through the services.
    void Message(const QString& texte, IconeMessage icone, const QString& titre);
    // A modal yes-or-no question, through the services; true for yes.
    bool Question(const QString& texte, const QString& titre);

    // The number of the deal on the board, and its first board (as DonneNumero deals it;
    // meaningless in tests that replace the draws).
    std::uint32_t NumeroDonne() const { return numeroDonne_; }
    Couleurs DonneDeDepart() const { return DonneNumero(numeroDonne_); }
    // A new game on deal `numero`, as the new-game command deals one.
    void JouerDonne(std::uint32_t numero);
    // "Rejouer la donne n° N" (F5) and "Choisir une donne…" (F6).
    void mnuRejouer_Click();
    void mnuChoisirDonne_Click();
    // "Donne du jour" (F7): the deal whose number is today's date.
    void mnuDonneDuJour_Click();

    // The commands of the menus and of the panel's buttons.
    void mnuNew_Click();
    void mnuUndo_Click();
    void mnuQuit_Click();
    void mnuStat_Click();
    void cmdRetour_Click();
    void cmdCloseStat_Click();
    // "Indice": marks the first group of the best game the search finds.
    void mnuIndice_Click();
    // "Revoir la partie…": the review of the game on the board, or of the last one
    // played when no move was made yet; Revoir opens it on any game (Mes parties).
    void mnuRevoir_Click();
    void Revoir(const PartieRevue& partie);
    // "Mes parties…" (Ctrl+H): the history's window, one at a time.
    void mnuJournal_Click();

    // "Changer Vorikos": the figure-set chooser, modal.
    void mnuChoixFig_Click();
    // "Couleur de fond": the background colour of the board.
    void mnuFond_Click();
    // "de Voriko Zentap": the About box, modal.
    void mnuInfo_Click();

    // What the rules ask of the window.
    void MessageBonus(const std::string& texte) override;
    void TraiterEvenements() override;
    void RedessinerPlateau() override;
    bool SauveIni() override;
    void RelireStatistiques() override;
    void AmorcerHasard() override;
    double Hasard() override;
    void GroupeRetire(std::int16_t cellule) override;
    void PartieTerminee() override;

    Plateau* Frame1() const { return Frame1_; }
    PanneauScore* fraScore() const { return fraScore_; }
    QMenu* mnuFigures() const { return mnuFigures_; }
    Indice& indice() const { return *indice_; }
    // The record of the games played here, in the history.
    SuiviPartie& suivi() const { return *suivi_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreerControles();
    void CreerMenus();
    void Form_Load();
    // Applies the stored figure set (Figure) to the reference pictures.
    void AppliquerFigure();
    // The layout, run on every resize of the window.
    void Form_Resize();

    // Outer size in twips: title bar, menu bar and border included, the title bar and
    // border as the window manager announces them.
    double HauteurExterieure() const;
    double LargeurExterieure() const;
    void DefinirHauteurExterieure(double twips);
    void DefinirLargeurExterieure(double twips);
    void RedimensionnerClient(QSize taille);
    // Fits the client area again when the window manager's frame changes.
    void SuivreCadre();
    // Gives the keyboard to the view that just came up; a hidden control never keeps it.
    void SuivreFocus();
    // What Mes parties asks of this window, made when it opens.
    ServicesJournal ServicesDuJournal();

    ModIni& store_;
    ServicesFenetre services_;
    Grille g_;
    Regles regles_;
    vz::Hasard hasard_;
    std::uint32_t numeroDonne_ = kDonneMin;           // the deal on the board
    std::optional<std::uint32_t> donneDemandee_;       // the number the next deal takes
    bool duJourDemande_ = false;                       // the next deal is the deal of the day

    QWidget* client_ = nullptr;
    Plateau* Frame1_ = nullptr;
    PanneauScore* fraScore_ = nullptr;
    QLabel* Label1_ = nullptr;
    QLabel* lblPoints_ = nullptr;
    QLabel* Label2_ = nullptr;
    QLabel* lblTotal_ = nullptr;
    QMenu* mnuFigures_ = nullptr;
    QAction* mnuUndo_ = nullptr;
    QAction* mnuRejouer_ = nullptr;
    QAction* mnuIndice_ = nullptr;
    std::unique_ptr<Indice> indice_; // declared after the model it reads, so gone before it
    AccesMeilleure* meilleure_ = nullptr; // the best-game window of the deal
    SuiviPartie* suivi_ = nullptr;        // the games' record
    QAction* mnuDonneDuJour_ = nullptr;
    AccesRevue* revue_ = nullptr;         // the review window
    std::unique_ptr<CoupsJoues> coupsJoues_; // the moves of this game and of the last one
    AccesJournal* journal_ = nullptr;     // Mes parties

    enum class Vue { Plateau, FinDePartie, Statistiques };
    Vue vue_ = Vue::Plateau;      // what held the keyboard at the last refresh
    bool plateauJouable_ = true;  // the board was shown and enabled then

    // The score labels as designed, shrunk on a window narrower than the design needs.
    DessinAEchelle dessinEtiquettes_;

    int passes_ = 0;              // layout passes run so far
    double hauteurVoulue_ = 0;    // outer height the load set, twips
    CadreFenetre* cadreFenetre_ = nullptr; // the window manager's frame
    QMargins cadre_;              // that frame as last fitted to
    bool montree_ = false;        // shown once already
    bool sauvegardeEchouee_ = false;
};

} // namespace vz
