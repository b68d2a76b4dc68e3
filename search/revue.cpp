// The review of a played game: a search per position, each on a thread of its own that
// waits between the shares of playouts it is granted, no more of them running at once
// than the review has workers; small positions solved exactly; the values chained.
#include "revue.h"

#include "exacte.h"
#include "jeux.h"
#include "plateau.h"
#include "transfert.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

namespace vz::recherche {

namespace {

// The first pass: this many playouts for each position, on top of its greedy game.
constexpr std::uint64_t kPremierPassage = 300;
// Each refinement round spreads this many playouts over the positions. Rounds end on a
// barrier where the values are chained and the next round's shares drawn from them, which
// keeps a review given a budget in playouts the same whatever thread ran what.
constexpr std::uint64_t kTour = 60000;
// A position's share of a round is granted in pieces of at most this many playouts,
// interleaved, so that a review stopped by the clock mid-round has spread its time.
constexpr std::uint64_t kMorceau = 2000;
// The deal's own position gets this many times its size's share: its value is where the
// graph starts, and it is the hardest to search.
constexpr double kPoidsDepart = 24;
// A position takes the lines of this many positions before it, when they do better there.
constexpr int kTransferts = 8;
// Playouts a second on one thread, about, to plan each search's shape.
constexpr double kPlayoutsParSeconde = 20000;
// Without a budget in time or playouts, the review is shaped as for this long.
constexpr double kSecondesParDefaut = 15;

// The calling thread's nice raised by 10 (on Linux each thread has its own), as the
// game's search worker does, so that the review never delays the interface.
void CederLaPriorite()
{
    const id_t fil = static_cast<id_t>(gettid());
    errno = 0;
    const int actuelle = getpriority(PRIO_PROCESS, fil);
    if (actuelle == -1 && errno != 0)
        return;
    setpriority(PRIO_PROCESS, fil, std::min(actuelle + 10, 19));
}

std::uint64_t Melanger(std::uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

Couleurs VersCouleurs(const Plateau& p)
{
    Couleurs c{};
    for (int colonne = 0; colonne < p.colonnes; ++colonne)
        for (int h = 0; h < kRangees; ++h)
            c[static_cast<std::size_t>(Plateau::Indice(colonne, h))] = static_cast<std::uint8_t>(p.Couleur(colonne, h));
    return c;
}

// The moves as far as they are good, and what is wrong with the first that is not.
struct Examen {
    std::vector<Plateau> plateaux; // before each good move, and after the last
    std::optional<std::string> erreur;
};

Examen Examiner(const Couleurs& depart, const std::vector<int>& coups)
{
    Examen e;
    e.plateaux.emplace_back(depart);
    for (std::size_t k = 0; k < coups.size(); ++k) {
        const int i = coups[k];
        const Plateau& p = e.plateaux.back();
        std::string nom = "coup " + std::to_string(k + 1);
        if (i < 0 || i >= kCellules) {
            e.erreur = nom + " : hors du plateau";
            return e;
        }
        nom += " (" + std::to_string(i / kColonnes + 1) + ',' + std::to_string(i % kColonnes + 1) + ')';
        const int colonne = i % kColonnes, hauteur = kRangees - 1 - i / kColonnes;
        Plateau q = p;
        if (p.Fini())
            e.erreur = nom + " : la partie est déjà finie";
        else if (colonne >= p.colonnes || p.Couleur(colonne, hauteur) == 0)
            e.erreur = nom + " : case vide";
        else if (q.Jouer(colonne, hauteur) < 2)
            e.erreur = nom + " : figure seule";
        if (e.erreur)
            return e;
        e.plateaux.push_back(q);
    }
    return e;
}

// One position's search, on its own thread, run a share of playouts at a time.
struct Session {
    int position = 0;
    std::uint64_t accorde = 0; // playouts granted so far
    std::uint64_t faits = 0;
    bool occupee = false;      // running a share
    bool terminee = false;     // the search returned
    Partie meilleure;
    // A better line for the position than the search's own, found by the merge (carried
    // over from a neighbour), for the search to improve on; handed over once.
    std::vector<int> apport;
    bool apportNeuf = false;
    std::thread fil;
};

class Revision {
public:
    Revision(const Couleurs& depart, const std::vector<int>& coups, std::uint64_t graine,
             const ControleRevue& controle)
        : controle_(controle), graine_(graine), debut_(std::chrono::steady_clock::now())
    {
        Examen e = Examiner(depart, coups);
        plateaux_ = std::move(e.plateaux);
        coups_.assign(coups.begin(), coups.begin() + static_cast<std::ptrdiff_t>(plateaux_.size() - 1));
        n_ = static_cast<int>(coups_.size());
        totaux_.push_back(0);
        for (int k = 0; k < n_; ++k)
            totaux_.push_back(totaux_.back() + Points(plateaux_[static_cast<std::size_t>(k)].restantes -
                                                      plateaux_[static_cast<std::size_t>(k) + 1].restantes));
        finie_ = n_ > 0 && plateaux_.back().Fini();
        figures_.emplace_back(depart);
        for (int k = 0; k < n_; ++k) {
            figures_.push_back(figures_.back());
            figures_.back().Jouer(coups_[static_cast<std::size_t>(k)]);
        }
        // Positions with a move to value: every one before a move, and the last if play can go on.
        valeurs_ = finie_ || n_ == 0 ? n_ : n_ + 1;
        fils_ = controle.fils > 0 ? controle.fils : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
        premiereExacte_ = valeurs_;
        for (int k = 0; k < valeurs_; ++k)
            if (plateaux_[static_cast<std::size_t>(k)].restantes <= Exacte::kFiguresMax) {
                premiereExacte_ = k;
                break;
            }
        ReprendreConnues();
    }

    // The values of what is known alone, the greedy game where nothing is.
    Revue Connues()
    {
        std::lock_guard verrou(mutex_);
        return Enchainer();
    }

    Revue Lancer()
    {
        if (n_ == 0) {
            Revue r;
            r.finie = plateaux_[0].Fini();
            return r;
        }
        std::unique_lock verrou(mutex_);
        Demarrer();
        // The first pass: a few playouts for every position, the exact solving beside them.
        if (premiereExacte_ < valeurs_) {
            ++actifs_;
            exacte_ = std::make_unique<Exacte>(plateaux_[static_cast<std::size_t>(premiereExacte_)]);
            filExact_ = std::thread([this] { Resoudre(); });
        }
        const std::uint64_t budget = controle_.playoutsMax;
        std::vector<std::uint64_t> parts(sessions_.size(), 0);
        if (!sessions_.empty()) {
            const std::uint64_t chacune = std::min<std::uint64_t>(kPremierPassage, budget / sessions_.size());
            std::fill(parts.begin(), parts.end(), chacune);
        }
        Tour(verrou, parts);
        Revue revue = Fusionner();
        Annoncer(verrou, revue);
        // Refinement, round after round, until the budget is spent or the caller stops.
        while (!sessions_.empty() && !arret_ && accorde_ < budget && Continuer()) {
            if (!Repartir(std::min(kTour, budget - accorde_), revue, parts))
                break; // every search ended by itself
            Tour(verrou, parts);
            revue = Fusionner();
            Annoncer(verrou, revue);
        }
        arret_ = true;
        condition_.notify_all();
        verrou.unlock();
        for (Session& s : sessions_)
            s.fil.join();
        if (filExact_.joinable())
            filExact_.join();
        verrou.lock();
        revue = Fusionner();
        revue.avancement = 1;
        return revue;
    }

private:
    // What earlier analysis kept for each position, each line replayed through the rules:
    // one that is not whole, or names a cell that is no group, is not used.
    void ReprendreConnues()
    {
        const auto taille = static_cast<std::size_t>(n_) + 1;
        gardees_.resize(taille);
        connues_.resize(taille);
        if (!controle_.connue)
            return;
        for (std::size_t k = 0; k < taille; ++k) {
            std::optional<LigneConnue> connue = controle_.connue(VersCouleurs(plateaux_[k]));
            if (!connue)
                continue;
            Plateau p = plateaux_[k];
            int points = 0;
            bool valable = true;
            for (int i : connue->coups) {
                const int colonne = i % kColonnes, hauteur = kRangees - 1 - i / kColonnes;
                if (i < 0 || i >= kCellules || p.Fini() || colonne >= p.colonnes || p.Couleur(colonne, hauteur) == 0) {
                    valable = false;
                    break;
                }
                const int taille = p.Jouer(colonne, hauteur);
                if (taille < 2) {
                    valable = false;
                    break;
                }
                points += Points(taille);
            }
            if (!valable || !p.Fini())
                continue;
            points += Bonus(p.restantes);
            connue->exacte = connue->exacte && points == connue->points;
            connue->points = points;
            connue->secondes = std::max(0.0, connue->secondes);
            gardees_[k] = Partie{connue->coups, totaux_[k] + points, 0};
            connues_[k] = std::move(*connue);
        }
    }

    // The caller's stop, asked under the lock; it sticks.
    bool Continuer()
    {
        // A review planned for a time returns by then: its searches stop early enough for
        // the threads to end and the last merge (twice the longest so far, 30 ms, and 1 ms
        // a thread: on a loaded machine each parked thread waits its turn to end).
        const double marge = 2 * dureeFusion_ + 0.03 + 0.001 * static_cast<double>(sessions_.size());
        const bool aTemps = controle_.duree.count() == 0 ||
                            Secondes() + marge < static_cast<double>(controle_.duree.count()) / 1000;
        if (!arret_ && (!aTemps || (controle_.continuer && !controle_.continuer()))) {
            arret_ = true;
            condition_.notify_all();
        }
        return !arret_;
    }

    double Secondes() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut_).count(); }

