// Runs the review of a game on a worker thread and hands its values to the interface
// thread as they improve; the interface thread never waits on it.
#pragma once

#include "rules/donne.h"
#include "search/revue.h"

#include <QObject>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

namespace vz {

// The review's budget: a time, and for tests a number of playouts and of threads.
struct ReglageRevue {
    std::chrono::milliseconds duree = std::chrono::seconds(15);
    std::uint64_t playoutsMax = UINT64_MAX;
    int fils = 0; // every core
    std::uint64_t graine = 1;
    // What earlier analysis kept from a position (the history's store), asked on the
    // interface thread for each position before the review starts; the review goes on
    // from it, so no value falls below it. Left empty, nothing is known.
    std::function<std::optional<recherche::LigneConnue>(const Couleurs&)> connue;
    // Open-ended: until stopped (or until playoutsMax, where a test sets it); `duree` is
    // then only the pace the positions' searches are shaped for.
    bool sansFin = false;
    // The review this one goes on from: its lines are known to the search (the better of
    // them and of `connue`'s), and what it shows never falls below its values.
    std::optional<recherche::Revue> depuis;
};

class Reviseur : public QObject {
    Q_OBJECT

public:
    // The engine that reviews; tests put a fake of their own in its place.
    using Moteur = std::function<recherche::Revue(const Couleurs&, const std::vector<int>&, std::uint64_t,
                                                  const recherche::ControleRevue&)>;

    explicit Reviseur(Moteur moteur, QObject* parent = nullptr);
    // Stops the review and lets the worker end: within one playout.
    ~Reviseur() override;

    // Reviews `coups` played from `depart`. Nothing runs until this is called.
    void Lancer(const Couleurs& depart, const std::vector<int>& coups, const ReglageRevue& reglage);
    // Stops the review now; `fini` follows with the values it has.
    void Arreter();
    // Stops the review and drops what it would still hand: nothing follows.
    void Abandonner();
    bool EnCours() const { return enCours_; }

signals:
    // The values improved: the first pass over every position, then each refinement.
    void progres(const vz::recherche::Revue& revue);
    // The review ended: its time ran out, it was stopped, or every position was done.
    void fini(const vz::recherche::Revue& revue);

private:
    Moteur moteur_;
    bool enCours_ = false;
    std::uint64_t generation_ = 0; // results of an earlier review are dropped
    std::jthread travailleur_; // last: it stops and ends before the rest goes
};

} // namespace vz
