// Records games on a worker thread with its own connection; what cannot be written waits.
#include "enregistreur.h"

#include <algorithm>
#include <cerrno>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vz::historique {

namespace {

using namespace std::chrono_literals;

// Another program's lock: the first write waits as long as a second copy's write takes;
// once the file is known locked, and at quit, a try gives up soon, to come back later.
constexpr auto AttenteOccupation = 2000ms;
constexpr auto AttenteCourte = 300ms;
// The journal is checkpointed into the file every so many writes (and at each game's end),
// so that parties.sqlite alone holds nearly everything.
constexpr int EcrituresParConsolidation = 32;

} // namespace

Enregistreur::Enregistreur(std::string chemin) : chemin_(std::move(chemin))
{
    std::lock_guard garde(verrou_);
    Demarrer();
}

Enregistreur::~Enregistreur()
{
    Quitter();
}

// With the lock held, and no worker running.
void Enregistreur::Demarrer()
{
    if (travailleur_.joinable())
        travailleur_.join();
    fin_ = false;
    termine_ = false;
    // A worker started again after a quit reads back the file that quit left.
    fichiersLus_ = false;
    travailleur_ = std::thread([this] { Travailler(); });
}

void Enregistreur::SurAvis(std::function<void(const std::string&)> quand)
{
    std::lock_guard garde(verrou_);
    surAvis_ = std::move(quand);
}

void Enregistreur::Ouvrir()
{
    {
        std::lock_guard garde(verrou_);
        ouvrir_ = true;
    }
    Ajouter();
}

void Enregistreur::Enregistrer(const Partie& partie)
{
    {
        std::lock_guard garde(verrou_);
        // A removal made while the disk is slow or the file locked replaces the game's state
        // still waiting: the worker writes the latest, and what waits never grows with the moves.
        parties_[partie.cle] = PartieEnAttente{partie, ++version_};
    }
    Ajouter();
}

void Enregistreur::EnregistrerMeilleure(const MeilleureTrouvee& trouvee)
{
    {
        std::lock_guard garde(verrou_);
        const auto [place, nouvelle] = meilleures_.try_emplace(trouvee.donne, trouvee);
        if (!nouvelle && trouvee.score > place->second.score)
            place->second = trouvee;
    }
    Ajouter();
}

void Enregistreur::EnregistrerPositions(const std::vector<PositionConnue>& positions)
{
    {
        std::lock_guard garde(verrou_);
        for (const PositionConnue& p : positions) {
            const auto [place, nouvelle] = positions_.try_emplace(p.position, p);
            if (!nouvelle)
                place->second = PositionFusionnee(place->second, p);
        }
    }
    Ajouter();
}

std::optional<PositionConnue> Enregistreur::PositionAttendue(const std::string& position) const
{
    std::lock_guard garde(verrou_);
    const auto place = positions_.find(position);
    if (place == positions_.end())
        return std::nullopt;
    return place->second;
}

void Enregistreur::Ajouter()
{
    {
        std::lock_guard garde(verrou_);
        ++demandes_;
        if (termine_)
            Demarrer();
    }
    signal_.notify_all();
}

void Enregistreur::Vider()
{
    std::unique_lock garde(verrou_);
    const std::uint64_t cible = demandes_;
    // A try of its own (the timed one) may be under way: its outcome is waited for too.
    signal_.wait(garde, [&] { return (tentees_ >= cible && !enCours_) || termine_; });
}

void Enregistreur::Quitter()
{
    {
        std::lock_guard garde(verrou_);
        if (termine_)
            return;
        fin_ = true;
        ++demandes_;
    }
    signal_.notify_all();
    travailleur_.join();
    {
        std::lock_guard garde(verrou_);
        termine_ = true;
    }
    signal_.notify_all();
}

