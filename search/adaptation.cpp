// Nested rollout policy adaptation over the search's board, with a colour-sparing prior.
#include "adaptation.h"

#include <array>
#include <cmath>

namespace vz::recherche {

namespace {

constexpr int kNiveau = 3;
constexpr int kIterations = 100; // per level, as in the method's paper
constexpr float kPas = 1.0f;     // the adaptation's step, alpha
// How much less likely a move of the spared colour is than another, before any adaptation:
// e^-6, about one in 400, so playouts start as sparing ones and can learn otherwise.
const float kEpargne = std::exp(-6.0f);

// A move's code: its colour and the cell that names its group (the group's lowest cell in
// its leftmost column, as Plateau::Groupes gives it).
constexpr int kCodes = 5 * kCellules;
int Code(const Coup& c) { return (c.couleur - 1) * kCellules + Plateau::Indice(c.colonne, c.hauteur); }

struct Politique {
    std::array<float, kCodes> poids{};
    std::array<float, kCodes> expo; // exp(poids), kept in step by Adapter
    Politique() { expo.fill(1.0f); }
};

class Adaptation {
public:
    Adaptation(const Plateau& depart, Contexte& contexte)
        : depart_(depart), contexte_(contexte), epargnee_(depart.CouleurCommune())
    {
    }

    // The best game of `niveau` in `meilleure` and its score; -1 once stopped.
    int Niveau(int niveau, Politique& politique, std::vector<int>& meilleure)
    {
        if (niveau == 0)
            return Jouer(politique, meilleure);
        int meilleur = -1;
        std::vector<int> suite;
        for (int i = 0; i < kIterations; ++i) {
            Politique copie = politique;
            const int s = Niveau(niveau - 1, copie, suite);
            if (s < 0)
                return -1;
            if (s >= meilleur) {
                meilleur = s;
                meilleure = suite;
            }
            Adapter(politique, meilleure);
        }
        return meilleur;
    }

private:
    // Each group's weight under the policy, into `poids`; returns their sum.
    float Poids(const Politique& politique, const Coups& liste, int n, float* poids) const
    {
        float total = 0;
        for (int i = 0; i < n; ++i) {
            poids[i] = politique.expo[static_cast<std::size_t>(Code(liste[i]))] *
                       (liste[i].couleur == epargnee_ ? kEpargne : 1.0f);
            total += poids[i];
        }
        return total;
    }

    int Jouer(const Politique& politique, std::vector<int>& coups)
    {
        if (!contexte_.Playout())
            return -1;
        coups.clear();
        Plateau p = depart_;
        Coups liste;
        float poids[kCellules / 2];
        int score = 0;
        for (int n; (n = p.Groupes(liste)) > 0;) {
            float u = static_cast<float>(contexte_.Hasard().Suivant() >> 40) * 0x1p-24f * Poids(politique, liste, n, poids);
            int k = 0;
            while (k < n - 1 && (u -= poids[k]) >= 0)
                ++k;
            coups.push_back(Plateau::Indice(liste[k].colonne, liste[k].hauteur));
            score += Points(p.Jouer(liste[k].colonne, liste[k].hauteur));
        }
        if (!coups.empty())
            score += Bonus(p.restantes);
        contexte_.Proposer(coups, score);
        return score;
    }

    // Moves the policy towards `coups`: up the move played, down every move open, by their
    // probabilities under the policy as it was.
    void Adapter(Politique& politique, const std::vector<int>& coups) const
    {
        const Politique avant = politique;
        Plateau p = depart_;
        Coups liste;
        float poids[kCellules / 2];
        for (int indice : coups) {
            const int n = p.Groupes(liste);
            const float total = Poids(avant, liste, n, poids);
            int joue = 0;
            // Games come from Jouer, which names each group by the cell Groupes gives.
            while (Plateau::Indice(liste[joue].colonne, liste[joue].hauteur) != indice)
                ++joue;
            politique.poids[static_cast<std::size_t>(Code(liste[joue]))] += kPas;
            for (int i = 0; i < n; ++i)
                politique.poids[static_cast<std::size_t>(Code(liste[i]))] -= kPas * poids[i] / total;
            p.Jouer(liste[joue].colonne, liste[joue].hauteur);
        }
        for (std::size_t k = 0; k < kCodes; ++k)
            politique.expo[k] = std::exp(politique.poids[k]);
    }

    const Plateau& depart_;
    Contexte& contexte_;
    const int epargnee_;
};

} // namespace

void RechercheAdaptative(const Plateau& depart, Contexte& contexte)
{
    Adaptation recherche(depart, contexte);
    std::vector<int> meilleure;
    while (!contexte.Arret()) {
        Politique politique;
        recherche.Niveau(kNiveau, politique, meilleure);
    }
}

} // namespace vz::recherche
