// The search against its two yardsticks (greedy play, and the best of colour-sparing random
// games) on 100 fixed deals, at time budgets or, with --playouts, at equal playout counts.
#include "search/jeux.h"
#include "search/parallele.h"
#include "search/plateau.h"
#include "search/recherche.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace vz::recherche;
using Horloge = std::chrono::steady_clock;

// Fixed once: the means are compared from run to run on these very boards.
constexpr std::uint32_t kDonnes[100] = {
    511616026u, 1372175473u, 2158288731u, 4085985277u, 2198261820u, 2779695000u,
    3693674385u, 4092891722u, 440821893u, 3797265612u, 958999843u, 3843167363u,
    2581407006u, 2669253893u, 2390402794u, 1806527459u, 3364563062u, 2459164304u,
    2352832279u, 3618087885u, 3137641082u, 3335353834u, 3299030208u, 2108418346u,
    3225631934u, 3320322299u, 2519087847u, 1894488587u, 1030509028u, 10887060u,
    2637987309u, 346705522u, 475609846u, 1233687313u, 3507963310u, 421128507u,
    1931252819u, 49344154u, 3499379095u, 3826659848u, 2942817378u, 2105765496u,
    2917953298u, 1349621007u, 902908033u, 1706035758u, 1080240573u, 1493179082u,
    4208691465u, 4290282250u, 3991387405u, 1531740179u, 3458032353u, 1616387275u,
    4293490348u, 3203916393u, 2205841718u, 2738975629u, 327791475u, 3105742298u,
    1461983574u, 385108098u, 2394231824u, 2310970397u, 1254653889u, 1235240925u,
    1964723332u, 605110873u, 3764430629u, 2769373628u, 3023551926u, 3076980497u,
    2480014449u, 1327139358u, 106254487u, 3641248650u, 3053130465u, 1584175507u,
    1561402014u, 1980291395u, 1813410346u, 389485683u, 1712718376u, 3826681550u,
    2515638866u, 2381340454u, 2140848281u, 3724704226u, 500140109u, 1827265127u,
    2174794246u, 3446922753u, 3221855931u, 3722683234u, 2577690097u, 3759958079u,
    2108960846u, 1710034405u, 3937431196u, 2253366260u,
};

// The best score found by a time t, from the (time, score) of each improvement.
struct Chronique {
    std::vector<std::pair<double, int>> points;
    int A(double t) const
    {
        int s = 0;
        for (const auto& [quand, score] : points)
            if (quand <= t)
                s = std::max(s, score);
        return s;
    }
};

double Depuis(Horloge::time_point debut) { return std::chrono::duration<double>(Horloge::now() - debut).count(); }

// One search, shaped for `secondes` and stopped after them, on one thread or, with `voies`,
// as that many searches on as many threads, as the game runs them; every improvement is timed.
Chronique Rechercher(const vz::Couleurs& depart, double secondes, std::uint64_t& playouts, double& duree,
                     int voies = 0, bool partager = true)
{
    Chronique c;
    Controle controle;
    controle.allure = AllurePour(std::chrono::milliseconds(static_cast<long long>(secondes * 1000)));
    const auto debut = Horloge::now();
    controle.continuer = [&] { return Depuis(debut) < secondes; };
    controle.amelioration = [&](const Partie& p) { c.points.emplace_back(Depuis(debut), p.score); };
    const Partie p = voies > 0
                         ? ChercherPartout(depart, 1, controle, {.fils = voies, .voies = voies, .partager = partager})
                         : Chercher(depart, 1, controle);
    duree = Depuis(debut);
    playouts = p.playouts;
    return c;
}

// Sparing random games, as many as fit in `secondes`, the best of them timed as it comes.
Chronique Epargner(const vz::Couleurs& depart, double secondes)
{
    Chronique c;
    const Plateau p(depart);
    Alea alea(1);
    int meilleur = -1;
    const auto debut = Horloge::now();
    while (Depuis(debut) < secondes) {
        const int s = JeuEpargnant(p, alea);
        if (s > meilleur) {
            meilleur = s;
            c.points.emplace_back(Depuis(debut), s);
        }
    }
    return c;
}

int Plafond(const vz::Couleurs& depart)
{
    const Plateau p(depart);
    int s = 100;
    for (int k = 1; k <= 5; ++k)
        s += Points(p.compte[k]);
    return s;
}

