// Nested Monte-Carlo search with the best sequence remembered at every level.
#include "emboitee.h"

namespace vz::recherche {

namespace {

class Emboitee {
public:
    explicit Emboitee(Contexte& contexte) : contexte_(contexte) {}

    // The best game below `p` at `niveau` into `meilleure` (moves from `p`), and its points
    // from `p`; -1 once stopped. `dejaJoue`: a removal led to `p`, so its end earns the bonus.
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
            for (int i = 0; i < n && !contexte_.Arret(); ++i) {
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
            if (contexte_.Arret() || meilleurScore < 0)
                break;
            // One move on along the best game known from here.
            const int indice = meilleure[pas];
            chemin_.push_back(indice);
            scoreChemin_ += Points(p.Jouer(indice % kColonnes, kRangees - 1 - indice / kColonnes));
            dejaJoue = true;
        }
        chemin_.resize(base);
        scoreChemin_ = scoreBase;
        return contexte_.Arret() ? -1 : meilleurScore;
    }

private:
    int Jouer(const Plateau& p, std::vector<int>& suite, bool dejaJoue)
    {
        if (!contexte_.Playout())
            return -1;
        suite.clear();
        const int s = JeuEpargnant(p, contexte_.Hasard(), &suite, dejaJoue);
        if (scoreChemin_ + s > contexte_.Meilleur()) {
            std::vector<int> partie = chemin_;
            partie.insert(partie.end(), suite.begin(), suite.end());
            contexte_.Proposer(partie, scoreChemin_ + s);
        }
        return s;
    }

    Contexte& contexte_;
    // The moves from the start to the position searched, and their points.
    std::vector<int> chemin_;
    int scoreChemin_ = 0;
};

} // namespace

void RechercheEmboitee(const Plateau& depart, Contexte& contexte)
{
    Emboitee recherche(contexte);
    std::vector<int> meilleure;
    // Each removal takes two figures or more: no game is longer than half of them.
    for (int niveau = 1; niveau <= depart.restantes / 2 && !contexte.Arret(); ++niveau)
        recherche.Niveau(depart, niveau, meilleure, false);
}

} // namespace vz::recherche
