// The review on a worker thread.
#include "reviseur.h"

#include "platform/fil_de_fond.h"

#include <QMetaObject>
#include <QPointer>

namespace vz {

Reviseur::Reviseur(Moteur moteur, QObject* parent) : QObject(parent), moteur_(std::move(moteur)) {}

Reviseur::~Reviseur()
{
    Arreter();
    if (travailleur_.joinable())
        travailleur_.join(); // the engine sees the stop before its next playout
}

void Reviseur::Lancer(const Couleurs& depart, const std::vector<int>& coups, const ReglageRevue& reglage)
{
    Arreter();
    if (travailleur_.joinable())
        travailleur_.join();
    arret_ = std::make_shared<std::atomic<bool>>(false);
    enCours_ = true;

    // Results cross to the interface thread as queued calls on this object, dropped if
    // it is gone by then.
    QPointer<Reviseur> moi(this);
    auto versInterface = [moi](auto&& faire) {
        QMetaObject::invokeMethod(
            moi.data(),
            [moi, faire = std::forward<decltype(faire)>(faire)]() mutable {
                if (moi)
                    faire(*moi);
            },
            Qt::QueuedConnection);
    };
    const auto fin = std::chrono::steady_clock::now() + reglage.duree;
    travailleur_ = std::jthread([moteur = moteur_, depart, coups, reglage, fin, arret = arret_, versInterface] {
        CederLaPriorite(); // a click's repaint comes first
        recherche::ControleRevue controle;
        controle.playoutsMax = reglage.playoutsMax;
        controle.fils = reglage.fils;
        controle.duree = reglage.duree;
        controle.continuer = [&] {
            return !arret->load(std::memory_order_relaxed) && std::chrono::steady_clock::now() < fin;
        };
        controle.progres = [&](const recherche::Revue& revue) {
            versInterface([revue](Reviseur& r) { emit r.progres(revue); });
        };
        const recherche::Revue revue = moteur(depart, coups, reglage.graine, controle);
        versInterface([revue](Reviseur& r) {
            r.enCours_ = false;
            emit r.fini(revue);
        });
    });
}

void Reviseur::Arreter()
{
    if (arret_)
        arret_->store(true);
}

} // namespace vz
