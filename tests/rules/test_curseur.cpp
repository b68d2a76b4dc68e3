// The keyboard cursor's moves and the group a click would mark, on text-picture boards.
#include "dessins.h"
#include "environnement_factice.h"

#include "rules/curseur.h"
#include "rules/texte.h"

#include <gtest/gtest.h>

namespace vz::test {
namespace {

// A settled board late in a game: short columns, a gap in row 10 over column 3, and
// empty columns on the right of rows 8 to 10.
constexpr const char* kFinDePartie = R"(
    ...........
    ...........
    ...........
    ...........
    ...........
    ...........
    ...........
    ...........
    1....2.....
    12...34....
    123.1342...
    12341234125
)";

struct Place {
    int rangee, colonne;
    int Indice() const { return kColonnes * rangee + colonne; }
};

int I(int rangee, int colonne) { return kColonnes * rangee + colonne; }

std::string Nom(int i) { return "(" + std::to_string(i / kColonnes) + ", " + std::to_string(i % kColonnes) + ")"; }

class Curseur : public ::testing::Test {
protected:
    Curseur() { DonnerReferences(g); }
    void Plateau(const char* texte) { ASSERT_TRUE(LireTexteGrille(g, texte)) << texte; }
    Grille g;
};

// Arrows skip empty cells and stay put when nothing lies further that way: a move that
// stopped on an empty cell would leave the player on nothing, one that wrapped or
// jumped rows would lose them.
TEST_F(Curseur, FlechesSautentLesCasesVides)
{
    Plateau(kFinDePartie);
    struct Cas {
        Place depart;
        Sens sens;
        Place arrivee;
    };
    const Cas cas[] = {
        {{10, 2}, Sens::Droite, {10, 4}},  // over the gap
        {{9, 1}, Sens::Droite, {9, 5}},    // over three empty cells
        {{9, 5}, Sens::Gauche, {9, 1}},
        {{10, 7}, Sens::Droite, {10, 7}},  // nothing further right in the row
        {{11, 10}, Sens::Droite, {11, 10}}, // the edge
        {{11, 0}, Sens::Gauche, {11, 0}},
        {{11, 0}, Sens::Haut, {10, 0}},
        {{8, 0}, Sens::Haut, {8, 0}},      // top of its column
        {{11, 3}, Sens::Haut, {11, 3}},    // only empty cells above
        {{8, 5}, Sens::Bas, {9, 5}},
        {{11, 5}, Sens::Bas, {11, 5}},
        {{0, 0}, Sens::Bas, {8, 0}},       // from an empty cell down to the first figure
        {{8, 5}, Sens::Gauche, {8, 0}},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(Nom(CurseurVers(g, c.depart.Indice(), c.sens)), Nom(c.arrivee.Indice()))
            << "from " << Nom(c.depart.Indice()) << " going " << static_cast<int>(c.sens);
    }
}

// Home and End reach the row's first and last figure, wherever the gaps lie.
TEST_F(Curseur, DebutEtFinDeRangee)
{
    Plateau(kFinDePartie);
    EXPECT_EQ(Nom(PremiereDeLaRangee(g, I(10, 5))), Nom(I(10, 0)));
    EXPECT_EQ(Nom(DerniereDeLaRangee(g, I(10, 0))), Nom(I(10, 7)));
    EXPECT_EQ(Nom(DerniereDeLaRangee(g, I(9, 0))), Nom(I(9, 6)));
    EXPECT_EQ(Nom(PremiereDeLaRangee(g, I(11, 9))), Nom(I(11, 0)));
    EXPECT_EQ(Nom(DerniereDeLaRangee(g, I(11, 0))), Nom(I(11, 10)));
    // An empty row keeps the cursor where it is.
    EXPECT_EQ(PremiereDeLaRangee(g, I(3, 4)), I(3, 4));
    EXPECT_EQ(DerniereDeLaRangee(g, I(3, 4)), I(3, 4));
}

// After a change the cursor keeps an occupied cell and otherwise takes the one fewest
// steps away; ties go to the lower row, then the left column.
TEST_F(Curseur, PlusProcheApresUnChangement)
{
    Plateau(kFinDePartie);
    struct Cas {
        const char* pourquoi;
        Place depart;
        Place arrivee;
    };
    const Cas cas[] = {
        {"still occupied: it stays", {9, 6}, {9, 6}},
        {"left, right and below at one step: below", {10, 3}, {11, 3}},
        {"left and below at one step: below", {8, 1}, {9, 1}},
        {"one figure two steps away, nothing nearer", {8, 3}, {8, 5}},
        {"three figures at two steps, in rows 8, 9 and 10: row 10", {8, 2}, {10, 2}},
        {"above the whole board: the figure straight below", {0, 10}, {11, 10}},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(Nom(CurseurPlusProche(g, c.depart.Indice())), Nom(c.arrivee.Indice())) << c.pourquoi;

    // Two figures of one row at two steps, none nearer: the left one.
    Plateau(R"(
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        1.2........
        1.2........
        132........
    )");
    EXPECT_EQ(Nom(CurseurPlusProche(g, I(8, 1))), Nom(I(9, 0)));

    // Steps are rows plus columns: the figure three rows straight below beats the one
    // two rows down and two columns across, which lies nearer as the crow flies.
    Plateau(R"(
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        .2.........
        1234.......
    )");
    EXPECT_EQ(Nom(CurseurPlusProche(g, I(8, 3))), Nom(I(11, 3)));

    // An empty board leaves the cursor where it was.
    Plateau(R"(
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
    )");
    EXPECT_EQ(CurseurPlusProche(g, 57), 57);
}

// What a click would mark, without marking anything: the description a screen reader
// gives of a cell must not change the board.
TEST_F(Curseur, TailleDuGroupeSansToucherAuPlateau)
{
    Plateau(kTroisGroupes);
    const std::string avant = TexteSelection(g);
    EXPECT_EQ(TailleGroupe(g, I(11, 8)), 3); // an L of three 3s
    EXPECT_EQ(TailleGroupe(g, I(10, 9)), 3);
    EXPECT_EQ(TailleGroupe(g, I(8, 0)), 2);  // a vertical pair
    EXPECT_EQ(TailleGroupe(g, I(5, 5)), 1);  // a lone figure
    EXPECT_EQ(TexteSelection(g), avant);

    Plateau(kFinDePartie);
    EXPECT_EQ(TailleGroupe(g, I(10, 3)), 0); // empty
    EXPECT_EQ(TailleGroupe(g, I(8, 0)), 4);  // the column of 1s

    // A row's end and the next row's start are no neighbours.
    Plateau(R"(
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        12121212125
        51212121212
    )");
    EXPECT_EQ(TailleGroupe(g, I(10, 10)), 1);
    EXPECT_EQ(TailleGroupe(g, I(11, 0)), 1);
}

} // namespace
} // namespace vz::test