// Runs f(i) for i in 0..n-1 on `fils` threads, each deal on one thread.
template <typename F>
void EnParallele(int n, int fils, F f)
{
    std::atomic<int> suivant{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < fils; ++t)
        threads.emplace_back([&] {
            for (int i; (i = suivant++) < n;)
                f(i);
        });
    for (auto& t : threads)
        t.join();
}

double Moyenne(const std::vector<int>& v, int n)
{
    double s = 0;
    for (int i = 0; i < n; ++i)
        s += v[static_cast<std::size_t>(i)];
    return n > 0 ? s / n : 0;
}

const char* Verdict(bool ok) { return ok ? "PASS" : "FAIL"; }

// Equal playout counts: deterministic, so a tuning step can be judged on a busy machine.
// With `voies` searches of each deal, each gets `budget` playouts (their thread's worth), run
// on one thread: a search under a budget finds the same game on any number of threads.
int ParPlayouts(std::uint64_t budget, int donnes, int fils, bool epargner, Allure allure, int voies, bool partager)
{
    const std::clock_t processeur = std::clock();
    std::vector<int> recherche(static_cast<std::size_t>(donnes)), epargne(recherche), glouton(recherche);
    EnParallele(donnes, fils, [&](int i) {
        const auto depart = vz::DonneNumero(kDonnes[i]);
        Controle controle;
        controle.playoutsMax = budget * static_cast<std::uint64_t>(std::max(voies, 1));
        controle.allure = allure;
        recherche[static_cast<std::size_t>(i)] =
            voies > 0 ? ChercherPartout(depart, 1, controle, {.fils = 1, .voies = voies, .partager = partager}).score
                      : Chercher(depart, 1, controle).score;
        const Plateau p(depart);
        glouton[static_cast<std::size_t>(i)] = JeuGlouton(p);
        if (!epargner)
            return;
        Alea alea(1);
        int meilleur = 0;
        for (std::uint64_t k = 0; k < budget; ++k)
            meilleur = std::max(meilleur, JeuEpargnant(p, alea));
        epargne[static_cast<std::size_t>(i)] = meilleur;
    });
    const double r = Moyenne(recherche, donnes), e = Moyenne(epargne, donnes), g = Moyenne(glouton, donnes);
    if (voies > 0)
        std::printf("%d searches %s, each ", voies, partager ? "sharing their games" : "alone");
    std::printf("%llu playouts, %d deals: search %.1f  sparing %.1f  greedy %.1f  search/sparing %.3f  "
                "processor %.1f s\n",
                static_cast<unsigned long long>(budget), donnes, r, e, g, r / e,
                static_cast<double>(std::clock() - processeur) / CLOCKS_PER_SEC);
    return 0;
}