    // Each position's weight in a round: its size squared (a larger position is harder,
    // and comes earlier), the deal's own more, and more where the moves around it lost,
    // above all the move that led to it: a loss is a verdict on the player only if the
    // position after the move is searched as well as the one before.
    double Poids(int k, const Revue* revue) const
    {
        const double figures = plateaux_[static_cast<std::size_t>(k)].restantes;
        double poids = figures * figures * (k == 0 ? kPoidsDepart : 1);
        if (revue) {
            const auto& coups = revue->coups;
            const auto i = static_cast<std::size_t>(k);
            const double avant = i < coups.size() ? coups[i].avant : coups.back().apres;
            double part = 0;
            if (i < coups.size())
                part += 5.0 * coups[i].Perte() / avant;
            if (i > 0)
                part += 60.0 * coups[i - 1].Perte() / avant;
            if (avant > 0)
                poids *= 1 + std::min(4.0, part);
        }
        return poids;
    }

    void Demarrer()
    {
        const int nombre = std::min(premiereExacte_, valeurs_);
        sessions_ = std::vector<Session>(static_cast<std::size_t>(nombre));
        // Each search's shape from the share of the review it can expect.
        double prevus = static_cast<double>(controle_.playoutsMax);
        if (controle_.playoutsMax == UINT64_MAX) {
            const double secondes = controle_.duree.count() > 0 ? controle_.duree.count() / 1000.0 : kSecondesParDefaut;
            prevus = secondes * fils_ * kPlayoutsParSeconde;
        }
        double total = 0;
        for (int k = 0; k < nombre; ++k)
            total += Poids(k, nullptr);
        for (int k = 0; k < nombre; ++k) {
            Session& s = sessions_[static_cast<std::size_t>(k)];
            s.position = k;
            const Plateau& p = plateaux_[static_cast<std::size_t>(k)];
            // The greedy game, as the search starts from it, so that every position has
            // a value and a line before its search has run.
            s.meilleure.score = JeuGlouton(p, &s.meilleure.coups);
            // A line kept from earlier analysis is where the search goes on from.
            if (const auto& connue = connues_[static_cast<std::size_t>(k)];
                connue && connue->points > s.meilleure.score) {
                s.meilleure = Partie{connue->coups, connue->points, 0};
                s.apport = connue->coups;
                s.apportNeuf = true;
            }
            // The deal's own position is searched as the best game is once it can expect
            // the time that shape wants; the others, with a small share each, as the hint.
            // A shape that does not depend on the budget otherwise keeps a longer review
            // the continuation of a shorter one: each position plays the same playouts
            // first, and its value only rises with time.
            const double part = prevus * Poids(k, nullptr) / total;
            const Allure allure = k == 0 && part >= 2 * kPlayoutsParSeconde ? Allure::Longue : Allure::Courte;
            s.fil = std::thread([this, &s, allure] { Explorer(s, allure); });
        }
    }

