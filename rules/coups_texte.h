// Moves as text, the one language of the history, the analysis tool and the tests:
// "r,c r,c …", the cell pressed to remove each group, rows and columns counted from 1.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vz {

// The cells (11 x row + column, row 0 at the top) as text, one blank between moves.
std::string EcrireCoups(const std::vector<int>& cellules);

// The cells of a text in EcrireCoups's form: pairs "r,c" (1 <= r <= 12, 1 <= c <= 11)
// between blanks, any run of blanks or tabs between them, none required at either end.
// Nothing for anything else, with `erreur` naming the move: "coup 3 : « 13,2 » hors
// du plateau", "coup 2 : « 4;5 » mal formé".
std::optional<std::vector<int>> LireCoups(std::string_view texte, std::string* erreur = nullptr);

} // namespace vz
