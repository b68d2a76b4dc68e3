// The review of played games against its targets: its time on a game of about 40 moves,
// the stability of its verdicts when given four times the budget, and its value of the
// deal's start against the best game's ten-second search (every core). With --gardee,
// every review goes on from what the earlier ones kept in a history file, as the window
// does: the game is reviewed twice, then with four times the budget, and reopening it
// (the file read, the kept values chained) is timed. The games come from a fallible
// policy that plays as a player does: large groups first, the deal's commonest colour
// spared more often than not, a careless move now and then.
#include "history/historique.h"
#include "history/lignes_connues.h"
#include "search/jeux.h"
#include "search/parallele.h"
#include "search/plateau.h"
#include "search/recherche.h"
#include "search/revue.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace vz::recherche;
using Horloge = std::chrono::steady_clock;

// Fixed once, as the search's bench fixes its deals (its first ten).
constexpr std::uint32_t kDonnes[] = {
    511616026u, 1372175473u, 2158288731u, 4085985277u, 2198261820u,
    2779695000u, 3693674385u, 4092891722u, 440821893u, 3797265612u,
};

double Depuis(Horloge::time_point debut) { return std::chrono::duration<double>(Horloge::now() - debut).count(); }

// A player's game: each group weighs its size squared, a third of that when it is of the
// colour the player keeps for later (the deal's commonest), and one move in six is any
// group at all.
std::vector<int> Joueur(const vz::Couleurs& depart, std::uint64_t graine)
{
    Plateau p(depart);
    Alea alea(graine);
    const int gardee = p.CouleurCommune();
    std::vector<int> coups;
    Coups liste;
    for (int n; (n = p.Groupes(liste)) > 0;) {
        int choisi = 0;
        if (alea.Entre(6) == 0) {
            choisi = alea.Entre(n);
        } else {
            std::vector<double> poids(static_cast<std::size_t>(n));
            double somme = 0;
            for (int i = 0; i < n; ++i) {
                const Coup& c = liste[static_cast<std::size_t>(i)];
                somme += poids[static_cast<std::size_t>(i)] = c.taille * c.taille * (c.couleur == gardee ? 1.0 / 3 : 1.0);
            }
            double tirage = somme * static_cast<double>(alea.Suivant() >> 11) / 9007199254740992.0;
            for (choisi = 0; choisi + 1 < n && tirage >= poids[static_cast<std::size_t>(choisi)]; ++choisi)
                tirage -= poids[static_cast<std::size_t>(choisi)];
        }
        const Coup& c = liste[static_cast<std::size_t>(choisi)];
        coups.push_back(Plateau::Indice(c.colonne, c.hauteur));
        p.Jouer(c.colonne, c.hauteur);
    }
    return coups;
}

// The history file the reviews go on from, with --gardee.
vz::historique::Historique* base = nullptr;

std::optional<LigneConnue> Connue(const vz::Couleurs& position)
{
    const auto gardee = base->Position(vz::historique::TextePosition(position));
    return gardee ? vz::historique::LigneGardee(*gardee) : std::nullopt;
}

// One review, by time (as the tool and the window run it) or by playouts.
Revue Revoir(const vz::Couleurs& depart, const std::vector<int>& coups, double secondes, std::uint64_t playouts,
             double& duree)
{
    ControleRevue controle;
    if (base)
        controle.connue = Connue;
    const auto debut = Horloge::now();
    if (playouts) {
        controle.playoutsMax = playouts;
    } else {
        controle.duree = std::chrono::milliseconds(static_cast<long long>(secondes * 1000));
        controle.continuer = [debut, secondes] { return Depuis(debut) < secondes; };
    }
    const Revue r = Revoir(depart, coups, 1, controle);
    duree = Depuis(debut);
    if (base && !base->EnregistrerPositions(vz::historique::PositionsDeLaRevue(depart, coups, 0, r)))
        std::fprintf(stderr, "history: %s\n", base->Erreur().c_str());
    return r;
}

std::string Budget(double secondes, std::uint64_t playouts)
{
    char texte[64];
    if (playouts)
        std::snprintf(texte, sizeof texte, "%llu playouts", static_cast<unsigned long long>(playouts));
    else
        std::snprintf(texte, sizeof texte, "%g s", secondes);
    return texte;
}

bool Couteux(const CoupRevu& c) { return c.Perte() >= 50 && c.Perte() * 20 >= c.avant; }

// A position explored as a player does it: searched on every core from the line kept for
// it, for `secondes`, and what is found kept. Its value: the points from there.
int Explorer(const vz::Couleurs& position, double secondes)
{
    Controle controle;
    controle.allure = Allure::Longue;
    std::optional<LigneConnue> connue = Connue(position);
    controle.apport = [&connue](std::vector<int>& coups) {
        if (!connue)
            return false;
        coups = connue->coups;
        return true;
    };
    const auto debut = Horloge::now();
    controle.continuer = [debut, secondes] { return Depuis(debut) < secondes; };
    const Partie p = ChercherPartout(position, 3, controle);
    base->EnregistrerPositions(vz::historique::PositionsDeLaLigne(position, 0, p, secondes));
    return p.score;
}

