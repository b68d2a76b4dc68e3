// Records games off the interface thread: writes queue up for a worker that owns its own
// connection, so a slow disk or a locked database never holds up a click. What cannot be
// written (a full disk, the file locked by another program, a folder not writable) waits
// in memory and is written as soon as it can be; at quit, what still waits goes to a small
// file beside the history, which the next start writes in.
#pragma once

#include "en_attente.h"
#include "historique.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace vz::historique {

class Enregistreur {
public:
    // Nothing is opened until the first write (or Ouvrir): start-up stays as quick.
    explicit Enregistreur(std::string chemin);
    // Quitter(), if not done.
    ~Enregistreur();
    Enregistreur(const Enregistreur&) = delete;
    Enregistreur& operator=(const Enregistreur&) = delete;

    // Called on the worker with what an opening has to tell the player (a file put aside,
    // a folder in its place, a newer version's file), each text once. Set it before the
    // first Ouvrir or write. The window shows it.
    void SurAvis(std::function<void(const std::string& texte)> quand);

    // Opens the database now, on the worker (after the first frame, say), if the file is
    // there or something waits from an earlier run: a missing one is made at the first write.
    void Ouvrir();
    // Queues the game's state; the latest state of a game replaces one still waiting.
    void Enregistrer(const Partie& partie);
    // Queues a deal's best found; the better of two waiting for one deal is kept.
    void EnregistrerMeilleure(const MeilleureTrouvee& trouvee);
    // Queues what analysis found from positions; for one position waiting twice, the
    // better line and the longer time are kept.
    void EnregistrerPositions(const std::vector<PositionConnue>& positions);
    // A position's line still waiting to be written, for readers to take with the file's.
    std::optional<PositionConnue> PositionAttendue(const std::string& position) const;
    // Waits until everything queued has been tried: written, or kept to be tried again.
    void Vider();
    // The program ends: one last try with a short wait for another program's lock, then
    // what still waits is kept in a file beside the history. Never waits for long. A write
    // after it starts the worker again.
    void Quitter();

    // How often what waits is tried again, without a new write to prompt it.
    void Reprise(std::chrono::milliseconds periode);

    const std::string& Chemin() const { return chemin_; }
    // What the worker last met, for the history window: the file put aside when it was
    // unreadable, and why the last write failed ("" when it succeeded).
    std::string MisDeCote() const;
    std::string Erreur() const;
    // What waits while writing fails; nothing while writes go through.
    Attente EnAttente() const;
    // The file that kept what waited at the last Quitter, "" when none was needed.
    std::string FichierEnAttente() const;

private:
    struct PartieEnAttente {
        Partie partie;
        std::uint64_t version = 0; // which of its states: an older one written does not clear a newer
    };
    void Demarrer();
    void Travailler();
    void Passe(std::optional<Historique>& base, bool derniere);
    bool OuvrirBase(std::optional<Historique>& base, std::string& erreur);
    void RetirerFichiersEcrits();
    void ReprendreFichiers();
    void Terminer(std::optional<Historique>& base);
    void Ajouter();
    void Annoncer(const std::string& texte);

    std::string chemin_;
    mutable std::mutex verrou_;
    std::condition_variable signal_;
    std::map<std::string, PartieEnAttente> parties_;     // by key
    std::map<std::uint32_t, MeilleureTrouvee> meilleures_; // by deal
    std::map<std::string, PositionConnue> positions_;      // by position
    std::uint64_t version_ = 0;
    std::uint64_t demandes_ = 0; // calls made
    std::uint64_t tentees_ = 0;  // calls the worker has tried
    bool ouvrir_ = false;
    bool enCours_ = false; // the worker is trying
    bool fin_ = false;
    bool termine_ = true; // no worker running
    bool enPanne_ = false;
    bool fichiersLus_ = false;
    std::chrono::milliseconds reprise_{3000};
    std::vector<std::string> lus_; // files of earlier runs, removed once their records are written
    std::set<std::string> annonces_;
    std::string misDeCote_;
    std::string erreur_;
    std::string fichierEnAttente_;
    std::function<void(const std::string&)> surAvis_;
    // The worker's own: whether the last write met another program's lock, and the writes
    // since the journal was last checkpointed.
    bool occupee_ = false;
    int depuisConsolidation_ = 0;
    std::thread travailleur_;
};

} // namespace vz::historique