void Enregistreur::Reprise(std::chrono::milliseconds periode)
{
    {
        std::lock_guard garde(verrou_);
        reprise_ = periode;
    }
    signal_.notify_all();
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

Attente Enregistreur::EnAttente() const
{
    std::lock_guard garde(verrou_);
    Attente attente;
    if (!enPanne_)
        return attente;
    for (const auto& [cle, enAttente] : parties_) {
        ++attente.parties;
        attente.coups += NombreCoups(enAttente.partie.coups);
    }
    attente.meilleures = static_cast<int>(meilleures_.size());
    return attente;
}

std::string Enregistreur::FichierEnAttente() const
{
    std::lock_guard garde(verrou_);
    return fichierEnAttente_;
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
        const auto demande = [this] { return fin_ || tentees_ != demandes_; };
        // While something waits to be written, it is tried again now and then without a
        // new write to prompt it; with nothing waiting, the worker sleeps until asked.
        if (parties_.empty() && meilleures_.empty() && positions_.empty())
            signal_.wait(garde, demande);
        else
            signal_.wait_for(garde, reprise_, demande);
        const bool fin = fin_;
        const std::uint64_t vues = demandes_;
        enCours_ = true;
        garde.unlock();
        Passe(base, fin);
        if (fin)
            Terminer(base);
        garde.lock();
        tentees_ = vues;
        enCours_ = false;
        signal_.notify_all();
        if (fin)
            return;
    }
}

// Runs on the worker, without the lock: tries everything that waits, in one go, and stops
// at the first failure (the next would fail the same way, each after a wait).
void Enregistreur::Passe(std::optional<Historique>& base, bool derniere)
{
    if (!fichiersLus_)
        ReprendreFichiers();
    std::vector<PartieEnAttente> parties;
    std::vector<MeilleureTrouvee> meilleures;
    std::vector<PositionConnue> positions;
    bool ouvrir = false;
    {
        std::lock_guard garde(verrou_);
        for (const auto& [cle, enAttente] : parties_)
            parties.push_back(enAttente);
        for (const auto& [donne, trouvee] : meilleures_)
            meilleures.push_back(trouvee);
        for (const auto& [cle, position] : positions_)
            positions.push_back(position);
        ouvrir = std::exchange(ouvrir_, false);
    }
    if (parties.empty() && meilleures.empty() && positions.empty()) {
        // Opening early checks the file and closes the games of a program that stopped;
        // with no file yet there is nothing to check, and none is made before a game is
        // recorded.
        struct stat st;
        if (!ouvrir || (base && base->Ouverte()) || (::lstat(chemin_.c_str(), &st) != 0 && errno == ENOENT)) {
            RetirerFichiersEcrits(); // files that held nothing readable
            return;
        }
    }

    std::string erreur;
    bool echec = !OuvrirBase(base, erreur);
    if (!echec) {
        base->DelaiOccupation(derniere || occupee_ ? AttenteCourte : AttenteOccupation);
        bool finDePartie = false;
        for (const PartieEnAttente& enAttente : parties) {
            if (!base->Enregistrer(enAttente.partie)) {
                echec = true;
                break;
            }
            finDePartie = finDePartie || enAttente.partie.etat != Etat::EnCours;
            ++depuisConsolidation_;
            std::lock_guard garde(verrou_);
            const auto place = parties_.find(enAttente.partie.cle);
            if (place != parties_.end() && place->second.version == enAttente.version)
                parties_.erase(place);
        }
        for (std::size_t i = 0; !echec && i < meilleures.size(); ++i) {
            const MeilleureTrouvee& trouvee = meilleures[i];
            // False as well when a better one is stored: only an error keeps it waiting.
            if (!base->EnregistrerMeilleure(trouvee) && !base->Erreur().empty()) {
                echec = true;
                break;
            }
            std::lock_guard garde(verrou_);
            const auto place = meilleures_.find(trouvee.donne);
            if (place != meilleures_.end() && place->second.score == trouvee.score && place->second.coups == trouvee.coups)
                meilleures_.erase(place);
        }
        // Analysis goes in last, all in one transaction: a game is never kept waiting by it.
        if (!echec && !positions.empty()) {
            if (!base->EnregistrerPositions(positions)) {
                echec = true;
            } else {
                std::lock_guard garde(verrou_);
                for (const PositionConnue& ecrite : positions) {
                    const auto place = positions_.find(ecrite.position);
                    if (place != positions_.end() && place->second.points == ecrite.points &&
                        place->second.secondes == ecrite.secondes && place->second.exacte == ecrite.exacte)
                        positions_.erase(place);
                }
            }
        }
        if (echec) {
            erreur = base->Erreur();
            // Another program's lock passes: the connection stays. Anything else (a full
            // disk, a file or folder made read-only) is opened again at the next try, so
            // that a place made writable again is written.
            occupee_ = base->Occupee();
            if (!occupee_)
                base.reset();
        } else {
            occupee_ = false;
            if (finDePartie || depuisConsolidation_ >= EcrituresParConsolidation) {
                base->Consolider(false);
                depuisConsolidation_ = 0;
            }
        }
    }

    {
        std::lock_guard garde(verrou_);
        erreur_ = erreur;
        enPanne_ = echec && (!parties_.empty() || !meilleures_.empty() || !positions_.empty());
    }
    RetirerFichiersEcrits();
}

