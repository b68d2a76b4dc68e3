// Nested Monte-Carlo search (Cazenave, 2009) with the best sequence remembered at every
// level, over colour-sparing playouts, run at levels 1, 2, 3... from the start position
// so that it is anytime: the best game found so far is always at hand.
#include "recherche.h"

#include "jeux.h"
#include "plateau.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace vz::recherche {

namespace {

class Emboitee {
public:
    Emboitee(const Controle& controle, std::uint64_t graine) : controle_(controle), alea_(graine) {}

    Partie Chercher(const Couleurs& depart)
    {
        const Plateau racine(depart);
        Coups liste;
        if (racine.Groupes(liste) == 0)
            return Terminer(); // nothing to play: the empty game, worth 0
        std::vector<int> suite;
        Proposer(suite, JeuGlouton(racine, &suite));
        // Level d at least the game's longest length searches every game: stop there.
        const int niveauExact = racine.restantes / 2;
        if (std::getenv("VZ_FAISCEAU")) {
            for (std::size_t largeur = 1; !arret_; largeur *= 2)
                if (Faisceau(racine, largeur))
                    break;
            return Terminer();
        }
        for (int niveau = 1; niveau <= niveauExact && !arret_; ++niveau)
            Niveau(racine, niveau, suite, false);
        return Terminer();
    }

    struct Etat {
        Plateau p;
        int score = 0;
        int estime = 0;
        std::uint64_t empreinte = 0;
        std::vector<int> coups;
    };

    static std::uint64_t Empreinte(const Plateau& p)
    {
        std::uint64_t h = 1469598103934665603ull;
        for (int c = 0; c < p.colonnes; ++c)
            for (int k = 0; k < kRangees; ++k)
                h = (h ^ p.cases[c][k]) * 1099511628211ull;
        return h;
    }

    // Beam search of width `largeur`, each child judged by its points plus one playout.
    // True when the beam held every position of every depth (the search was exhaustive).
    bool Faisceau(const Plateau& racine, std::size_t largeur)
    {
        std::vector<Etat> faisceau{Etat{racine, 0, 0, 0, {}}}, enfants;
        std::vector<int> suite;
        Coups liste;
        bool complet = true;
        while (!faisceau.empty() && !arret_) {
            enfants.clear();
            for (const Etat& e : faisceau) {
                const int n = e.p.Groupes(liste);
                for (int i = 0; i < n && !arret_; ++i) {
                    Etat f{e.p, e.score, 0, 0, e.coups};
                    f.score += Points(f.p.Jouer(liste[i].colonne, liste[i].hauteur));
                    f.coups.push_back(Plateau::Indice(liste[i].colonne, liste[i].hauteur));
                    chemin_ = f.coups;
                    scoreChemin_ = f.score;
                    const int s = Jouer(f.p, suite, true);
                    if (s < 0)
                        break;
                    f.estime = f.score + s;
                    f.empreinte = Empreinte(f.p);
                    enfants.push_back(std::move(f));
                }
            }
            std::sort(enfants.begin(), enfants.end(), [](const Etat& a, const Etat& b) {
                return a.empreinte != b.empreinte ? a.empreinte < b.empreinte : a.estime > b.estime;
            });
            enfants.erase(std::unique(enfants.begin(), enfants.end(),
                                      [](const Etat& a, const Etat& b) { return a.empreinte == b.empreinte; }),
                          enfants.end());
            std::stable_sort(enfants.begin(), enfants.end(),
                             [](const Etat& a, const Etat& b) { return a.estime > b.estime; });
            if (enfants.size() > largeur) {
                complet = false;
                enfants.resize(largeur);
            }
            std::swap(faisceau, enfants);
        }
        chemin_.clear();
        scoreChemin_ = 0;
        return complet && !arret_;
    }

private:
    // The best game below `p` at level `niveau`, in `meilleure`, and its points from `p`.
    // `dejaJoue` says whether a removal led to `p`, which decides the end-of-game bonus.
    int Niveau(Plateau p, int niveau, std::vector<int>& meilleure, bool dejaJoue)
    {
        if (niveau == 0)
            return Jouer(p, meilleure, dejaJoue);
        const std::size_t base = chemin_.size();
        const int scoreBase = scoreChemin_;
        meilleure.clear();
        int meilleurScore = -1;
        std::vector<int> suite;
        Coups liste;
        for (std::size_t pas = 0;; ++pas) {
            const int n = p.Groupes(liste);
            if (n == 0) {
                if (meilleurScore < 0)
                    meilleurScore = dejaJoue ? Bonus(p.restantes) : 0;
                break;
            }
            const int acquis = scoreChemin_ - scoreBase;
            for (int i = 0; i < n && !arret_; ++i) {
                Plateau q = p;
                const int points = Points(q.Jouer(liste[i].colonne, liste[i].hauteur));
                const int indice = Plateau::Indice(liste[i].colonne, liste[i].hauteur);
                chemin_.push_back(indice);
                scoreChemin_ += points;
                const int s = Niveau(q, niveau - 1, suite, true);
                chemin_.pop_back();
                scoreChemin_ -= points;
                if (s >= 0 && acquis + points + s > meilleurScore) {
                    meilleurScore = acquis + points + s;
                    meilleure.assign(chemin_.begin() + static_cast<std::ptrdiff_t>(base), chemin_.end());
                    meilleure.push_back(indice);
                    meilleure.insert(meilleure.end(), suite.begin(), suite.end());
                }
            }
            if (arret_ || meilleurScore < 0)
                break;
            // Follow the best game known from here one move on.
            const int indice = meilleure[pas];
            const int colonne = indice % kColonnes, hauteur = kRangees - 1 - indice / kColonnes;
            chemin_.push_back(indice);
            scoreChemin_ += Points(p.Jouer(colonne, hauteur));
            dejaJoue = true;
        }
        chemin_.resize(base);
        scoreChemin_ = scoreBase;
        return arret_ ? -1 : meilleurScore;
    }

    // One playout from `p`; -1 once the search must stop.
    int Jouer(const Plateau& p, std::vector<int>& suite, bool dejaJoue)
    {
        if (arret_ || playouts_ >= controle_.playoutsMax || (controle_.continuer && !controle_.continuer())) {
            arret_ = true;
            return -1;
        }
        ++playouts_;
        suite.clear();
        const int s = JeuEpargnant(p, alea_, &suite, dejaJoue);
        if (scoreChemin_ + s > meilleure_.score) {
            std::vector<int> partie = chemin_;
            partie.insert(partie.end(), suite.begin(), suite.end());
            Proposer(partie, scoreChemin_ + s);
        }
        return s;
    }

    void Proposer(const std::vector<int>& coups, int score)
    {
        meilleure_.coups = coups;
        meilleure_.score = score;
        meilleure_.playouts = playouts_;
        if (controle_.amelioration)
            controle_.amelioration(meilleure_);
    }

    Partie Terminer()
    {
        meilleure_.playouts = playouts_;
        return std::move(meilleure_);
    }

    const Controle& controle_;
    Alea alea_;
    std::uint64_t playouts_ = 0;
    bool arret_ = false;
    Partie meilleure_;
    // The moves from the start to the position being searched, and their points.
    std::vector<int> chemin_;
    int scoreChemin_ = 0;
};

} // namespace

Partie Chercher(const Couleurs& depart, std::uint64_t graine, const Controle& controle)
{
    return Emboitee(controle, graine).Chercher(depart);
}

} // namespace vz::recherche