// The positions before the costliest moves of a game reviewed once: each explored for
// `secondes`, then four times as long in all; how much its value moved.
void Exploration(int parties, double secondes)
{
    std::printf("\nexploration: the position before each game's costliest move searched on every core for "
                "%g s, then %g s more\n", secondes, 3 * secondes);
    std::printf("%-11s %5s %4s %7s %7s %7s %7s\n", "deal", "move", "fig", "before", "value", "valuex4", "change");
    double pire = 0;
    for (int k = 0; k < parties; ++k) {
        const vz::Couleurs depart = vz::DonneNumero(kDonnes[k]);
        const std::vector<int> coups = Joueur(depart, static_cast<std::uint64_t>(k) + 1);
        double duree = 0;
        const Revue r = Revoir(depart, coups, 15, 0, duree);
        std::size_t pire_coup = 0;
        for (std::size_t i = 0; i < r.coups.size(); ++i)
            if (r.coups[i].Perte() > r.coups[pire_coup].Perte())
                pire_coup = i;
        const vz::Couleurs position = PositionsDe(depart, coups)[pire_coup];
        const int avant = pire_coup ? r.coups[pire_coup - 1].total : 0;
        const int v1 = avant + Explorer(position, secondes);
        const int v4 = std::max(v1, avant + Explorer(position, 3 * secondes));
        const double changement = 100.0 * (v4 - v1) / v4;
        pire = std::max(pire, changement);
        std::printf("%-11u %5zu %4d %7d %7d %7d %6.2f%%\n", kDonnes[k], pire_coup + 1, Plateau(position).restantes, avant,
                    v1, v4, changement);
        std::fflush(stdout);
    }
    std::printf("a value explored %g s moves with 4x the time (worst)  %5.2f %%  < 2 %%  %s\n", secondes, pire,
                pire < 2 ? "PASS" : "FAIL");
}

} // namespace