// Once nothing waits, every record of the files of earlier runs is in the history.
void Enregistreur::RetirerFichiersEcrits()
{
    std::vector<std::string> ecrits;
    {
        std::lock_guard garde(verrou_);
        if (parties_.empty() && meilleures_.empty() && positions_.empty())
            ecrits.swap(lus_);
    }
    for (const std::string& fichier : ecrits)
        ::unlink(fichier.c_str());
}

bool Enregistreur::OuvrirBase(std::optional<Historique>& base, std::string& erreur)
{
    if (base && base->Ouverte())
        return true;
    base.reset();
    base.emplace(chemin_);
    if (!base->MisDeCote().empty()) {
        std::lock_guard garde(verrou_);
        misDeCote_ = base->MisDeCote();
    }
    Annoncer(base->Avis());
    if (base->Ouverte())
        return true;
    erreur = base->Erreur();
    if (erreur.empty())
        erreur = "L'historique " + chemin_ + " ne peut pas être ouvert.";
    occupee_ = base->Occupee();
    base.reset();
    return false;
}

// The files of what waited when earlier runs ended: their records wait again, here. A
// game already waiting is newer than any file's; a best keeps the better; the file goes
// once all is written, so reading one twice (two copies starting together) is harmless.
void Enregistreur::ReprendreFichiers()
{
    fichiersLus_ = true;
    for (const std::string& fichier : FichiersEnAttente(chemin_)) {
        const std::optional<std::string> texte = LireFichierEnAttente(fichier);
        if (!texte)
            continue; // not a plain file: not ours, left alone
        const historique::EnAttente lu = LireEnAttente(*texte);
        std::lock_guard garde(verrou_);
        for (const Partie& partie : lu.parties)
            if (!parties_.contains(partie.cle))
                parties_[partie.cle] = PartieEnAttente{partie, ++version_};
        for (const MeilleureTrouvee& trouvee : lu.meilleures) {
            const auto [place, nouvelle] = meilleures_.try_emplace(trouvee.donne, trouvee);
            if (!nouvelle && trouvee.score > place->second.score)
                place->second = trouvee;
        }
        for (const PositionConnue& position : lu.positions) {
            const auto [place, nouvelle] = positions_.try_emplace(position.position, position);
            if (!nouvelle)
                place->second = PositionFusionnee(place->second, position);
        }
        lus_.push_back(fichier);
    }
}

// After the last try at quit: the journal into the file, then what still waits into a
// file of its own beside the history, which replaces the files read at start.
void Enregistreur::Terminer(std::optional<Historique>& base)
{
    if (base && base->Ouverte()) {
        base->DelaiOccupation(AttenteCourte);
        base->Consolider(true);
    }
    base.reset();
    historique::EnAttente reste;
    {
        std::lock_guard garde(verrou_);
        fichierEnAttente_.clear();
        for (const auto& [cle, enAttente] : parties_)
            reste.parties.push_back(enAttente.partie);
        for (const auto& [donne, trouvee] : meilleures_)
            reste.meilleures.push_back(trouvee);
        for (const auto& [cle, position] : positions_) {
            reste.positions.push_back(position);
            if (reste.positions.back().date.empty())
                reste.positions.back().date = MaintenantIso();
        }
    }
    if (reste.Vide())
        return;
    const std::string fichier = DeposerEnAttente(chemin_, reste);
    if (fichier.empty())
        return; // nowhere to keep it: what waits ends with the program
    std::vector<std::string> remplaces;
    {
        std::lock_guard garde(verrou_);
        fichierEnAttente_ = fichier;
        parties_.clear();
        meilleures_.clear();
        positions_.clear();
        enPanne_ = false;
        remplaces.swap(lus_);
    }
    for (const std::string& ancien : remplaces)
        ::unlink(ancien.c_str());
}

void Enregistreur::Annoncer(const std::string& texte)
{
    if (texte.empty())
        return;
    std::function<void(const std::string&)> quand;
    {
        std::lock_guard garde(verrou_);
        if (!annonces_.insert(texte).second)
            return;
        quand = surAvis_;
    }
    if (quand)
        quand(texte);
}

} // namespace vz::historique
