// The main window's record of its games.
#include "suivi_partie.h"

#include "history/lignes_connues.h"

#include "best/acces_meilleure.h"
#include "best/partie_verifiee.h"
#include "review/acces_revue.h"
#include "platform/application.h"
#include "platform/premiere_image.h"
#include "rules/coups_texte.h"
#include "rules/grille.h"
#include "search/recherche.h"

#include <QMessageBox>
#include <QWidget>

#include <algorithm>
#include <charconv>

namespace vz {

namespace {

int Total(const Grille& g)
{
    int total = 0;
    std::from_chars(g.lblTotal.data(), g.lblTotal.data() + g.lblTotal.size(), total);
    return total;
}

} // namespace

SuiviPartie::SuiviPartie(QWidget* fenetre) : QObject(fenetre), fenetre_(fenetre)
{
    connect(this, &SuiviPartie::avis, this, &SuiviPartie::Annoncer, Qt::QueuedConnection);
}

SuiviPartie::~SuiviPartie() = default;

void SuiviPartie::Demarrer(std::string chemin)
{
    chemin_ = std::move(chemin);
    // The worker starts and the file opens once the window's first frame is painted:
    // start-up neither waits on the disk nor spends a cycle on the store before then.
    ApresPremiereImage(*fenetre_, this, [this] { Creer()->Ouvrir(); });
    if (ouverte_)
        Ecrire();
}

historique::Enregistreur* SuiviPartie::Creer()
{
    if (!enregistreur_) {
        enregistreur_ = std::make_unique<historique::Enregistreur>(chemin_);
        // Called on the worker: the notice crosses to the interface thread as a queued signal.
        enregistreur_->SurAvis([this](const std::string& texte) { emit avis(QString::fromStdString(texte)); });
    }
    return enregistreur_.get();
}

void SuiviPartie::NouvelleDonne(std::uint32_t donne, bool duJour)
{
    if (ouverte_) {
        partie_.etat = historique::Etat::Abandonnee;
        partie_.fin = historique::MaintenantIso();
        Ecrire();
    }
    ouverte_ = false;
    coups_.clear();
    restantesAvant_.clear();
    partie_ = historique::Partie{};
    partie_.cle = historique::NouvelleCle();
    partie_.donne = donne;
    partie_.duJour = duJour;
    partie_.debut = historique::MaintenantIso();
}

void SuiviPartie::Retire(int cellule, const Grille& g, int restantes)
{
    if (partie_.etat != historique::Etat::EnCours)
        return;
    coups_.push_back(cellule);
    // The undo's snapshot holds the board before this removal: what an undo gives back.
    restantesAvant_.push_back(static_cast<int>(
        std::count_if(g.SauveVisible.begin() + 1, g.SauveVisible.end(), [](std::int16_t v) { return v != 0; })));
    partie_.coups = EcrireCoups(coups_);
    partie_.score = Total(g);
    partie_.restantes = restantes;
    partie_.indice = partie_.indice || g.IndiceDemande;
    ouverte_ = true;
    Ecrire();
}

void SuiviPartie::Annule()
{
    if (!ouverte_ || coups_.empty())
        return;
    coups_.pop_back();
    partie_.restantes = restantesAvant_.back();
    restantesAvant_.pop_back();
    partie_.coups = EcrireCoups(coups_);
    ++partie_.annulations; // the total keeps the undone removal's points
    Ecrire();
}

void SuiviPartie::Terminee(const Grille& g, int restantes)
{
    if (!ouverte_)
        return;
    partie_.score = Total(g);
    partie_.restantes = restantes;
    partie_.indice = partie_.indice || g.IndiceDemande;
    partie_.etat = historique::Etat::Terminee;
    partie_.fin = historique::MaintenantIso();
    ouverte_ = false;
    Ecrire();
}

void SuiviPartie::Suivre(const Grille& g)
{
    if (ouverte_ && g.IndiceDemande && !partie_.indice) {
        partie_.indice = true;
        Ecrire();
    }
}

void SuiviPartie::Quitter()
{
    if (ouverte_) {
        partie_.etat = historique::Etat::Abandonnee;
        partie_.fin = historique::MaintenantIso();
        ouverte_ = false;
        Ecrire();
    }
    if (enregistreur_)
        enregistreur_->Quitter();
}

void SuiviPartie::Relier(AccesMeilleure& meilleure)
{
    meilleure.scoreJoueur = [this](std::uint32_t donne) -> std::optional<int> {
        historique::Historique* base = Lecture();
        return base ? base->MeilleurScore(donne) : std::nullopt;
    };
    meilleure.meilleureConnue = [this](std::uint32_t donne) -> std::optional<recherche::Partie> {
        historique::Historique* base = Lecture();
        const auto trouvee = base ? base->Meilleure(donne) : std::nullopt;
        if (!trouvee)
            return std::nullopt;
        std::optional<std::vector<int>> coups = LireCoups(trouvee->coups);
        if (!coups)
            return std::nullopt; // a game that does not read is searched again
        return recherche::Partie{std::move(*coups), trouvee->score, 0};
    };
    meilleure.garder = [this](std::uint32_t donne, const recherche::Partie& partie) { Garder(donne, partie); };
}

void SuiviPartie::Relier(AccesRevue& revue)
{
    revue.meilleureConnue = [this](std::uint32_t donne) -> std::optional<int> {
        historique::Historique* base = Lecture();
        const auto trouvee = base ? base->Meilleure(donne) : std::nullopt;
        return trouvee ? std::optional<int>(trouvee->score) : std::nullopt;
    };
    revue.garder = [this](std::uint32_t donne, const recherche::Partie& partie) { Garder(donne, partie); };
    revue.connue = [this](std::uint32_t donne, const Couleurs& position) { return LigneConnue(donne, position); };
    revue.garderAnalyse = [this](std::uint32_t donne, const Couleurs& depart, const std::vector<int>& coups,
                                 const recherche::Revue& trouvee) {
        if (!chemin_.empty())
            Creer()->EnregistrerPositions(historique::PositionsDeLaRevue(depart, coups, donne, trouvee));
    };
}

std::optional<recherche::LigneConnue> SuiviPartie::LigneConnue(std::uint32_t donne, const Couleurs& position)
{
    const std::string texte = historique::TextePosition(position);
    historique::Historique* base = Lecture();
    std::optional<historique::PositionConnue> gardee = base ? base->Position(texte) : std::nullopt;
    // What a review found a moment ago may still wait to be written.
    if (const auto attendue = enregistreur_ ? enregistreur_->PositionAttendue(texte) : std::nullopt)
        gardee = gardee ? historique::PositionFusionnee(*gardee, *attendue) : *attendue;
    std::optional<recherche::LigneConnue> ligne = gardee ? historique::LigneGardee(*gardee) : std::nullopt;
    // The deal's first board: the best game any window found for the deal counts as well,
    // so that the deal has one best everywhere.
    if (base && position == DonneNumero(donne)) {
        if (const auto meilleure = base->Meilleure(donne); meilleure && (!ligne || meilleure->score > ligne->points)) {
            if (std::optional<std::vector<int>> coups = LireCoups(meilleure->coups))
                ligne = recherche::LigneConnue{std::move(*coups), meilleure->score, false,
                                               ligne ? ligne->secondes : 0};
        }
    }
    return ligne;
}

bool SuiviPartie::Garder(std::uint32_t donne, const recherche::Partie& partie)
{
    // A search's score is a claim: only a game the rules replay from the deal's first
    // board, to its end and to that score, becomes the deal's best.
    if (chemin_.empty() || !PartieVerifiee(DonneNumero(donne), partie))
        return false;
    Creer()->EnregistrerMeilleure({donne, partie.score, EcrireCoups(partie.coups), recherche::kVersionRecherche,
                                   historique::MaintenantIso()});
    Creer()->EnregistrerPositions(historique::PositionsDeLaLigne(DonneNumero(donne), donne, partie, 0));
    return true;
}

void SuiviPartie::GarderLigne(std::uint32_t donne, const Couleurs& position, const recherche::Partie& partie,
                              double secondes)
{
    if (chemin_.empty())
        return;
    Creer()->EnregistrerPositions(historique::PositionsDeLaLigne(position, donne, partie, secondes));
    // From the deal's first board, a whole game: the deal's best when it is better (the
    // recorder keeps the better of two for a deal, and its boards are kept just above).
    if (position == DonneNumero(donne) && PartieVerifiee(position, partie))
        Creer()->EnregistrerMeilleure({donne, partie.score, EcrireCoups(partie.coups), recherche::kVersionRecherche,
                                       historique::MaintenantIso()});
}

historique::Historique* SuiviPartie::Lecture()
{
    if (chemin_.empty())
        return nullptr;
    if (!lecture_ || !lecture_->Ouverte())
        lecture_ = std::make_unique<historique::Historique>(chemin_, historique::Acces::Lecture);
    return lecture_->Ouverte() ? lecture_.get() : nullptr;
}

std::string SuiviPartie::MisDeCote() const
{
    return enregistreur_ ? enregistreur_->MisDeCote() : std::string();
}

std::string SuiviPartie::Erreur() const
{
    return enregistreur_ ? enregistreur_->Erreur() : std::string();
}

std::string SuiviPartie::EnAttente() const
{
    return enregistreur_ ? historique::TexteAttente(enregistreur_->EnAttente()) : std::string();
}

void SuiviPartie::Ecrire()
{
    if (!chemin_.empty())
        Creer()->Enregistrer(partie_);
}

void SuiviPartie::Annoncer(const QString& texte)
{
    if (annoncer) {
        annoncer(texte);
        return;
    }
    // Not modal: the player reads it when they like, and the game goes on beneath.
    auto* boite = new QMessageBox(QMessageBox::Information, QString::fromLatin1(kTitreApplication), texte,
                                  QMessageBox::Ok, fenetre_);
    boite->setObjectName(QStringLiteral("avisHistorique"));
    boite->setAttribute(Qt::WA_DeleteOnClose);
    boite->setModal(false);
    boite->show();
}

} // namespace vz
