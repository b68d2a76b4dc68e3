// Nested rollout policy adaptation over the search's board, with a prior that spares a
// colour and, in the short shape, favours joins.
#include "adaptation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vz::recherche {

namespace {

constexpr int kIterations = 100; // per level, as in the method's paper
constexpr float kPas = 0.5f;     // the adaptation's step, alpha: 0.5 beat 0.25, 0.7, 1 and 2
// How much less likely a move of the spared colour is than another, before any adaptation:
// e^-6, about one in 400, so playouts start as sparing ones and can learn otherwise.
const float kEpargne = std::exp(-6.0f);
// In the short shape, how much more likely a move that joins like figures of a column is
// (Coup::lie): e^3, which beat e^2 and e^4, and favouring joins of the spared colour more or
// less than others did worse.
const float kLien = std::exp(3.0f);

// A move's code: its colour and the cell that names its group (the group's lowest cell in
// its leftmost column, as Plateau::Groupes gives it). The policy learns a weight per code;
// a trace keeps beside it, in kJoint, whether the move joined figures when it was open.
constexpr int kCodes = 5 * kCellules;
constexpr std::uint16_t kJoint = 0x8000;
constexpr std::uint16_t kCode = kJoint - 1;
static_assert(kCodes <= kCode);
std::uint16_t Code(const Coup& c)
{
    return static_cast<std::uint16_t>(((c.couleur - 1) * kCellules + Plateau::Indice(c.colonne, c.hauteur)) |
                                      (c.lie ? kJoint : 0));
}

// The method's shape for the budget its caller plans, measured at equal playouts (the short
// shape at 15 000 to 30 000 playouts, what a hint's half second runs; the long one at
// 100 000 and 300 000, about the best game's ten seconds):
// - levels: level 2 beat level 3 by 3 to 4 % up to 20 000 playouts, tied at 35 000 and
//   lost by 2 % at 300 000;
// - playouts to each level-1 iteration, the best of them adapted to (stabilised NRPA,
//   Cazenave 2020): 4 beat 1, 2, 3, 6 and 8 in the short shape, and lose in the long one;
// - rounds of the top level that spare each colour in turn before keeping the best: trying
//   the colours at all is worth 6 % in the short shape, a second round 0.6 % more;
// - favouring joins: 1.3 % in the short shape; in the long one, 2.4 % at 100 000 playouts
//   but 2 % lost at 300 000, the best game's ten seconds, so it is left out there.
struct Forme {
    int niveau;
    int playoutsParIteration;
    int toursDeCouleurs;
    bool liens;
};
Forme FormePour(Allure allure) { return allure == Allure::Courte ? Forme{2, 4, 2, true} : Forme{3, 1, 1, false}; }

struct Politique {
    std::array<float, kCodes> poids{};
    std::array<float, kCodes> expo; // exp(poids), kept in step by Adapter
    Politique() { expo.fill(1.0f); }
};

// A game as the adaptation needs it: at each step, the codes of every move open and which
// one was played, so that adapting does not replay the game on a board.
struct Trace {
    std::vector<int> coups;             // cells, as Partie gives them
    std::vector<std::uint16_t> codes;   // every open move's code with its kJoint, step after step
    std::vector<std::uint16_t> debuts;  // where each step's codes start, and one past the end
    std::vector<std::uint8_t> choix;    // the move played at each step, among its codes

    void Recommencer()
    {
        coups.clear();
        codes.clear();
        choix.clear();
        debuts.assign(1, 0);
    }
    // Ends a step whose open moves' codes were pushed: move k of them, at `cellule`, is played.
    void Choisir(int k, int cellule)
    {
        debuts.push_back(static_cast<std::uint16_t>(codes.size()));
        choix.push_back(static_cast<std::uint8_t>(k));
        coups.push_back(cellule);
    }
};

class Adaptation {
public:
    Adaptation(const Plateau& depart, Contexte& contexte, Forme forme)
        : depart_(depart), contexte_(contexte), forme_(forme), epargnee_(depart.CouleurCommune())
    {
        // The colours to try sparing, most common first; absent colours are never tried.
        ordre_.push_back(epargnee_);
        for (int k = 1; k <= 5; ++k)
            if (k != epargnee_ && depart.compte[k] > 0)
                ordre_.push_back(k);
        const std::size_t n = ordre_.size();
        for (int tour = 1; tour < forme_.toursDeCouleurs; ++tour)
            for (std::size_t k = 0; k < n; ++k)
                ordre_.push_back(ordre_[k]);
    }