    void Explorer(Session& s, Allure allure)
    {
        CederLaPriorite();
        Controle controle;
        controle.allure = allure;
        controle.continuer = [this, &s] {
            std::unique_lock verrou(mutex_);
            for (;;) {
                if (!Continuer())
                    return false;
                if (s.faits < s.accorde) {
                    ++s.faits;
                    return true;
                }
                if (s.occupee) {
                    s.occupee = false;
                    --actifs_;
                    condition_.notify_all();
                }
                condition_.wait(verrou);
            }
        };
        controle.amelioration = [this, &s](const Partie& p) {
            std::lock_guard verrou(mutex_);
            if (p.score > s.meilleure.score)
                s.meilleure = p;
        };
        controle.apport = [this, &s](std::vector<int>& coups) {
            std::lock_guard verrou(mutex_);
            if (!s.apportNeuf)
                return false;
            s.apportNeuf = false;
            coups = std::move(s.apport);
            return true;
        };
        const Couleurs depart = VersCouleurs(plateaux_[static_cast<std::size_t>(s.position)]);
        recherche::Chercher(depart, Melanger(graine_ ^ Melanger(static_cast<std::uint64_t>(s.position))), controle);
        std::lock_guard verrou(mutex_);
        s.terminee = true;
        if (s.occupee) {
            s.occupee = false;
            --actifs_;
        }
        condition_.notify_all();
    }

