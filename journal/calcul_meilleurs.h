// Searches deals one after another for their best game: "Calculer les meilleurs scores".
#pragma once

#include "best/chercheur.h"
#include "history/historique.h"

#include <QObject>

#include <chrono>
#include <cstdint>
#include <vector>

namespace vz {

class CalculMeilleurs : public QObject {
    Q_OBJECT

public:
    explicit CalculMeilleurs(QObject* parent = nullptr);

    // Searches each deal in turn for `duree`, on a worker: one search at a time, so a
    // long list never takes more than one processor.
    void Lancer(std::vector<std::uint32_t> donnes, std::chrono::milliseconds duree);
    // Stops: the deal being searched gives its best so far, the ones after are left.
    void Arreter();

    bool EnCours() const { return enCours_; }
    // The deal being searched: its rank from 0, and how many there are.
    int Rang() const { return rang_; }
    int Total() const { return static_cast<int>(donnes_.size()); }
    std::uint32_t Donne() const { return donnes_.empty() ? 0 : donnes_[static_cast<std::size_t>(rang_)]; }

signals:
    // A deal's search began.
    void donneCommencee(int rang, int total, std::uint32_t donne);
    // A deal's best game found, to store.
    void trouvee(const vz::historique::MeilleureTrouvee& meilleure);
    // The list is done, or was stopped.
    void termine(bool arrete);

private:
    void Commencer();
    void Fini(const recherche::Partie& partie);

    Chercheur chercheur_;
    std::vector<std::uint32_t> donnes_;
    std::chrono::milliseconds duree_{0};
    int rang_ = 0;
    bool enCours_ = false;
    bool arret_ = false;
};

} // namespace vz