    // The best game of `niveau` in `meilleure` and its score; -1 once stopped.
    int Niveau(int niveau, Politique& politique, Trace& meilleure)
    {
        int meilleur = -1;
        Trace suite;
        std::array<int, 6> parCouleur{-1, -1, -1, -1, -1, -1};
        for (int i = 0; i < kIterations; ++i) {
            // At the top level, each colour is spared in turn first (once, or in a few rounds),
            // then the one that did best.
            if (niveau == forme_.niveau) {
                if (static_cast<std::size_t>(i) < ordre_.size())
                    epargnee_ = ordre_[static_cast<std::size_t>(i)];
                else
                    epargnee_ = static_cast<int>(std::max_element(parCouleur.begin(), parCouleur.end()) -
                                                 parCouleur.begin());
            }
            // A better game found elsewhere becomes the one this level adapts to.
            if (niveau == forme_.niveau && contexte_.Apport(apport_)) {
                const int s = Retracer(apport_, suite);
                if (s > meilleur) {
                    meilleur = s;
                    meilleure = suite;
                }
            }
            int s;
            if (niveau == 1) {
                s = Jouer(politique, suite); // playouts leave the policy as it is: no copy
            } else {
                Politique copie = politique;
                s = Niveau(niveau - 1, copie, suite);
            }
            if (s < 0)
                return -1;
            if (niveau == forme_.niveau)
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
    // A move's weight: the policy's, times the prior's.
    float Poids(const Politique& politique, std::uint16_t code) const
    {
        const int appris = code & kCode;
        return politique.expo[static_cast<std::size_t>(appris)] * (appris / kCellules + 1 == epargnee_ ? kEpargne : 1.0f) *
               ((code & kJoint) ? kLien : 1.0f);
    }

    // The best of the shape's playouts from the policy as it stands.
    int Jouer(const Politique& politique, Trace& trace)
    {
        int meilleur = -1;
        for (int k = 0; k < forme_.playoutsParIteration; ++k) {
            const int s = Playout(politique, essai_);
            if (s < 0)
                return -1;
            if (s > meilleur) {
                meilleur = s;
                std::swap(trace, essai_);
            }
        }
        return meilleur;
    }

    int Playout(const Politique& politique, Trace& trace)
    {
        if (!contexte_.Playout())
            return -1;
        trace.Recommencer();
        Plateau p = depart_;
        Coups liste;
        float poids[kCellules / 2];
        int score = 0;
        for (int n; (n = p.Groupes(liste, forme_.liens)) > 0;) {
            float total = 0;
            for (int i = 0; i < n; ++i) {
                const std::uint16_t code = Code(liste[i]);
                trace.codes.push_back(code);
                poids[i] = Poids(politique, code);
                total += poids[i];
            }
            float u = static_cast<float>(contexte_.Hasard().Suivant() >> 40) * 0x1p-24f * total;
            int k = 0;
            while (k < n - 1 && (u -= poids[k]) >= 0)
                ++k;
            trace.Choisir(k, Plateau::Indice(liste[k].colonne, liste[k].hauteur));
            score += Points(p.Jouer(liste[k].colonne, liste[k].hauteur));
        }
        if (!trace.coups.empty())
            score += Bonus(p.restantes);
        contexte_.Proposer(trace.coups, score);
        return score;
    }

    // The trace of a game given by its cells, and its score; -1 when a cell names no group.
    int Retracer(const std::vector<int>& coups, Trace& trace)
    {
        trace.Recommencer();
        Plateau p = depart_;
        Coups liste;
        int score = 0;
        for (const int cellule : coups) {
            const int colonne = cellule % kColonnes, hauteur = kRangees - 1 - cellule / kColonnes;
            if (colonne >= p.colonnes || p.Couleur(colonne, hauteur) == 0)
                return -1;
            Plateau joue = p;
            const int taille = joue.Jouer(colonne, hauteur);
            const int n = p.Groupes(liste, forme_.liens);
            // The group the cell belongs to is the listed one whose removal leaves the same board.
            int k = 0;
            for (Plateau essai; k < n; ++k) {
                essai = p;
                essai.Jouer(liste[k].colonne, liste[k].hauteur);
                if (essai.couleurs == joue.couleurs)
                    break;
            }
            if (taille < 2 || k == n)
                return -1;
            for (int i = 0; i < n; ++i)
                trace.codes.push_back(Code(liste[i]));
            trace.Choisir(k, Plateau::Indice(liste[k].colonne, liste[k].hauteur));
            score += Points(taille);
            p = joue;
        }
        if (trace.coups.empty() || !p.Fini())
            return -1; // a game stops only at the end
        score += Bonus(p.restantes);
        contexte_.Proposer(trace.coups, score);
        return score;
    }

    // Moves the policy towards the game: up the move played, down every move open, by their
    // probabilities under the policy as it was.
    void Adapter(Politique& politique, const Trace& trace)
    {
        // Every probability is read before any weight moves, so no copy of the policy is needed.
        baisses_.resize(trace.codes.size());
        for (std::size_t pas = 0; pas < trace.choix.size(); ++pas) {
            const std::uint16_t* codes = trace.codes.data() + trace.debuts[pas];
            float* baisse = baisses_.data() + trace.debuts[pas];
            const int n = trace.debuts[pas + 1] - trace.debuts[pas];
            float total = 0;
            for (int i = 0; i < n; ++i) {
                baisse[i] = Poids(politique, codes[i]);
                total += baisse[i];
            }
            for (int i = 0; i < n; ++i)
                baisse[i] = kPas * baisse[i] / total;
        }
        for (std::size_t pas = 0; pas < trace.choix.size(); ++pas) {
            const std::uint16_t* codes = trace.codes.data() + trace.debuts[pas];
            const float* baisse = baisses_.data() + trace.debuts[pas];
            const int n = trace.debuts[pas + 1] - trace.debuts[pas];
            politique.poids[codes[trace.choix[pas]] & kCode] += kPas;
            for (int i = 0; i < n; ++i)
                politique.poids[codes[i] & kCode] -= baisse[i];
        }
        // Only the codes the game met have moved; a group open for several steps is met
        // at each, and its exponential is taken once.
        ++passage_;
        for (const std::uint16_t joint : trace.codes)
            if (const std::uint16_t code = joint & kCode; vu_[code] != passage_) {
                vu_[code] = passage_;
                politique.expo[code] = std::exp(politique.poids[code]);
            }
    }

    const Plateau& depart_;
    Contexte& contexte_;
    const Forme forme_;
    int epargnee_;
    std::vector<int> ordre_;
    Trace essai_;                // a playout's trace, before it proves the best of its iteration
    std::vector<float> baisses_; // Adapter's probabilities, kept to spare allocations
    std::vector<int> apport_;    // a game from elsewhere, as the caller hands it
    std::array<std::uint32_t, kCodes> vu_{};
    std::uint32_t passage_ = 0;
};

} // namespace

void RechercheAdaptative(const Plateau& depart, Contexte& contexte, Allure allure)
{
    const Forme forme = FormePour(allure);
    Adaptation recherche(depart, contexte, forme);
    Trace meilleure;
    while (!contexte.Arret()) {
        Politique politique;
        recherche.Niveau(forme.niveau, politique, meilleure);
    }
}

} // namespace vz::recherche