    void Resoudre()
    {
        CederLaPriorite();
        const std::function<bool()> continuer = [this] {
            std::lock_guard verrou(mutex_);
            return Continuer();
        };
        const bool resolue = exacte_->Resoudre(exacte_->Depart(), continuer);
        std::lock_guard verrou(mutex_);
        resolue_ = resolue;
        --actifs_;
        condition_.notify_all();
    }

    // A round's shares of `total` playouts, by weight; what rounding leaves goes to the
    // earliest positions. False when no search is left to share them.
    bool Repartir(std::uint64_t total, const Revue& revue, std::vector<std::uint64_t>& parts) const
    {
        double somme = 0;
        std::vector<double> poids(sessions_.size());
        for (std::size_t k = 0; k < sessions_.size(); ++k)
            somme += poids[k] = sessions_[k].terminee ? 0 : Poids(static_cast<int>(k), &revue);
        std::uint64_t donne = 0;
        for (std::size_t k = 0; k < sessions_.size(); ++k) {
            parts[k] = somme > 0 ? static_cast<std::uint64_t>(static_cast<double>(total) * poids[k] / somme) : 0;
            donne += parts[k];
        }
        for (std::size_t k = 0; k < sessions_.size() && donne < total && somme > 0; ++k)
            if (poids[k] > 0) {
                ++parts[k];
                ++donne;
            }
        return donne > 0;
    }

    // Runs the shares on at most fils_ threads at once, in pieces, each position's next
    // piece going to the one that has had the least of its share; returns once all are
    // done, or stopped.
    void Tour(std::unique_lock<std::mutex>& verrou, const std::vector<std::uint64_t>& parts)
    {
        std::vector<std::uint64_t> reste = parts;
        auto suivante = [&]() -> int {
            int choisie = -1;
            double moindre = 2;
            for (std::size_t k = 0; k < sessions_.size(); ++k) {
                const Session& s = sessions_[k];
                if (reste[k] == 0 || s.occupee || s.terminee)
                    continue;
                const double fait = 1 - static_cast<double>(reste[k]) / static_cast<double>(parts[k]);
                if (fait < moindre) {
                    moindre = fait;
                    choisie = static_cast<int>(k);
                }
            }
            return choisie;
        };
        for (;;) {
            if (!Continuer())
                break;
            for (int k; actifs_ < fils_ && (k = suivante()) >= 0;) {
                Session& s = sessions_[static_cast<std::size_t>(k)];
                const std::uint64_t morceau = std::min(kMorceau, reste[static_cast<std::size_t>(k)]);
                reste[static_cast<std::size_t>(k)] -= morceau;
                s.accorde += morceau;
                accorde_ += morceau;
                s.occupee = true;
                ++actifs_;
                condition_.notify_all();
            }
            // Shares of searches that ended by themselves are dropped.
            bool enAttente = false;
            for (std::size_t k = 0; k < sessions_.size(); ++k)
                enAttente = enAttente || (reste[k] > 0 && !sessions_[k].terminee);
            if (actifs_ == 0 && !enAttente)
                break;
            condition_.wait(verrou);
        }
    }