int ParTemps(bool rapide, int fils)
{
    // Short budgets over every deal, long ones over the first few. The search is shaped by the
    // time it is given, so it runs twice: shaped as the hint for 1 s, whose best games by
    // 0.1 s and 0.5 s are the 0.1 s and 0.5 s rows, and on the first deals shaped as the best
    // game for 60 s, read at 10 s the same way. The search never reads the clock except to
    // stop, so the game it held at a time is the game a run of that time would return.
    const int donnes = rapide ? 10 : 100, longues = rapide ? 2 : 20;
    const std::vector<double> budgets = {0.1, 0.5, 1, 10, 60};
    const int nCourts = 3;
    const std::size_t n = static_cast<std::size_t>(donnes);
    std::vector<std::vector<int>> recherche(budgets.size(), std::vector<int>(n)), epargne(recherche);
    std::vector<int> glouton(n), plafond(n);
    std::atomic<std::uint64_t> playoutsCourts{0}, playoutsLongs{0};
    std::vector<double> dureesCourtes(n), dureesLongues(n);

    const auto debut = Horloge::now();
    EnParallele(donnes, fils, [&](int i) {
        const auto k = static_cast<std::size_t>(i);
        const auto depart = vz::DonneNumero(kDonnes[i]);
        const bool longue = i < longues;
        std::uint64_t p = 0;
        const Chronique courte = Rechercher(depart, budgets[2], p, dureesCourtes[k]);
        playoutsCourts += p;
        Chronique longue60;
        if (longue) {
            longue60 = Rechercher(depart, budgets[4], p, dureesLongues[k]);
            playoutsLongs += p;
        }
        // The sparing yardstick is not needed at 60 s.
        const Chronique e = Epargner(depart, longue ? budgets[3] : budgets[2]);
        for (std::size_t b = 0; b < budgets.size(); ++b) {
            recherche[b][k] = (b < nCourts ? courte : longue60).A(budgets[b]);
            epargne[b][k] = e.A(budgets[b]);
        }
        const Chronique& r = longue ? longue60 : courte;
        glouton[k] = JeuGlouton(Plateau(depart));
        plafond[k] = Plafond(depart);
        std::fprintf(stderr, "deal %u: search %d (1 s) %d (last), sparing %d, greedy %d\n", kDonnes[i],
                     r.A(1), r.A(1e9), e.A(1), glouton[k]);
    });
    double secondesCourtes = 0, secondesLongues = 0;
    for (std::size_t k = 0; k < n; ++k) {
        secondesCourtes += dureesCourtes[k];
        secondesLongues += dureesLongues[k];
    }

    std::printf("search: nested rollout policy adaptation, colour-sparing prior; one thread per deal\n");
    std::printf("  up to 1 s: shaped as the hint (level 2, 4 playouts per level-1 iteration, joins favoured)\n");
    std::printf("  10 s and 60 s: shaped as the best game (level 3, 1 playout per level-1 iteration)\n");
    std::printf("threads %d, deals %d (long budgets: first %d), wall time %.0f s\n", fils, donnes, longues,
                Depuis(debut));
    std::printf("playouts per second, one thread: %.0f as the hint, %.0f as the best game\n\n",
                static_cast<double>(playoutsCourts.load()) / secondesCourtes,
                static_cast<double>(playoutsLongs.load()) / std::max(secondesLongues, 1e-9));
    std::printf("%-7s %5s %9s %9s %9s %9s %8s %8s %8s\n", "budget", "deals", "search", "sparing", "greedy",
                "bound", "/sparing", "/greedy", "/bound");
    for (std::size_t b = 0; b < budgets.size(); ++b) {
        const int m = b < nCourts ? donnes : longues;
        const double r = Moyenne(recherche[b], m), g = Moyenne(glouton, m), pl = Moyenne(plafond, m);
        const double e = b == 4 ? 0 : Moyenne(epargne[b], m);
        char es[32] = "-", re[32] = "-";
        if (b != 4) {
            std::snprintf(es, sizeof es, "%.1f", e);
            std::snprintf(re, sizeof re, "%.3f", r / e);
        }
        char nom[16];
        std::snprintf(nom, sizeof nom, "%g s", budgets[b]);
        std::printf("%-7s %5d %9.1f %9s %9.1f %9.1f %8s %7.1f%% %7.1f%%\n", nom, m, r, es, g, pl, re, 100 * r / g,
                    100 * r / pl);
    }
    const double r05 = Moyenne(recherche[1], donnes), e05 = Moyenne(epargne[1], donnes);
    const double r10 = Moyenne(recherche[3], longues), e10 = Moyenne(epargne[3], longues);
    const double r60 = Moyenne(recherche[4], longues);
    std::printf("\ntargets\n");
    std::printf("hint: 0.5 s search / 0.5 s sparing       %.3f  >= 1.35  %s\n", r05 / e05, Verdict(r05 >= 1.35 * e05));
    std::printf("best game: 10 s search / 10 s sparing    %.3f  >= 1.50  %s\n", r10 / e10, Verdict(r10 >= 1.5 * e10));
    std::printf("best game: 10 s search / 60 s search     %.3f  >= 0.95  %s\n", r10 / r60, Verdict(r10 >= 0.95 * r60));
    return 0;
}

std::string Charge()
{
    std::FILE* f = std::fopen("/proc/loadavg", "r");
    char ligne[64] = "?";
    if (f) {
        if (!std::fgets(ligne, sizeof ligne, f))
            std::snprintf(ligne, sizeof ligne, "?");
        std::fclose(f);
    }
    std::string s(ligne);
    while (!s.empty() && s.back() == '\n')
        s.pop_back();
    return s;
}

