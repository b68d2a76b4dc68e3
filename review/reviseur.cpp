// The review on a worker thread.
#include "reviseur.h"

#include "revue_gardee.h"

#include "platform/fil_de_fond.h"

#include <map>

namespace vz {

Reviseur::Reviseur(Moteur moteur, QObject* parent) : QObject(parent), moteur_(std::move(moteur)) {}

// The worker's jthread asks it to stop and waits: the engine sees the stop before its next
// playout.
Reviseur::~Reviseur() = default;

void Reviseur::Lancer(const Couleurs& depart, const std::vector<int>& coups, const ReglageRevue& reglage)
{
    if (travailleur_.joinable()) {
        travailleur_.request_stop();
        travailleur_.join();
    }
    enCours_ = true;
    ++generation_;

    // What is known is read here, where the history's connection lives; the worker only
    // looks it up.
    std::map<Couleurs, recherche::LigneConnue> connues;
    if (reglage.connue) {
        for (const Couleurs& position : recherche::PositionsDe(depart, coups))
            if (std::optional<recherche::LigneConnue> ligne = reglage.connue(position))
                connues.emplace(position, std::move(*ligne));
    }
    // A longer analysis goes on from the lines the review before it found, where they are
    // better than those kept.
    if (reglage.depuis) {
        const std::vector<Couleurs> positions = recherche::PositionsDe(depart, coups);
        for (std::size_t k = 0; k < positions.size() && k < reglage.depuis->lignes.size(); ++k) {
            const recherche::LigneConnue& ligne = reglage.depuis->lignes[k];
            const auto [place, nouvelle] = connues.emplace(positions[k], ligne);
            if (!nouvelle && ligne.points > place->second.points)
                place->second = ligne;
        }
    }

    // Results cross to the interface thread as queued calls on this object.
    auto versInterface = VersObjet(this, &Reviseur::generation_);
    const auto fin = std::chrono::steady_clock::now() + reglage.duree;
    travailleur_ = std::jthread([moteur = moteur_, depart, coups, reglage, fin, versInterface,
                                 connues = std::move(connues)](std::stop_token arret) {
        CederLaPriorite(); // a click's repaint comes first
        recherche::ControleRevue controle;
        controle.playoutsMax = reglage.playoutsMax;
        controle.fils = reglage.fils;
        controle.duree = reglage.sansFin ? std::chrono::milliseconds(0) : reglage.duree;
        controle.continuer = [&] {
            return !arret.stop_requested() && (reglage.sansFin || std::chrono::steady_clock::now() < fin);
        };
        controle.connue = [&connues](const Couleurs& position) -> std::optional<recherche::LigneConnue> {
            const auto trouvee = connues.find(position);
            if (trouvee == connues.end())
                return std::nullopt;
            return trouvee->second;
        };
        // A longer analysis shows the better of its values and those it goes on from.
        const auto gardee = [&](const recherche::Revue& revue) {
            return reglage.depuis ? Garder(*reglage.depuis, revue) : revue;
        };
        controle.progres = [&](const recherche::Revue& trouvee) {
            versInterface([revue = gardee(trouvee)](Reviseur& r) { emit r.progres(revue); });
        };
        const recherche::Revue revue = gardee(moteur(depart, coups, reglage.graine, controle));
        versInterface([revue](Reviseur& r) {
            r.enCours_ = false;
            emit r.fini(revue);
        });
    });
}

void Reviseur::Arreter()
{
    travailleur_.request_stop();
}

void Reviseur::Abandonner()
{
    travailleur_.request_stop();
    ++generation_;
    enCours_ = false;
}

} // namespace vz
