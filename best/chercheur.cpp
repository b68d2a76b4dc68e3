// The search on a worker thread.
#include "chercheur.h"

#include "platform/fil_de_fond.h"
#include "search/parallele.h"


namespace vz {

Chercheur::Chercheur(QObject* parent) : QObject(parent) {}

Chercheur::~Chercheur() { Attendre(); }

void Chercheur::Attendre()
{
    if (arret_)
        arret_->store(true);
    if (travailleur_.joinable())
        travailleur_.join(); // the search sees the stop before its next playout
}

void Chercheur::Lancer(const Couleurs& depart, std::chrono::milliseconds duree, std::uint64_t graine,
                       std::vector<int> depuis)
{
    Attendre();
    ++generation_;
    arret_ = std::make_shared<std::atomic<bool>>(false);
    enCours_ = true;
    meilleure_ = {};

    // Results cross to the interface thread as queued calls on this object.
    auto versInterface = VersObjet(this, &Chercheur::generation_);
    const auto fin = std::chrono::steady_clock::now() + duree;
    const recherche::Allure allure = recherche::AllurePour(duree);
    travailleur_ = std::jthread([depart, graine, fin, allure, arret = arret_, versInterface, depuis = std::move(depuis)] {
        CederLaPriorite(); // a click's repaint comes first; the search runs as well without it
        recherche::Controle controle;
        controle.allure = allure;
        controle.continuer = [&] { return !arret->load(std::memory_order_relaxed) && std::chrono::steady_clock::now() < fin; };
        controle.amelioration = [&](const recherche::Partie& partie) {
            versInterface([partie](Chercheur& c) {
                c.meilleure_ = partie;
                emit c.amelioration(partie);
            });
        };
        // Asked once: every search starts from it.
        controle.apport = [&depuis](std::vector<int>& coups) {
            coups = depuis;
            return !coups.empty();
        };
        // Every core; the searches' threads take this one's lowered priority.
        const recherche::Partie meilleure = recherche::ChercherPartout(depart, graine, controle);
        versInterface([meilleure](Chercheur& c) {
            c.meilleure_ = meilleure;
            c.enCours_ = false;
            emit c.fini(meilleure);
        });
    });
}

void Chercheur::Arreter()
{
    if (arret_)
        arret_->store(true);
}

} // namespace vz
