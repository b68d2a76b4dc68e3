// Small boards for the search's tests, and their optimum by brute force.
#pragma once

#include "rejouer.h"

#include <algorithm>
#include <map>
#include <random>
#include <vector>

namespace vz::test {

// A board settled as the rules leave one: `hauteurs` figures per column from the left,
// colours drawn with the weights given (index 0 unused).
inline Couleurs Tasser(std::mt19937& alea, const std::vector<int>& hauteurs, const std::vector<double>& poids)
{
    Couleurs p{};
    std::discrete_distribution<int> couleur(poids.begin(), poids.end());
    for (std::size_t c = 0; c < hauteurs.size(); ++c)
        for (int h = 0; h < hauteurs[c]; ++h)
            p[kColonnes * (kRangees - 1 - h) + static_cast<int>(c)] = static_cast<std::uint8_t>(couleur(alea));
    return p;
}

// The optimum by brute force with memoised positions, on plain arrays: nothing of the
// search's board or its pruning is shared.
class Exhaustif {
public:
    int Meilleur(const Couleurs& p, bool dejaJoue)
    {
        if (dejaJoue) {
            if (auto it = memo_.find(p); it != memo_.end())
                return it->second;
        }
        std::array<bool, kCellules> vu{};
        int meilleur = -1;
        for (int i = 0; i < kCellules; ++i) {
            if (!p[i] || vu[i])
                continue;
            const std::vector<int> groupe = GroupeDe(p, i);
            for (int j : groupe)
                vu[j] = true;
            if (groupe.size() < 2)
                continue;
            Couleurs q = p;
            for (int j : groupe)
                q[j] = 0;
            Tasser(q);
            const int n = static_cast<int>(groupe.size());
            meilleur = std::max(meilleur, n * (n - 1) + Meilleur(q, true));
        }
        if (meilleur < 0) {
            const int r = static_cast<int>(std::count_if(p.begin(), p.end(), [](auto c) { return c != 0; }));
            meilleur = dejaJoue && r <= 10 ? 100 - 10 * r : 0;
        }
        if (dejaJoue)
            memo_[p] = meilleur;
        return meilleur;
    }

private:
    static void Tasser(Couleurs& p)
    {
        Couleurs q{};
        int colonne = 0;
        for (int c = 0; c < kColonnes; ++c) {
            int r2 = kRangees - 1;
            for (int r = kRangees - 1; r >= 0; --r)
                if (p[kColonnes * r + c])
                    q[kColonnes * r2-- + colonne] = p[kColonnes * r + c];
            if (r2 < kRangees - 1)
                ++colonne;
        }
        p = q;
    }

    std::map<Couleurs, int> memo_;
};

} // namespace vz::test
