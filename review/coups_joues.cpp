// The main board's moves, as the rules report them.
#include "coups_joues.h"

#include "rules/regles.h"

#include <charconv>

namespace vz {

void CoupsJoues::Nouvelle(std::uint32_t numero, const Couleurs& depart)
{
    if (!enCours_.coups.empty())
        derniere_ = enCours_;
    enCours_ = PartieRevue{numero, depart, {}, std::nullopt, 0};
}

void CoupsJoues::Retire(int cellule, const Grille& g, const Regles& regles)
{
    enCours_.coups.push_back(cellule);
    int total = 0;
    std::from_chars(g.lblTotal.data(), g.lblTotal.data() + g.lblTotal.size(), total);
    // Told before the end's bonus is added: the total shown after it, as the rules add it.
    if (regles.PartieFinie() && regles.BillesRestantes() <= 10)
        total += 100 - 10 * regles.BillesRestantes();
    enCours_.scoreAffiche = total;
}

void CoupsJoues::Annule()
{
    if (enCours_.coups.empty())
        return;
    enCours_.coups.pop_back();
    ++enCours_.annulations;
}

std::optional<PartieRevue> CoupsJoues::AReviser() const
{
    if (!enCours_.coups.empty())
        return enCours_;
    return derniere_;
}

} // namespace vz
