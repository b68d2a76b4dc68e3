// Nested rollout policy adaptation over the search's board, with a colour-sparing prior.
#include "adaptation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vz::recherche {

namespace {

constexpr int kNiveau = 3;
constexpr int kIterations = 100; // per level, as in the method's paper
constexpr float kPas = 0.5f;     // the adaptation's step, alpha: 0.5 beat 0.25, 0.7, 1 and 2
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

// A game as the adaptation needs it: at each step, the codes of every move open and which
// one was played, so that adapting does not replay the game on a board.
struct Trace {
    std::vector<int> coups;             // cells, as Partie gives them
    std::vector<std::uint16_t> codes;   // every open move's code, step after step
    std::vector<std::uint16_t> debuts;  // where each step's codes start, and one past the end
    std::vector<std::uint8_t> choix;    // the move played at each step, among its codes
};

class Adaptation {
public:
    Adaptation(const Plateau& depart, Contexte& contexte)
        : depart_(depart), contexte_(contexte), epargnee_(depart.CouleurCommune())
    {
        // The colours to try sparing, most common first; absent colours are never tried.
        ordre_.push_back(epargnee_);
        for (int k = 1; k <= 5; ++k)
            if (k != epargnee_ && depart.compte[k] > 0)
                ordre_.push_back(k);
    }

    // The best game of `niveau` in `meilleure` and its score; -1 once stopped.
    int Niveau(int niveau, Politique& politique, Trace& meilleure)
    {
        if (niveau == 0)
            return Jouer(politique, meilleure);
        int meilleur = -1;
        Trace suite;
        std::array<int, 6> parCouleur{-1, -1, -1, -1, -1, -1};
        for (int i = 0; i < kIterations; ++i) {
            // At the top level, each colour is spared in turn first, then the one that did best.
            if (niveau == kNiveau) {
                if (static_cast<std::size_t>(i) < ordre_.size())
                    epargnee_ = ordre_[static_cast<std::size_t>(i)];
                else
                    epargnee_ = static_cast<int>(std::max_element(parCouleur.begin(), parCouleur.end()) -
                                                 parCouleur.begin());
            }
            Politique copie = politique;
            const int s = Niveau(niveau - 1, copie, suite);
            if (s < 0)
                return -1;
            if (niveau == kNiveau)
                parCouleur[static_cast<std::size_t>(epargnee_)] =
                    std::max(parCouleur[static_cast<std::size_t>(epargnee_)], s);
            if (s >= meilleur) {
                meilleur = s;
                meilleure = suite;
            }
            Adapter(politique, meilleure);
        }
        return meilleur;
    }

private:
    float Poids(const Politique& politique, int code) const
    {
        return politique.expo[static_cast<std::size_t>(code)] * (code / kCellules + 1 == epargnee_ ? kEpargne : 1.0f);
    }

    int Jouer(const Politique& politique, Trace& trace)
    {
        if (!contexte_.Playout())
            return -1;
        trace.coups.clear();
        trace.codes.clear();
        trace.choix.clear();
        trace.debuts.assign(1, 0);
        Plateau p = depart_;
        Coups liste;
        float poids[kCellules / 2];
        int score = 0;
        for (int n; (n = p.Groupes(liste)) > 0;) {
            float total = 0;
            for (int i = 0; i < n; ++i) {
                const int code = Code(liste[i]);
                trace.codes.push_back(static_cast<std::uint16_t>(code));
                poids[i] = Poids(politique, code);
                total += poids[i];
            }
            float u = static_cast<float>(contexte_.Hasard().Suivant() >> 40) * 0x1p-24f * total;
            int k = 0;
            while (k < n - 1 && (u -= poids[k]) >= 0)
                ++k;
            trace.debuts.push_back(static_cast<std::uint16_t>(trace.codes.size()));
            trace.choix.push_back(static_cast<std::uint8_t>(k));
            trace.coups.push_back(Plateau::Indice(liste[k].colonne, liste[k].hauteur));
            score += Points(p.Jouer(liste[k].colonne, liste[k].hauteur));
        }
        if (!trace.coups.empty())
            score += Bonus(p.restantes);
        contexte_.Proposer(trace.coups, score);
        return score;
    }

    // Moves the policy towards the game: up the move played, down every move open, by their
    // probabilities under the policy as it was.
    void Adapter(Politique& politique, const Trace& trace) const
    {
        const Politique avant = politique;
        float poids[kCellules / 2];
        for (std::size_t pas = 0; pas < trace.choix.size(); ++pas) {
            const std::uint16_t* codes = trace.codes.data() + trace.debuts[pas];
            const int n = trace.debuts[pas + 1] - trace.debuts[pas];
            float total = 0;
            for (int i = 0; i < n; ++i) {
                poids[i] = Poids(avant, codes[i]);
                total += poids[i];
            }
            politique.poids[codes[trace.choix[pas]]] += kPas;
            for (int i = 0; i < n; ++i)
                politique.poids[codes[i]] -= kPas * poids[i] / total;
        }
        // Only the codes the game met have moved.
        for (const std::uint16_t code : trace.codes)
            politique.expo[code] = std::exp(politique.poids[code]);
    }

    const Plateau& depart_;
    Contexte& contexte_;
    int epargnee_;
    std::vector<int> ordre_;
};

} // namespace

void RechercheAdaptative(const Plateau& depart, Contexte& contexte)
{
    Adaptation recherche(depart, contexte);
    Trace meilleure;
    while (!contexte.Arret()) {
        Politique politique;
        recherche.Niveau(kNiveau, politique, meilleure);
    }
}

} // namespace vz::recherche