// The hint's and the best game's budgets as the game spends them: each deal's search, one at a
// time, as `voies` searches on as many threads (shaped and stopped at 0.5 s, and on the first
// deals at 10 s), against sparing playouts on one thread for as long, `fils` deals at a time.
int SurTousLesCoeurs(bool rapide, int fils, int voies, bool partager)
{
    const int donnes = rapide ? 10 : 100, longues = rapide ? 2 : 20;
    const std::size_t n = static_cast<std::size_t>(donnes);
    std::vector<int> courte(n), longue(n), epargneCourte(n), epargneLongue(n);
    std::uint64_t playoutsCourts = 0, playoutsLongs = 0;
    double secondesCourtes = 0, secondesLongues = 0;
    const std::string chargeAvant = Charge();
    const auto debut = Horloge::now();
    for (int i = 0; i < donnes; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const auto depart = vz::DonneNumero(kDonnes[i]);
        std::uint64_t p = 0;
        double d = 0;
        courte[k] = Rechercher(depart, 0.5, p, d, voies, partager).A(1e9);
        playoutsCourts += p;
        secondesCourtes += d;
        if (i < longues) {
            longue[k] = Rechercher(depart, 10, p, d, voies, partager).A(1e9);
            playoutsLongs += p;
            secondesLongues += d;
        }
        std::fprintf(stderr, "deal %u: search %d (0.5 s) %d (10 s)\n", kDonnes[i], courte[k], longue[k]);
    }
    const std::string chargeMilieu = Charge();
    EnParallele(donnes, fils, [&](int i) {
        const auto k = static_cast<std::size_t>(i);
        const auto depart = vz::DonneNumero(kDonnes[i]);
        const Chronique e = Epargner(depart, i < longues ? 10 : 0.5);
        epargneCourte[k] = e.A(0.5);
        epargneLongue[k] = e.A(10);
    });
    const double rc = Moyenne(courte, donnes), ec = Moyenne(epargneCourte, donnes);
    const double rl = Moyenne(longue, longues), el = Moyenne(epargneLongue, longues);
    if (voies == 1)
        std::printf("search of each deal: one search on one thread");
    else
        std::printf("search of each deal: %d searches on %d threads, %s", voies, voies,
                    partager ? "sharing their games" : "alone, the best kept");
    std::printf("; sparing playouts on one thread, %d deals at a time\n", fils);
    std::printf("deals %d (10 s: first %d), wall time %.0f s, load average %s before, %s after the searches, "
                "%s at the end\n",
                donnes, longues, Depuis(debut), chargeAvant.c_str(), chargeMilieu.c_str(), Charge().c_str());
    std::printf("playouts per second, all threads: %.0f at 0.5 s, %.0f at 10 s\n\n",
                static_cast<double>(playoutsCourts) / secondesCourtes,
                static_cast<double>(playoutsLongs) / std::max(secondesLongues, 1e-9));
    std::printf("%-7s %5s %9s %9s %8s\n", "budget", "deals", "search", "sparing", "/sparing");
    std::printf("%-7s %5d %9.1f %9.1f %8.3f\n", "0.5 s", donnes, rc, ec, rc / ec);
    std::printf("%-7s %5d %9.1f %9.1f %8.3f\n", "10 s", longues, rl, el, rl / el);
    std::printf("\ntargets\n");
    std::printf("hint: 0.5 s search / 0.5 s sparing       %.3f  >= 1.37  %s\n", rc / ec, Verdict(rc >= 1.37 * ec));
    std::printf("best game: 10 s search / 10 s sparing    %.3f  >= 1.30  %s\n", rl / el, Verdict(rl >= 1.30 * el));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    bool rapide = false, epargner = true;
    Allure allure = Allure::Longue;
    std::uint64_t playouts = 0;
    int fils = 2, donnes = 100, voies = 0;
    bool partager = true;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--rapide"))
            rapide = true;
        else if (!std::strcmp(argv[i], "--playouts") && i + 1 < argc)
            playouts = std::strtoull(argv[++i], nullptr, 10);
        else if (!std::strcmp(argv[i], "--sans-epargne"))
            epargner = false;
        else if (!std::strcmp(argv[i], "--courte"))
            allure = Allure::Courte;
        else if (!std::strcmp(argv[i], "--donnes") && i + 1 < argc)
            donnes = std::clamp(std::atoi(argv[++i]), 1, 100);
        else if (!std::strcmp(argv[i], "--voies") && i + 1 < argc)
            voies = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--sans-partage"))
            partager = false;
        else if (!std::strcmp(argv[i], "--fils") && i + 1 < argc)
            fils = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: bench_search [--rapide] [--fils N] [--voies V [--sans-partage]] "
                                 "[--playouts P [--donnes N] [--sans-epargne] [--courte]]\n");
            return 2;
        }
    }
    if (playouts > 0)
        return ParPlayouts(playouts, donnes, fils, epargner, allure, voies, partager);
    return voies > 0 ? SurTousLesCoeurs(rapide, fils, voies, partager) : ParTemps(rapide, fils);
}