int main(int argc, char** argv)
{
    int parties = 10;
    double secondes = 15;
    std::uint64_t playouts = 0;
    bool reference = true;
    bool detail = false;
    bool gardee = false;
    double exploration = 0;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--parties") && i + 1 < argc)
            parties = std::clamp(std::atoi(argv[++i]), 1, static_cast<int>(std::size(kDonnes)));
        else if (!std::strcmp(argv[i], "--secondes") && i + 1 < argc)
            secondes = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--playouts") && i + 1 < argc)
            playouts = std::strtoull(argv[++i], nullptr, 10);
        else if (!std::strcmp(argv[i], "--sans-reference"))
            reference = false;
        else if (!std::strcmp(argv[i], "--detail"))
            detail = true;
        else if (!std::strcmp(argv[i], "--gardee"))
            gardee = true;
        else if (!std::strcmp(argv[i], "--exploration") && i + 1 < argc)
            gardee = true, exploration = std::atof(argv[++i]);
        else {
            std::fprintf(stderr, "usage: bench_revue [--parties N] [--secondes S | --playouts P] [--sans-reference] [--detail] [--gardee]\n"
                         "       bench_revue --exploration S [--parties N]\n");
            return 2;
        }
    }
    // A fresh history of the game's own, in a folder of its own.
    char dossier[] = "/tmp/bench_revue-XXXXXX";
    std::optional<vz::historique::Historique> historique;
    if (gardee) {
        if (!mkdtemp(dossier))
            return 1;
        historique.emplace(std::string(dossier) + "/parties.sqlite", vz::historique::Acces::Outil);
        if (!historique->Ouverte()) {
            std::fprintf(stderr, "history: %s\n", historique->Erreur().c_str());
            return 1;
        }
        base = &*historique;
    }
    if (exploration > 0) {
        Exploration(parties, exploration);
        return 0;
    }
    std::printf("review: %s, %u threads;%s again at 4 times that; the deal's start searched as the best game does "
                "(10 s, every core)\n",
                Budget(secondes, playouts).c_str(), std::thread::hardware_concurrency(),
                gardee ? " twice on one history," : "");
    double pireReouverture = 0;
    std::printf("%-11s %5s %7s %7s %8s %7s %7s %7s %7s %7s %6s\n", "deal", "moves", "score", "time",
                "time x4", "avant", "avantx4", "search", "ratio", "costly", "kept");
    int couteux = 0, gardes = 0;
    double pireDuree = 0, sommeRatio = 0, pireRatio = 2;
    int ratios = 0;
    for (int k = 0; k < parties; ++k) {
        const vz::Couleurs depart = vz::DonneNumero(kDonnes[k]);
        const std::vector<int> coups = Joueur(depart, static_cast<std::uint64_t>(k) + 1);
        double duree = 0, duree4 = 0;
        Revue a = Revoir(depart, coups, secondes, playouts, duree);
        if (gardee) {
            a = Revoir(depart, coups, secondes, playouts, duree);
            // Reopening: a reader's connection, the kept lines read and chained.
            const auto debut = Horloge::now();
            vz::historique::Historique lecteur(std::string(dossier) + "/parties.sqlite", vz::historique::Acces::Lecture);
            ControleRevue connues;
            connues.connue = [&lecteur](const vz::Couleurs& position) -> std::optional<LigneConnue> {
                const auto l = lecteur.Position(vz::historique::TextePosition(position));
                return l ? vz::historique::LigneGardee(*l) : std::nullopt;
            };
            const Revue rouverte = RevueConnue(depart, coups, connues);
            const double reouverture = Depuis(debut);
            pireReouverture = std::max(pireReouverture, reouverture);
            for (std::size_t i = 0; i < a.coups.size(); ++i)
                if (rouverte.coups[i].avant < a.coups[i].avant || rouverte.coups[i].apres < a.coups[i].apres)
                    std::printf("  reopened lower at move %zu: %d-%d against %d-%d\n", i + 1, rouverte.coups[i].avant,
                                rouverte.coups[i].apres, a.coups[i].avant, a.coups[i].apres);
        }
        const Revue b = Revoir(depart, coups, 4 * secondes, 4 * playouts, duree4);
        int c = 0, g = 0;
        Plateau q(depart);
        for (std::size_t i = 0; i < a.coups.size(); ++i) {
            const CoupRevu &x = a.coups[i], &y = b.coups[i];
            if (Couteux(x)) {
                ++c;
                g += 2 * y.Perte() >= x.Perte();
            }
            // Each move: values and playouts at both budgets, the costly ones marked.
            if (detail)
                std::printf("  %2zu %3d fig %6llu %7llu  %5d-%5d=%4d  %5d-%5d=%4d %s\n", i + 1,
                            q.restantes, static_cast<unsigned long long>(x.playouts),
                            static_cast<unsigned long long>(y.playouts), x.avant, x.apres, x.Perte(), y.avant, y.apres,
                            y.Perte(), Couteux(x) ? (2 * y.Perte() >= x.Perte() ? "costly, kept" : "costly, LOST") : "");
            q.Jouer(coups[i] % vz::kColonnes, vz::kRangees - 1 - coups[i] / vz::kColonnes);
        }
        couteux += c;
        gardes += g;
        pireDuree = std::max(pireDuree, duree);
        int recherche = 0;
        std::uint64_t playoutsRecherche = 0;
        if (reference) {
            // On a thread of its own at the worker's lower priority, as the best-game
            // window searches, so that both meet the machine's other load alike.
            std::thread([&] {
                setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
                Controle controle;
                controle.allure = Allure::Longue;
                const auto debut = Horloge::now();
                controle.continuer = [debut] { return Depuis(debut) < 10; };
                const Partie p = ChercherPartout(depart, 1, controle);
                recherche = p.score;
                playoutsRecherche = p.playouts;
            }).join();
            const double ratio = static_cast<double>(a.coups[0].avant) / recherche;
            sommeRatio += ratio;
            pireRatio = std::min(pireRatio, ratio);
            ++ratios;
        }
        std::printf("%-11u %5zu %7d %6.2fs %7.2fs %7d %7d %7d %6.1f%% %7d %6d  playouts %llu (first position %llu, search %llu)\n", kDonnes[k], coups.size(), a.score,
                    duree, duree4, a.coups[0].avant, b.coups[0].avant, recherche,
                    recherche ? 100.0 * a.coups[0].avant / recherche : 0.0, c, g,
                    static_cast<unsigned long long>(a.playouts), static_cast<unsigned long long>(a.coups[0].playouts),
                    static_cast<unsigned long long>(playoutsRecherche));
        std::fflush(stdout);
    }
    std::printf("\ntargets\n");
    std::printf("a game reviewed in at most %2.0f s (longest)          %6.2f s  %s\n", secondes, pireDuree,
                playouts ? "-" : pireDuree <= secondes ? "PASS" : "FAIL");
    const double stables = couteux ? 100.0 * gardes / couteux : 100;
    const double seuil = gardee ? 97 : 90;
    std::printf("costly moves keeping half their loss at 4x (%d/%d)  %6.1f %%  >= %2.0f %%  %s\n", gardes, couteux, stables,
                seuil, stables >= seuil ? "PASS" : "FAIL");
    if (gardee)
        std::printf("a reviewed game reopened with its values (slowest)   %6.3f s  <= 0.5 s  %s\n", pireReouverture,
                    pireReouverture <= 0.5 ? "PASS" : "FAIL");
    if (ratios) {
        const double moyenne = 100 * sommeRatio / ratios;
        std::printf("first avant / 10 s search, mean                    %6.1f %%  >= 97 %%  %s\n", moyenne,
                    moyenne >= 97 ? "PASS" : "FAIL");
        std::printf("first avant / 10 s search, worst deal              %6.1f %%  >= 97 %%  %s\n", 100 * pireRatio,
                    pireRatio >= 0.97 ? "PASS" : "FAIL");
    }
    return 0;
}
