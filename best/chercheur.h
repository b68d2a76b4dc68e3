// Runs the search for the best game on a worker thread and hands its results back to
// the interface thread, which never waits on it.
#pragma once

#include "rules/donne.h"
#include "search/recherche.h"

#include <QObject>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace vz {

class Chercheur : public QObject {
    Q_OBJECT

public:
    explicit Chercheur(QObject* parent = nullptr);
    // Stops the search and lets the worker end; it stops within one playout.
    ~Chercheur() override;

    // Searches `depart` for at most `duree`, stopping first a search under way, whose
    // results are then dropped. Nothing runs until this is called. `depuis`: a whole game
    // from `depart` found before, which the search improves on.
    void Lancer(const Couleurs& depart, std::chrono::milliseconds duree, std::uint64_t graine = 1,
                std::vector<int> depuis = {});
    // Stops the search now; `fini` follows with the best game found so far.
    void Arreter();
    bool EnCours() const { return enCours_; }
    // The best game found so far by the last search; empty before the first result.
    const recherche::Partie& Meilleure() const { return meilleure_; }

signals:
    // Each better game, as found.
    void amelioration(const vz::recherche::Partie& partie);
    // The search ended: its time ran out, it was stopped, or the position was done.
    void fini(const vz::recherche::Partie& meilleure);

private:
    void Attendre();

    std::jthread travailleur_;
    std::shared_ptr<std::atomic<bool>> arret_;
    std::uint64_t generation_ = 0; // results of an earlier search are dropped
    bool enCours_ = false;
    recherche::Partie meilleure_;
};

} // namespace vz
