// Records games off the interface thread: writes queue up for a worker that owns its own
// connection, so a slow disk or a locked database never holds up a click.
#pragma once

#include "historique.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace vz::historique {

class Enregistreur {
public:
    // Nothing is opened until the first write (or Ouvrir): start-up stays as quick.
    explicit Enregistreur(std::string chemin);
    // Writes what is queued, then ends the worker.
    ~Enregistreur();
    Enregistreur(const Enregistreur&) = delete;
    Enregistreur& operator=(const Enregistreur&) = delete;

    // Called once, on the worker, when the opening put an unreadable file aside (its new
    // name); set it before the first Ouvrir or write. The window tells the player.
    void SurMiseDeCote(std::function<void(const std::string&)> quand);

    // Opens the database now, on the worker (after the first frame, say), if the file is
    // there: a missing one is made at the first write.
    void Ouvrir();
    // Queues the game's state; the latest state of a game replaces one still queued.
    void Enregistrer(const Partie& partie);
    void EnregistrerMeilleure(const MeilleureTrouvee& trouvee);
    // Waits until everything queued is written (at quit: nothing is lost).
    void Vider();

    const std::string& Chemin() const { return chemin_; }
    // What the worker last met, for the history window: the file put aside when it was
    // unreadable, and why the last write failed ("" when it succeeded).
    std::string MisDeCote() const;
    std::string Erreur() const;

private:
    struct Tache {
        std::optional<Partie> partie;
        std::optional<MeilleureTrouvee> meilleure;
    };
    void Travailler();
    void Executer(std::optional<Historique>& base, const Tache& tache);
    void Ajouter(Tache tache);

    std::string chemin_;
    mutable std::mutex verrou_;
    std::condition_variable signal_;
    std::deque<Tache> file_;
    bool fin_ = false;
    bool occupe_ = false;
    std::string misDeCote_;
    std::string erreur_;
    std::function<void(const std::string&)> surMiseDeCote_;
    std::thread travailleur_;
};

} // namespace vz::historique
