// Expected boards and marks written as indented text pictures in the tests.
#pragma once

#include "rules/donne.h"
#include "rules/grille.h"
#include "rules/texte.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace vz::test {

// The picture a test expects, in TexteGrille's form, from an indented literal.
inline std::string Dessin(const char* texte)
{
    Grille tampon;
    EXPECT_TRUE(LireTexteGrille(tampon, texte)) << texte;
    return TexteGrille(tampon);
}

// A deal's colours in TexteGrille's form, to compare with a board or a picture.
inline std::string TexteCouleurs(const Couleurs& couleurs)
{
    std::string texte;
    for (int i = 0; i < kCellules; ++i) {
        texte += static_cast<char>('0' + couleurs[static_cast<std::size_t>(i)]);
        if (i % kColonnes == kColonnes - 1)
            texte += '\n';
    }
    return texte;
}

// Marks as TexteSelection writes them, from an indented literal.
inline std::string Marques(std::string_view texte)
{
    std::string sortie;
    for (char c : texte)
        if (c != ' ' && (c != '\n' || (!sortie.empty() && sortie.back() != '\n')))
            sortie += c;
    return sortie;
}

// A full board where no two neighbours share a colour but in three groups: three 3s at
// the bottom right, a pair of 1s at the bottom left under a pair of 2s, which fall onto
// a third 2 when the 1s go.
constexpr const char* kTroisGroupes = R"(
    12345123451
    23451234512
    34512345123
    45123451234
    51234512345
    12345123451
    23451234512
    34512345123
    25123451234
    21234512345
    12345123431
    13451234332
)";

} // namespace vz::test
