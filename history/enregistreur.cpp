// Records games on a worker thread with its own connection.
#include "enregistreur.h"

#include <algorithm>
#include <cerrno>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vz::historique {

Enregistreur::Enregistreur(std::string chemin) : chemin_(std::move(chemin))
{
    travailleur_ = std::thread([this] { Travailler(); });
}

Enregistreur::~Enregistreur()
{
    {
        std::lock_guard garde(verrou_);
        fin_ = true;
    }
    signal_.notify_all();
    travailleur_.join();
}

void Enregistreur::SurMiseDeCote(std::function<void(const std::string&)> quand)
{
    std::lock_guard garde(verrou_);
    surMiseDeCote_ = std::move(quand);
}

void Enregistreur::Ouvrir()
{
    Ajouter(Tache{});
}

void Enregistreur::Enregistrer(const Partie& partie)
{
    {
        std::lock_guard garde(verrou_);
        // A removal made while the disk is slow replaces the game's state still waiting:
        // the worker writes the latest, and the queue never grows with the moves.
        for (Tache& tache : file_) {
            if (tache.partie && tache.partie->cle == partie.cle) {
                tache.partie = partie;
                return;
            }
        }
    }
    Ajouter(Tache{partie, std::nullopt});
}

void Enregistreur::EnregistrerMeilleure(const MeilleureTrouvee& trouvee)
{
    Ajouter(Tache{std::nullopt, trouvee});
}

void Enregistreur::Ajouter(Tache tache)
{
    {
        std::lock_guard garde(verrou_);
        file_.push_back(std::move(tache));
    }
    signal_.notify_all();
}

void Enregistreur::Vider()
{
    std::unique_lock garde(verrou_);
    signal_.wait(garde, [this] { return file_.empty() && !occupe_; });
}

std::string Enregistreur::MisDeCote() const
{
    std::lock_guard garde(verrou_);
    return misDeCote_;
}

std::string Enregistreur::Erreur() const
{
    std::lock_guard garde(verrou_);
    return erreur_;
}

void Enregistreur::Travailler()
{
    // A click's frame comes first: on a busy machine the interface thread gets the
    // processor before a write that nobody waits for. With PRIO_PROCESS and a thread id,
    // Linux sets that thread's nice alone.
    const auto fil = static_cast<id_t>(::gettid());
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, fil);
    if (nice != -1 || errno == 0)
        ::setpriority(PRIO_PROCESS, fil, std::min(nice + 10, 19));

    std::optional<Historique> base;
    std::unique_lock garde(verrou_);
    for (;;) {
        signal_.wait(garde, [this] { return fin_ || !file_.empty(); });
        if (file_.empty())
            break; // fin_, and everything written
        Tache tache = std::move(file_.front());
        file_.pop_front();
        occupe_ = true;
        garde.unlock();
        Executer(base, tache);
        garde.lock();
        occupe_ = false;
        signal_.notify_all();
    }
}

// Runs on the worker, without the lock. A file that could not be opened is tried again at
// the next write: a disk that was full may have room now.
void Enregistreur::Executer(std::optional<Historique>& base, const Tache& tache)
{
    std::string erreur;
    // Opening early checks the file and closes the games of a program that stopped; with
    // no file yet there is nothing to check, and none is made before a game is recorded.
    struct stat st;
    if (!tache.partie && !tache.meilleure && ::lstat(chemin_.c_str(), &st) != 0 && errno == ENOENT)
        return;
    if (!base || !base->Ouverte()) {
        base.reset();
        base.emplace(chemin_);
        if (!base->MisDeCote().empty()) {
            std::function<void(const std::string&)> quand;
            {
                std::lock_guard garde(verrou_);
                misDeCote_ = base->MisDeCote();
                quand = surMiseDeCote_;
            }
            if (quand)
                quand(base->MisDeCote());
        }
        erreur = base->Erreur();
    }
    if (base->Ouverte()) {
        if (tache.partie)
            base->Enregistrer(*tache.partie);
        else if (tache.meilleure)
            base->EnregistrerMeilleure(*tache.meilleure);
        erreur = base->Erreur();
    }
    std::lock_guard garde(verrou_);
    erreur_ = erreur;
}

} // namespace vz::historique