    void Annoncer(std::unique_lock<std::mutex>& verrou, Revue& revue)
    {
        if (controle_.playoutsMax != UINT64_MAX)
            revue.avancement = static_cast<double>(accorde_) / static_cast<double>(controle_.playoutsMax);
        if (controle_.duree.count() > 0)
            revue.avancement = std::max(revue.avancement, Secondes() * 1000 / static_cast<double>(controle_.duree.count()));
        revue.avancement = std::min(revue.avancement, 1.0);
        if (!controle_.progres || arret_)
            return;
        // Sessions are parked between rounds: nothing changes while the caller looks.
        verrou.unlock();
        controle_.progres(revue);
        verrou.lock();
    }

    // The values as the searches stand, with the best lines found for each position at
    // any merge before (so that values only rise as the review goes on), chained.
    Revue Fusionner()
    {
        const double debut = Secondes();
        Revue revue = Enchainer();
        dureeFusion_ = std::max(dureeFusion_, Secondes() - debut);
        return revue;
    }

    Revue Enchainer()
    {
        const auto taille = static_cast<std::size_t>(n_) + 1;
        std::vector<int> valeurs(taille, -1);
        std::vector<std::vector<int>> suites(taille);
        std::vector<bool> exactes(taille, false);
        for (const Session& s : sessions_) {
            const auto k = static_cast<std::size_t>(s.position);
            valeurs[k] = totaux_[k] + s.meilleure.score;
            suites[k] = s.meilleure.coups;
        }
        // Without a search (RevueConnue), the greedy game stands in.
        for (int k = 0; k < std::min(premiereExacte_, valeurs_); ++k) {
            const auto i = static_cast<std::size_t>(k);
            if (valeurs[i] < 0) {
                valeurs[i] = totaux_[i] + JeuGlouton(plateaux_[i], &suites[i]);
            }
        }
        if (premiereExacte_ < valeurs_) {
            std::uint32_t masque = exacte_ ? exacte_->Depart() : 0;
            for (int k = premiereExacte_; k < valeurs_; ++k) {
                const auto i = static_cast<std::size_t>(k);
                if (resolue_ && exacte_) {
                    valeurs[i] = totaux_[i] + exacte_->Valeur(masque);
                    suites[i] = exacte_->Suite(masque);
                    exactes[i] = true;
                } else {
                    // Stopped before the end of the solving: the greedy game stands in.
                    suites[i].clear();
                    valeurs[i] = totaux_[i] + JeuGlouton(plateaux_[i], &suites[i]);
                }
                if (k < n_ && exacte_)
                    masque = exacte_->Jouer(masque, coups_[i]);
            }
        }
        if (finie_)
            valeurs[static_cast<std::size_t>(n_)] = totaux_.back() + Bonus(plateaux_.back().restantes);
        gardees_.resize(taille);
        for (std::size_t i = 0; i < taille; ++i) {
            if (gardees_[i].score > valeurs[i]) {
                valeurs[i] = gardees_[i].score;
                suites[i] = gardees_[i].coups;
            }
            // Proved best by an earlier analysis: nothing can do better.
            if (connues_[i] && connues_[i]->exacte && totaux_[i] + connues_[i]->points == valeurs[i])
                exactes[i] = true;
        }
        // A line for a position, the moves played since slipped in, is a line for a later
        // one: the same game when those moves were harmless, which that position's own
        // search may not have found. Each position takes the best of the few before it.
        for (int m = 1; m < valeurs_; ++m) {
            const auto i = static_cast<std::size_t>(m);
            if (exactes[i])
                continue;
            for (int j = std::max(0, m - kTransferts); j < m; ++j) {
                const auto a = static_cast<std::size_t>(j);
                if (suites[a].empty())
                    continue;
                Transfert t = Transferer(figures_[a], suites[a], figures_[i]);
                if (totaux_[i] + t.score > valeurs[i]) {
                    valeurs[i] = totaux_[i] + t.score;
                    suites[i] = std::move(t.suite);
                }
            }
        }
        for (std::size_t i = 0; i < taille; ++i)
            if (valeurs[i] > gardees_[i].score) {
                gardees_[i].score = valeurs[i];
                gardees_[i].coups = suites[i];
            }
        // And a position is worth at least the next one, through the move played.
        for (int k = n_ - 1; k >= 0; --k) {
            const auto i = static_cast<std::size_t>(k);
            if (valeurs[i] <= valeurs[i + 1]) {
                valeurs[i] = valeurs[i + 1];
                suites[i].assign(1, coups_[i]);
                suites[i].insert(suites[i].end(), suites[i + 1].begin(), suites[i + 1].end());
            }
        }
        // A search whose own best is below the position's value takes the line that makes
        // it, carried over from a neighbour, to improve on. Sessions are parked here, so
        // each picks it up at the same playout whatever thread runs it. The deal's own
        // position keeps to its search, as the best-game window runs it.
        for (Session& s : sessions_) {
            const auto i = static_cast<std::size_t>(s.position);
            if (i > 0 && !s.terminee && valeurs[i] > totaux_[i] + s.meilleure.score && !suites[i].empty()) {
                s.apport = suites[i];
                s.apportNeuf = true;
            }
        }
        Revue revue;
        revue.finie = finie_;
        revue.score = totaux_.back() + (finie_ ? Bonus(plateaux_.back().restantes) : 0);
        for (const Session& s : sessions_)
            revue.playouts += s.faits;
        // Each position's time: what was kept, and its share of this review's threads by
        // the playouts it ran.
        std::vector<double> secondes(taille, 0);
        const double tempsFils = Secondes() * std::min<double>(fils_, std::max<std::size_t>(1, sessions_.size()));
        for (std::size_t i = 0; i < taille; ++i) {
            if (connues_[i])
                secondes[i] = connues_[i]->secondes;
            if (i < sessions_.size() && revue.playouts > 0)
                secondes[i] += tempsFils * static_cast<double>(sessions_[i].faits) / static_cast<double>(revue.playouts);
            revue.lignes.push_back(LigneConnue{suites[i], valeurs[i] - totaux_[i], exactes[i], secondes[i]});
        }
        for (int k = 0; k < n_; ++k) {
            const auto i = static_cast<std::size_t>(k);
            CoupRevu c;
            c.cellule = coups_[i];
            c.total = totaux_[i + 1];
            c.gain = c.total - totaux_[i];
            c.avant = valeurs[i];
            c.apres = valeurs[i + 1];
            c.exacte = exactes[i];
            c.secondes = secondes[i];
            if (i < sessions_.size())
                c.playouts = sessions_[i].faits;
            if (c.Perte() > 0)
                c.suite = suites[i];
            revue.coups.push_back(std::move(c));
        }
        return revue;
    }

