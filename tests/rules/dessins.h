// Expected boards and marks written as indented text pictures in the tests.
#pragma once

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

// Marks as TexteSelection writes them, from an indented literal.
inline std::string Marques(std::string_view texte)
{
    std::string sortie;
    for (char c : texte)
        if (c != ' ' && (c != '\n' || (!sortie.empty() && sortie.back() != '\n')))
            sortie += c;
    return sortie;
}

} // namespace vz::test
