// Moves as text: "r,c r,c …", from 1.
#include "coups_texte.h"

#include "grille.h"

#include <charconv>

namespace vz {

// Moves are joined by one space, with none at either end, so an empty list gives an empty string.
std::string EcrireCoups(const std::vector<int>& cellules)
{
    std::string texte;
    for (int i : cellules) {
        if (!texte.empty())
            texte += ' ';
        // Cell index back to 1-based "row,column": cell 25 on the 11-column board gives 25 / 11 +
        // 1 = 3 and 25 % 11 + 1 = 4, so "3,4".
        texte += std::to_string(i / kColonnes + 1) + ',' + std::to_string(i % kColonnes + 1);
    }
    return texte;
}

std::optional<std::vector<int>> LireCoups(std::string_view texte, std::string* erreur)
{
    std::vector<int> cellules;
    auto blanc = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t i = 0;
    while (true) {
        while (i < texte.size() && blanc(texte[i]))
            ++i;
        // Reaching the end after blanks ends the parse, so empty or blank-only text gives an empty
        // list, not an error.
        if (i == texte.size())
            return cellules;
        std::size_t fin = i;
        while (fin < texte.size() && !blanc(texte[fin]))
            ++fin;
        const std::string_view paire = texte.substr(i, fin - i);
        // Built before parsing so both messages name the move by its 1-based place and its raw
        // text.
        const std::string numero = "coup " + std::to_string(cellules.size() + 1) + " : « " + std::string(paire) + " »";
        int rangee = 0, colonne = 0;
        const char* debut = paire.data();
        const char* bout = paire.data() + paire.size();
        auto [apresRangee, e1] = std::from_chars(debut, bout, rangee);
        // The row needs at least one digit, then a comma before the token ends.
        bool forme = e1 == std::errc{} && apresRangee != debut && apresRangee < bout && *apresRangee == ',';
        if (forme) {
            auto [apresColonne, e2] = std::from_chars(apresRangee + 1, bout, colonne);
            // The column must use up the rest of the token, so "4," and "4,5x" fail.
            forme = e2 == std::errc{} && apresColonne == bout && apresColonne != apresRangee + 1;
        }
        // from_chars takes a leading minus: "-1,3" is well formed, and out of the board.
        if (!forme) {
            if (erreur)
                *erreur = numero + " mal formé (rangée,colonne attendu)";
            return std::nullopt;
        }
        if (rangee < 1 || rangee > kRangees || colonne < 1 || colonne > kColonnes) {
            if (erreur)
                *erreur = numero + " hors du plateau (rangées 1 à 12, colonnes 1 à 11)";
            return std::nullopt;
        }
        // Back to a 0-based index: "3,4" gives 2 * 11 + 3 = 25, the inverse of EcrireCoups.
        cellules.push_back((rangee - 1) * kColonnes + colonne - 1);
        i = fin;
    }
}

} // namespace vz
