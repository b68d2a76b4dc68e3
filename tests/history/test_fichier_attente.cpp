// The file of what waits to be written: what reads back, what is skipped, and the sentence
// that tells the player what waits.
#include "history/en_attente.h"

#include <gtest/gtest.h>

namespace vz::historique {
namespace {

// Every field is set away from its default (deal above 2^31, a day's game, abandoned, a hint, two
// undos), so a field dropped or read with the wrong sign shows in the round trip.
Partie UnePartie()
{
    Partie p;
    p.cle = "4242-1765000000000000000-3";
    p.donne = 4000000000u;
    p.duJour = true;
    p.debut = "2026-12-13T16:45:07Z";
    p.fin = "2026-12-13T16:50:00Z";
    p.coups = "12,1 11,3 1,11";
    p.score = 1074;
    p.restantes = 17;
    p.annulations = 2;
    p.etat = Etat::Abandonnee;
    p.indice = true;
    return p;
}

TEST(FichierEnAttente, CeQuiEstEcritSeRelitTel)
{
    EnAttente attente;
    attente.parties.push_back(UnePartie());
    Partie ouverte = UnePartie();
    ouverte.cle = "1-2-3";
    ouverte.etat = Etat::EnCours;
    ouverte.fin = "";
    attente.parties.push_back(ouverte);
    attente.meilleures.push_back({77, 3012, "1,1 2,2", 4, "2026-12-13T17:00:00Z"});
    // A board of 132 digit characters, which should come back unchanged, unlike the one below.
    attente.positions.push_back({std::string(131, '0') + "5", 77, 640, "12,1 3,4", true, 12.345, "2026-12-13T17:00:00Z"});
    // Not a board: left out rather than written.
    attente.positions.push_back({"12x", 77, 640, "12,1", false, 1, "2026-12-13T17:00:00Z"});

    // Written to text and read back: no file is involved.
    const EnAttente relu = LireEnAttente(EcrireEnAttente(attente));
    ASSERT_EQ(relu.parties.size(), 2u);
    const Partie& p = relu.parties[0];
    const Partie& q = attente.parties[0];
    EXPECT_EQ(p.cle, q.cle);
    EXPECT_EQ(p.donne, q.donne);
    EXPECT_EQ(p.duJour, q.duJour);
    EXPECT_EQ(p.debut, q.debut);
    EXPECT_EQ(p.fin, q.fin);
    EXPECT_EQ(p.coups, q.coups);
    EXPECT_EQ(p.score, q.score);
    EXPECT_EQ(p.restantes, q.restantes);
    EXPECT_EQ(p.annulations, q.annulations);
    EXPECT_EQ(p.etat, q.etat);
    EXPECT_EQ(p.indice, q.indice);
    // its program has ended: an open game is one cut short
    EXPECT_EQ(relu.parties[1].etat, Etat::Interrompue);
    ASSERT_EQ(relu.meilleures.size(), 1u);
    EXPECT_EQ(relu.meilleures[0].donne, 77u);
    EXPECT_EQ(relu.meilleures[0].score, 3012);
    EXPECT_EQ(relu.meilleures[0].coups, "1,1 2,2");
    EXPECT_EQ(relu.meilleures[0].version, 4);
    EXPECT_EQ(relu.meilleures[0].date, "2026-12-13T17:00:00Z");
    // Of the two positions only the valid board remains: "12x" was dropped when writing.
    ASSERT_EQ(relu.positions.size(), 1u);
    EXPECT_EQ(relu.positions[0].position, attente.positions[0].position);
    EXPECT_EQ(relu.positions[0].donne, 77u);
    EXPECT_EQ(relu.positions[0].points, 640);
    EXPECT_EQ(relu.positions[0].coups, "12,1 3,4");
    EXPECT_TRUE(relu.positions[0].exacte);
    // The seconds pass through text, so they are compared up to a few units in the last place
    // rather than exactly.
    EXPECT_DOUBLE_EQ(relu.positions[0].secondes, 12.345);
    EXPECT_EQ(relu.positions[0].date, "2026-12-13T17:00:00Z");
}

// A line edited by hand, cut, or of another shape is skipped; the lines around it still read.
TEST(FichierEnAttente, UneLigneAbimeeEstSautee)
{
    EnAttente une;
    une.parties.push_back(UnePartie());
    std::string bonne = EcrireEnAttente(une);
    // The written text opens with a heading line; cutting through the first newline keeps the
    // game's line together with its own newline.
    bonne = bonne.substr(bonne.find('\n') + 1); // the game's line, without the heading
    ASSERT_EQ(LireEnAttente(bonne).parties.size(), 1u);

    // Returns a copy of the good line in which tab-separated field n, counted from 0, is replaced;
    // for n = 2, debut ends just after the second tab and fin at the next tab or newline, so only
    // the deal changes and the line ending stays.
    const auto champ = [&](int n, const std::string& valeur) {
        std::string ligne = bonne;
        std::size_t debut = 0;
        for (int i = 0; i < n; ++i)
            debut = ligne.find('\t', debut) + 1;
        const std::size_t fin = ligne.find_first_of("\t\n", debut);
        return ligne.replace(debut, fin - debut, valeur);
    };
    const struct {
        const char* nom;
        std::string ligne;
    } cas[] = {
        {"coupée avant sa fin de ligne", bonne.substr(0, bonne.size() - 1)},
        {"coupée au milieu", bonne.substr(0, bonne.size() / 2)},
        {"vide", "\n"},
        {"sans tabulation", "partie 1 2 3\n"},
        {"un champ de trop", bonne.substr(0, bonne.size() - 1) + "\t0\n"},
        {"un champ de moins", bonne.substr(0, bonne.rfind('\t')) + "\n"},
        {"donne hors limite", champ(2, "4294967296")},
        {"donne négative", champ(2, "-1")},
        {"donne en lettres", champ(2, "douze")},
        {"restantes au-delà du plateau", champ(8, "133")},
        {"état inconnu", champ(10, "4")},
        {"drapeau qui n'est ni 0 ni 1", champ(3, "2")},
        {"clé vide", champ(1, "")},
        {"clé avec un caractère étranger", champ(1, "a'b")},
        {"coups avec une lettre", champ(6, "1,1 x")},
        {"date avec une espace", champ(4, "2026-12-13 16:45:07")},
        {"début vide", champ(4, "")},
        {"score démesuré", champ(7, "99999999999999999999")},
        {"octets quelconques", std::string("\x01\xff\x00\x7f\tpartie\n", 12)},
        {"meilleure sans coups", "meilleure\t1\t10\t\t1\t2026-12-13T17:00:00\n"},
        {"meilleure au score négatif", "meilleure\t1\t-10\t1,1\t1\t2026-12-13T17:00:00\n"},
        {"inconnue", "autre\t1\t2\n"},
    };
    // Each damaged line sits between two good copies, to check that reading picks up again after
    // it.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const EnAttente lu = LireEnAttente(bonne + c.ligne + bonne);
        // A damaged line that ends in a newline is skipped on its own, so both copies read; a line
        // cut before its newline runs into the next copy, so only the first one reads.
        EXPECT_EQ(lu.parties.size(), c.ligne.back() == '\n' ? 2u : 1u);
        // Not even the malformed best-game lines may produce a best game.
        EXPECT_TRUE(lu.meilleures.empty());
        // Every game that reads must be an untouched good copy, with none of the damaged fields.
        for (const Partie& p : lu.parties)
            EXPECT_EQ(p.coups, "12,1 11,3 1,11");
    }
}

// Each case gives games, moves and best games: the verb agrees with the total number of things
// waiting, "0 coup" stays singular, and an empty wait gives an empty sentence.
TEST(FichierEnAttente, LaPhraseDeCeQuiAttend)
{
    const struct {
        Attente attente;
        const char* texte;
    } cas[] = {
        {{0, 0, 0}, ""},
        {{1, 1, 0}, "1 partie (1 coup) attend d'être enregistrée : elle le sera dès que l'historique pourra être écrit."},
        {{2, 7, 0},
         "2 parties (7 coups) attendent d'être enregistrées : elles le seront dès que l'historique pourra être écrit."},
        {{1, 0, 0}, "1 partie (0 coup) attend d'être enregistrée : elle le sera dès que l'historique pourra être écrit."},
        {{0, 0, 1},
         "1 meilleure partie trouvée attend d'être enregistrée : elle le sera dès que l'historique pourra être écrit."},
        {{1, 3, 2}, "1 partie (3 coups) et 2 meilleures parties trouvées attendent d'être enregistrées : elles le "
                    "seront dès que l'historique pourra être écrit."},
    };
    for (const auto& c : cas)
        EXPECT_EQ(TexteAttente(c.attente), c.texte);
}

// Moves are counted as space-separated entries; an empty text counts as none, not one.
TEST(FichierEnAttente, NombreDeCoups)
{
    EXPECT_EQ(NombreCoups(""), 0);
    EXPECT_EQ(NombreCoups("12,1"), 1);
    EXPECT_EQ(NombreCoups("12,1 11,3 1,11"), 3);
}

} // namespace
} // namespace vz::historique
