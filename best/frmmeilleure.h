// The best-game window: searches a deal from its first board, then replays the best game
// found on a board of the main board's look.
#pragma once

#include "chercheur.h"
#include "rejeu.h"

#include "rules/donne.h"
#include "rules/grille.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace vz {

class LigneAnnonce;
class Plateau;

class frmMeilleure : public QWidget {
    Q_OBJECT

public:
    // Starts searching deal `numero`, whose first board is `depart`, for `duree` at most.
    // `references` and `fond` are the main board's pictures and background colour. Given
    // the deal's best game found before (`connue`), shows it at once and searches only
    // when asked ("Chercher encore").
    frmMeilleure(std::uint32_t numero, const Couleurs& depart, const std::array<Image, 6>& references,
                 std::uint32_t fond, std::chrono::milliseconds duree = std::chrono::seconds(10),
                 QWidget* parent = nullptr, std::optional<recherche::Partie> connue = std::nullopt);
    ~frmMeilleure() override;

    // A window that shows `partie`, played from `position` (any settled board: the
    // review's position before a move), without searching. `titre` is the window's,
    // `legende` stands where the search's score would.
    static frmMeilleure* MontrerPartie(const QString& titre, const QString& legende, const Couleurs& position,
                                       const recherche::Partie& partie, const std::array<Image, 6>& references,
                                       std::uint32_t fond, QWidget* parent = nullptr);

    std::uint32_t NumeroDonne() const { return numero_; }
    // The player's score on this deal, once finished; nothing before.
    void ScoreJoueur(std::optional<int> score);
    // Follows the main board's figure set and background colour.
    void Apparence(const std::array<Image, 6>& references, std::uint32_t fond);
    // Stops the search; the best game found so far is shown.
    void ArreterRecherche();
    // "Chercher encore": searches the deal again; the better of that game and the one
    // shown stays.
    void ChercherEncore();

    bool Cherche() const { return chercheur_.EnCours(); }
    // The game being watched; empty until the search ends.
    const Rejeu* rejeu() const { return rejeu_.get(); }
    Plateau* plateau() const { return plateau_; }

signals:
    // The search ended and its best game is ready to watch.
    void rechercheFinie();
    // A search ended (its time ran out, or it was stopped) with this game, to be kept.
    void trouvee(const vz::recherche::Partie& partie);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    struct SansRecherche {};
    // The window with the deal's board, nothing searched yet.
    frmMeilleure(std::uint32_t numero, const Couleurs& depart, const std::array<Image, 6>& references,
                 std::uint32_t fond, std::chrono::milliseconds duree, QWidget* parent, SansRecherche);

    void CreerControles();
    void Chercher(std::uint64_t graine);
    void Fini(const recherche::Partie& partie);
    void Montrer(int etape);
    void Lecture();
    void ArreterLecture();
    void Avancer();
    void PlacerBilles();

    std::uint32_t numero_;
    Couleurs depart_;
    std::array<Image, 6> references_;
    std::chrono::milliseconds duree_;
    Chercheur chercheur_;
    std::optional<recherche::Partie> connue_; // the best game shown, when it came from earlier searches
    std::unique_ptr<Rejeu> rejeu_; // the deal's first board while the search runs
    QElapsedTimer ecoule_;
    QTimer progression_;
    QTimer lecture_;

    QLabel* lblMeilleur_ = nullptr;
    QLabel* lblJoueur_ = nullptr;
    QProgressBar* barre_ = nullptr;
    QPushButton* cmdArreter_ = nullptr;
    QPushButton* cmdEncore_ = nullptr;
    QLabel* lblPoints_ = nullptr;
    QLabel* lblTotal_ = nullptr;
    Plateau* plateau_ = nullptr;
    QPushButton* cmdPrecedent_ = nullptr;
    QPushButton* cmdLecture_ = nullptr;
    QPushButton* cmdSuivant_ = nullptr;
    LigneAnnonce* lblCoup_ = nullptr;
};

} // namespace vz