    const ControleRevue& controle_;
    const std::uint64_t graine_;
    const std::chrono::steady_clock::time_point debut_;
    std::vector<Plateau> plateaux_; // before each move, and after the last
    std::vector<int> coups_;
    std::vector<int> totaux_;       // before each move, and after the last
    std::vector<Figures> figures_;  // the same boards, each figure named
    int n_ = 0;
    bool finie_ = false;
    int valeurs_ = 0;               // positions with a move to value
    int premiereExacte_ = 0;        // the first small enough to solve
    int fils_ = 1;

    std::mutex mutex_;
    std::condition_variable condition_;
    bool arret_ = false;
    int actifs_ = 0;                // searches or solving running now
    std::uint64_t accorde_ = 0;
    std::vector<Session> sessions_;
    double dureeFusion_ = 0;        // the longest merge so far, in seconds
    std::vector<Partie> gardees_;   // the best line seen for each position, its value with the points before
    std::vector<std::optional<LigneConnue>> connues_; // what earlier analysis kept, replayed
    std::unique_ptr<Exacte> exacte_;
    std::thread filExact_;
    bool resolue_ = false;
};

} // namespace

std::optional<std::string> VerifierPartie(const Couleurs& depart, const std::vector<int>& coups)
{
    return Examiner(depart, coups).erreur;
}

Revue Revoir(const Couleurs& depart, const std::vector<int>& coups, std::uint64_t graine,
             const ControleRevue& controle)
{
    return Revision(depart, coups, graine, controle).Lancer();
}

Revue RevueConnue(const Couleurs& depart, const std::vector<int>& coups, const ControleRevue& controle)
{
    return Revision(depart, coups, 0, controle).Connues();
}

std::vector<Couleurs> PositionsDe(const Couleurs& depart, const std::vector<int>& coups)
{
    std::vector<Couleurs> positions;
    for (const Plateau& p : Examiner(depart, coups).plateaux)
        positions.push_back(VersCouleurs(p));
    return positions;
}

} // namespace vz::recherche
