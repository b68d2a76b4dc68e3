// Searches of one position on several threads, sharing their best games through the
// search's `apport`.
#include "parallele.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace vz::recherche {

namespace {

// Under a playout budget, the searches meet after each this many playouts of their own.
// The short shape asks for games from elsewhere every 400 playouts: meeting more often
// would only add waits.
constexpr std::uint64_t kEpoque = 500;

// A search takes another's better game only once it has found nothing better itself for this
// many playouts. Two searches that take each other's games at once end on the same game: in
// the short shape that lost 0.6 % against two searches alone (15 000 playouts each, the hint's
// half second), where waiting 5 000 playouts does as well as alone; in the long shape taking
// them at once won 0.85 % (200 000 each, about the best game's ten seconds).
std::uint64_t Patience(Allure allure) { return allure == Allure::Courte ? 5000 : 0; }

std::uint64_t Melanger(std::uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

class Equipe {
public:
    Equipe(const Couleurs& depart, std::uint64_t graine, const Controle& controle, int voies, int fils,
           const Parallelisme& parallelisme)
        : depart_(depart), controle_(controle), fils_(fils), partager_(parallelisme.partager),
          budget_(controle.playoutsMax != UINT64_MAX),
          patience_(parallelisme.patience.value_or(Patience(controle.allure))), vivantes_(voies),
          voies_(static_cast<std::size_t>(voies))
    {
        for (std::size_t k = 0; k < voies_.size(); ++k) {
            Voie& v = voies_[k];
            v.indice = static_cast<int>(k);
            // The first search keeps the caller's seed: alone, it is Chercher's search.
            v.graine = k == 0 ? graine : Melanger(graine ^ Melanger(k));
            if (budget_) {
                const std::uint64_t n = voies_.size();
                v.budget = controle.playoutsMax / n + (k < controle.playoutsMax % n ? 1 : 0);
            }
        }
        // A game the caller found before: every search starts from it.
        if (controle.apport && !controle.apport(depuis_))
            depuis_.clear();
    }

    Partie Chercher()
    {
        for (Voie& v : voies_)
            v.fil = std::thread([this, &v] { Explorer(v); });
        for (Voie& v : voies_)
            v.fil.join();
        // The best of the searches, the first on a tie: the same whatever thread ran which.
        Voie* choisie = &voies_.front();
        std::uint64_t playouts = 0;
        for (Voie& v : voies_) {
            playouts += v.resultat.playouts;
            if (v.resultat.score > choisie->resultat.score)
                choisie = &v;
        }
        Partie meilleure = std::move(choisie->resultat);
        meilleure.playouts = playouts;
        return meilleure;
    }

private:
    struct Voie {
        int indice = 0;
        std::uint64_t graine = 0;
        std::uint64_t budget = UINT64_MAX;
        std::uint64_t faits = 0;
        Partie meilleure;          // its own best so far, under the mutex
        std::uint64_t vue = 0;     // the version of the shared game it last took
        std::uint64_t trouvee = 0; // its playouts when it last found a better game
        bool depuisPris = false;   // the caller's game, handed at its first step
        Partie resultat;
        std::thread fil;
    };

    void Explorer(Voie& v)
    {
        {
            std::unique_lock verrou(mutex_);
            Entrer(verrou);
        }
        Controle controle;
        controle.allure = controle_.allure;
        controle.playoutsMax = v.budget;
        controle.continuer = [this, &v] {
            if (controle_.continuer && !controle_.continuer())
                return false;
            if (budget_ && v.faits > 0 && v.faits % kEpoque == 0 && v.faits < v.budget)
                Rejoindre();
            ++v.faits;
            ++playouts_;
            return true;
        };
        controle.amelioration = [this, &v](const Partie& p) {
            std::lock_guard verrou(mutex_);
            v.meilleure.coups = p.coups;
            v.meilleure.score = p.score;
            v.trouvee = v.faits;
            // Without a budget, a game is handed over as soon as it is found.
            if (!budget_ && p.score > partagee_.score) {
                partagee_ = v.meilleure;
                ++version_;
            }
            if (p.score > globale_.score) {
                globale_ = v.meilleure;
                globale_.playouts = playouts_;
                if (controle_.amelioration)
                    controle_.amelioration(globale_);
            }
        };
        controle.apport = [this, &v](std::vector<int>& coups) {
            if (!v.depuisPris && !depuis_.empty()) {
                v.depuisPris = true;
                coups = depuis_;
                return true;
            }
            if (!partager_)
                return false;
            std::lock_guard verrou(mutex_);
            if (v.vue == version_ || partagee_.score <= v.meilleure.score)
                return false;
            if (v.faits - v.trouvee < patience_)
                return false;
            v.vue = version_;
            coups = partagee_.coups;
            return true;
        };
        v.resultat = recherche::Chercher(depart_, v.graine, controle);
        std::lock_guard verrou(mutex_);
        --vivantes_;
        --enRoute_;
        if (auRendezVous_ > 0 && auRendezVous_ == vivantes_)
            Partager();
        condition_.notify_all();
    }

    // Takes one of the threads, waiting for one to be free.
    void Entrer(std::unique_lock<std::mutex>& verrou)
    {
        condition_.wait(verrou, [this] { return enRoute_ < fils_; });
        ++enRoute_;
    }

    // The searches' meeting: each waits, its thread given up to another, until all have come
    // (or ended); the last to come hands the best game over to all.
    void Rejoindre()
    {
        std::unique_lock verrou(mutex_);
        --enRoute_;
        ++auRendezVous_;
        const std::uint64_t epoque = epoque_;
        if (auRendezVous_ == vivantes_)
            Partager();
        else
            condition_.notify_all();
        condition_.wait(verrou, [&] { return epoque_ != epoque; });
        Entrer(verrou);
    }

    // With the mutex held and every search at the meeting or ended: the best of their games,
    // the first search's on a tie, becomes the one they are handed.
    void Partager()
    {
        const Voie* meilleure = nullptr;
        for (const Voie& v : voies_)
            if (!meilleure || v.meilleure.score > meilleure->meilleure.score)
                meilleure = &v;
        if (meilleure && meilleure->meilleure.score > partagee_.score) {
            partagee_ = meilleure->meilleure;
            ++version_;
        }
        auRendezVous_ = 0;
        ++epoque_;
        condition_.notify_all();
    }

    const Couleurs depart_;
    const Controle& controle_;
    const int fils_;
    const bool partager_;
    const bool budget_;
    const std::uint64_t patience_;

    std::mutex mutex_;
    std::condition_variable condition_;
    int enRoute_ = 0;      // searches holding a thread
    int auRendezVous_ = 0; // searches waiting at the meeting
    int vivantes_;         // searches not ended
    std::uint64_t epoque_ = 0;
    Partie partagee_;      // the game handed over
    std::uint64_t version_ = 0;
    Partie globale_;       // the best game told to the caller
    std::atomic<std::uint64_t> playouts_{0};
    std::vector<Voie> voies_;
    std::vector<int> depuis_; // the caller's game to start from, if any
};

} // namespace

Partie ChercherPartout(const Couleurs& depart, std::uint64_t graine, const Controle& controle,
                       const Parallelisme& parallelisme)
{
    const int machine = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    const int fils = parallelisme.fils > 0 ? parallelisme.fils : machine;
    const int voies = parallelisme.voies > 0 ? parallelisme.voies
                      : controle.playoutsMax != UINT64_MAX ? kVoiesAuBudget
                                                           : fils;
    // Without a budget every search runs at once: holding some back would only waste time.
    Equipe equipe(depart, graine, controle, voies, controle.playoutsMax != UINT64_MAX ? fils : voies, parallelisme);
    return equipe.Chercher();
}

} // namespace vz::recherche
