// The review's sentences: good French for every colour, the numbers grouped, a move that
// cost nothing said so; and the sentences as the review window makes them from a game:
// the better group named as the board before the move shows it, the total of a game left
// before its end without the end's bonus.
#include "review/phrases.h"

#include "best/rejeu.h"
#include "review/anneaux.h"
#include "review/frmrevue.h"
#include "rules/curseur.h"
#include "search/revue.h"

#include <QLabel>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace vz::test {
namespace {

std::string Texte(const QString& s)
{
    return s.toStdString();
}

const std::string kInsecable = "\u00a0";

// Figures are feminine ("figures"), and "orange" stays invariable: a masculine or an
// "oranges" here is what a French player notices first.
TEST(Phrases, CouleursAuFeminin)
{
    const std::pair<Groupe, std::string> cas[] = {
        {{1, 5}, "5 rouges"}, {{2, 2}, "2 vertes"}, {{3, 3}, "3 bleues"}, {{4, 4}, "4 orange"}, {{5, 12}, "12 violettes"},
    };
    for (const auto& [groupe, attendu] : cas)
        EXPECT_EQ(Texte(Figures(groupe)), attendu) << groupe.couleur;
}

// Thousands grouped with a no-break space, so that a number never breaks across lines;
// the space before ":" and ";" is one too (see the sentences below).
TEST(Phrases, NombresGroupes)
{
    EXPECT_EQ(Texte(Nombre(0)), "0");
    EXPECT_EQ(Texte(Nombre(999)), "999");
    EXPECT_EQ(Texte(Nombre(1180)), "1" + kInsecable + "180");
    EXPECT_EQ(Texte(Nombre(-32768)), "-32" + kInsecable + "768");
    EXPECT_EQ(Texte(Nombre(1234567)), "1" + kInsecable + "234" + kInsecable + "567");
}

TEST(Phrases, CoupCouteuxCoupGratuitEtRevueEnCours)
{
    recherche::CoupRevu couteux;
    couteux.avant = 1180;
    couteux.apres = 1040;
    couteux.suite = {5};
    EXPECT_EQ(Texte(PhraseCoup(12, 38, {3, 3}, &couteux, {1, 5})),
              "Coup 12 sur 38\u00a0: vous avez pris 3 bleues, 6 points. Le meilleur coup, 5 rouges, gardait 1" + kInsecable +
                  "180 points possibles\u00a0; ce coup en a coûté 140. Valeur trouvée en moins d'une seconde de "
                  "recherche.");

    recherche::CoupRevu gratuit;
    gratuit.avant = gratuit.apres = 1180;
    gratuit.exacte = true;
    EXPECT_EQ(Texte(PhraseCoup(1, 38, {4, 2}, &gratuit, {})),
              "Coup 1 sur 38\u00a0: vous avez pris 2 orange, 2 points. Ce coup n'a rien coûté\u00a0: il gardait les 1" +
                  kInsecable + "180 points possibles. Valeur exacte.");

    EXPECT_EQ(Texte(PhraseCoup(2, 3, {5, 4}, nullptr, {})),
              "Coup 2 sur 3\u00a0: vous avez pris 4 violettes, 12 points. La revue de ce coup est en cours.");
}

TEST(Phrases, FinEtListe)
{
    EXPECT_EQ(Texte(PhraseFin(38, 1240, true, 1240)), "Fin de la partie après 38 coups\u00a0: score 1" + kInsecable +
                                                            "240, bonus compris.");
    EXPECT_EQ(Texte(PhraseFin(1, 2, false, 900)),
              "La partie s'arrête après 1 coup, à 2 points. Le meilleur score encore possible était 900.");
    // A line the player tried is not the game.
    EXPECT_EQ(Texte(PhraseFin(38, 1240, true, 1240, true)), "Fin de la variante après 38 coups\u00a0: score 1" + kInsecable +
                                                                  "240, bonus compris.");
    EXPECT_EQ(Texte(PhraseFin(3, 14, false, 1002, true)),
              "La variante s'arrête après 3 coups, à 14 points. Le meilleur score encore possible était 1" + kInsecable +
                  "002.");
}

// How sure a value is, and the move list's rows: what each says of a move, a variante's
// row told as one, the time searched to the second and past the minute.
TEST(Phrases, CertitudeEtLignesDeLaListe)
{
    EXPECT_EQ(Texte(Certitude(true, 40)), "exacte");
    EXPECT_EQ(Texte(Certitude(false, 0.4)), "trouvée en moins d'une seconde de recherche");
    EXPECT_EQ(Texte(Certitude(false, 12.9)), "trouvée en 12 s de recherche");
    EXPECT_EQ(Texte(Certitude(false, 185)), "trouvée en 3 min 05 s de recherche");

    LigneCoup erreur{9, 4 * 11 + 2, 1, 12, 104, Marque::erreur, false, 12.4, false};
    EXPECT_EQ(Texte(PhraseLigneCoup(erreur)),
              "Coup 9 (5,3), rouge, 12 points, perte 104\u00a0: erreur, valeur trouvée en 12 s de recherche.");
    EXPECT_EQ(Texte(TexteLigneCoup(erreur)), "9 · erreur · (5,3) rouge +12 \u2212104 · 12 s");

    LigneCoup variante{10, 0, 4, 2, 0, Marque::aucune, true, 0, true};
    EXPECT_EQ(Texte(PhraseLigneCoup(variante)), "Variante, coup 10 (1,1), orange, 2 points, perte 0, valeur exacte.");
    EXPECT_EQ(Texte(TexteLigneCoup(variante)), "    10 · (1,1) orange +2 \u22120 · exacte");

    LigneCoup enCours{3, 120, 5, 1056, std::nullopt, Marque::aucune, false, 0, false};
    EXPECT_EQ(Texte(PhraseLigneCoup(enCours)), "Coup 3 (11,11), violette, 1" + kInsecable + "056 points, revue en cours.");
}

constexpr int kAttente = 60000; // ms: a bound for a busy machine, never a measure

int CouleurEn(const Grille& g, int i)
{
    const std::string& tag = g.Bille[static_cast<std::size_t>(i)].Tag;
    return g.Bille[static_cast<std::size_t>(i)].Visible && tag.size() == 1 && tag[0] >= '1' && tag[0] <= '5'
               ? tag[0] - '0'
               : 0;
}

// The group at cell i on the board a replay shows, as the rules see it.
Groupe GroupeSur(const Grille& g, int i)
{
    return {CouleurEn(g, i), TailleGroupe(g, i)};
}

std::unique_ptr<frmRevue> Revoir(const Couleurs& depart, const std::vector<int>& coups, Reviseur::Moteur moteur)
{
    PartieRevue partie;
    partie.depart = depart;
    partie.coups = coups;
    ReglageRevue reglage;
    reglage.playoutsMax = 2000;
    reglage.fils = 1;
    reglage.duree = std::chrono::hours(1); // only the playouts end it
    auto w = std::make_unique<frmRevue>(partie, std::array<Image, 6>{}, 0xC0C0C0u, std::move(moteur), reglage);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w->Revise(); }, kAttente));
    return w;
}

// For each move, a cell of another group of two or more whose group differs, in colour
// or size, between the board before the move and the board after it: the figures above
// the group taken fall, so such a cell is found next to it. Nothing when none is.
std::optional<int> MieuxQuiChange(const Couleurs& depart, const std::vector<int>& coups, int k)
{
    Rejeu avant(depart, recherche::Partie{coups, 0, 0}, {});
    Rejeu apres(depart, recherche::Partie{coups, 0, 0}, {});
    avant.Aller(k);
    apres.Aller(k + 1);
    const Grille& g = avant.grille();
    std::array<bool, kCellules> pris{};
    MarquerGroupe(g, coups[static_cast<std::size_t>(k)], pris);
    for (int i = kCellules - 1; i >= 0; --i) {
        const Groupe a = GroupeSur(g, i), b = GroupeSur(apres.grille(), i);
        if (!pris[static_cast<std::size_t>(i)] && a.taille >= 2 && (a.couleur != b.couleur || a.taille != b.taille))
            return i;
    }
    return std::nullopt;
}

// Catches the better group named as it reads on the board after the move instead of the
// board before it, where it is ringed: a game on a deal, each move said to lose points to
// a group whose cell holds another group once the move is made. The sentence and the list
// must name the ringed group, the one the board before the move has there.
TEST(PhrasesDeLaRevue, LeMeilleurGroupeEstLuAvantLeCoup)
{
    const Couleurs depart = DonneNumero(4242);
    // Five moves, each the lowest group: everything above it falls.
    std::vector<int> coups;
    for (int k = 0; k < 5; ++k) {
        Rejeu r(depart, recherche::Partie{coups, 0, 0}, {});
        r.Aller(r.Etapes());
        for (int i = kCellules - 1; i >= 0; --i) {
            if (TailleGroupe(r.grille(), i) >= 2) {
                coups.push_back(i);
                break;
            }
        }
    }
    ASSERT_EQ(coups.size(), 5u);
    std::vector<int> mieux;
    for (int k = 0; k < 5; ++k) {
        const std::optional<int> i = MieuxQuiChange(depart, coups, k);
        ASSERT_TRUE(i) << "move " << k + 1;
        mieux.push_back(*i);
    }
    // Each move loses 10 more than the one before, so the list holds all five.
    auto moteur = [mieux](const Couleurs& d, const std::vector<int>& c, std::uint64_t, const recherche::ControleRevue&) {
        Rejeu rejeu(d, recherche::Partie{c, 0, 0}, {});
        recherche::Revue revue;
        int avant = 2000;
        for (int k = 0; k < rejeu.Etapes(); ++k) {
            rejeu.Aller(k);
            recherche::CoupRevu coup;
            coup.cellule = c[static_cast<std::size_t>(k)];
            const int n = TailleGroupe(rejeu.grille(), coup.cellule);
            coup.gain = n * (n - 1);
            coup.total = (k > 0 ? revue.coups.back().total : 0) + coup.gain;
            coup.avant = avant;
            coup.apres = avant -= 10 * (k + 1);
            coup.suite = {mieux[static_cast<std::size_t>(k)]};
            revue.coups.push_back(coup);
        }
        revue.score = revue.coups.empty() ? 0 : revue.coups.back().total;
        revue.avancement = 1;
        return revue;
    };
    const std::unique_ptr<frmRevue> w = Revoir(depart, coups, moteur);
    ASSERT_TRUE(w->revue());
    auto* liste = w->findChild<QListWidget*>(QStringLiteral("lstCoups"));
    ASSERT_NE(liste, nullptr);
    ASSERT_EQ(liste->count(), 5);
    for (int k = 0; k < 5; ++k) {
        Rejeu avant(depart, recherche::Partie{coups, 0, 0}, {});
        avant.Aller(k);
        const Groupe pris = GroupeSur(avant.grille(), coups[static_cast<std::size_t>(k)]);
        const Groupe attendu = GroupeSur(avant.grille(), mieux[static_cast<std::size_t>(k)]);
        const recherche::CoupRevu& valeurs = w->revue()->coups[static_cast<std::size_t>(k)];
        w->Choisir(k);
        // The ringed group is the one the board before the move has at the better cell...
        std::array<bool, kCellules> cellules{};
        MarquerGroupe(avant.grille(), mieux[static_cast<std::size_t>(k)], cellules);
        EXPECT_EQ(w->anneaux()->Marquees(), cellules) << "move " << k + 1;
        // ... and the sentence and the list name that one.
        EXPECT_EQ(Texte(w->Phrase()), Texte(PhraseCoup(k + 1, 5, pris, &valeurs, attendu))) << "move " << k + 1;
        // Every move in its row, in the game's order, with its loss.
        EXPECT_TRUE(liste->item(k)->data(Qt::AccessibleTextRole).toString().startsWith(
            QStringLiteral("Coup %1 (").arg(k + 1)))
            << "move " << k + 1;
        EXPECT_TRUE(liste->item(k)->data(Qt::AccessibleTextRole).toString().contains(
            QStringLiteral("perte %1").arg(valeurs.Perte())))
            << Texte(liste->item(k)->text());
    }
}

// Catches the end's bonus added to the total of a game left before its end: with ten
// figures or fewer left but a group still on the board, the game has not ended and its
// total is its points alone; the bonus is only in what could still be made. A game played
// to its end keeps its bonus. Small boards, reviewed by the search itself.
TEST(PhrasesDeLaRevue, PartieLaisseeAvantLaFinSansLeBonus)
{
    struct Cas {
        const char* bas; // the bottom row, the rest of the board empty
        int coups;       // each on the bottom row's first figure
        std::string resume, fin;
    };
    const Cas cas[] = {
        // 1 1 taken: 2 2 3 4 5 left, five figures and a group.
        {"1122345....", 1, "Score de la partie : 2 ; meilleur score trouvé depuis la donne : 74.",
         "La partie s'arrête après 1 coup, à 2 points. Le meilleur score encore possible était 74."},
        // Two figures left, both of a colour.
        {"1122.......", 1, "Score de la partie : 2 ; meilleur score trouvé depuis la donne : 104.",
         "La partie s'arrête après 1 coup, à 2 points. Le meilleur score encore possible était 104."},
        {"1122334....", 2, "Score de la partie : 4 ; meilleur score trouvé depuis la donne : 96.",
         "La partie s'arrête après 2 coups, à 4 points. Le meilleur score encore possible était 96."},
        // Played to its end: one figure left, the bonus counted.
        {"112........", 1, "Score de la partie : 92 ; meilleur score trouvé depuis la donne : 92.",
         "Fin de la partie après 1 coup\u00a0: score 92, bonus compris."},
    };
    for (const Cas& c : cas) {
        Couleurs depart{};
        for (int colonne = 0; colonne < kColonnes; ++colonne)
            if (c.bas[colonne] != '.')
                depart[static_cast<std::size_t>(kColonnes * (kRangees - 1) + colonne)] =
                    static_cast<std::uint8_t>(c.bas[colonne] - '0');
        const std::vector<int> coups(static_cast<std::size_t>(c.coups), kColonnes * (kRangees - 1));
        const std::unique_ptr<frmRevue> w = Revoir(depart, coups, &recherche::Revoir);
        ASSERT_EQ(w->Coups(), c.coups) << c.bas;
        EXPECT_EQ(Texte(w->findChild<QLabel*>(QStringLiteral("lblResume"))->text()), c.resume) << c.bas;
        w->Choisir(w->Coups());
        EXPECT_EQ(Texte(w->Phrase()), c.fin) << c.bas;
        EXPECT_EQ(Texte(w->findChild<QLabel*>(QStringLiteral("lblCoup"))->text()), c.fin) << c.bas;
    }
}

// The review's end names the costliest move and its loss, or says that none cost a point.
TEST(Phrases, FinDeLaRevue)
{
    EXPECT_EQ(Texte(PhraseRevueFinie(false, 3, 1148)),
              "Revue terminée\u00a0: le coup le plus coûteux est le coup 3, qui a coûté 1" + kInsecable + "148 points.");
    EXPECT_EQ(Texte(PhraseRevueFinie(true, 0, 0)), "Revue arrêtée\u00a0: aucun coup n'a coûté de points.");
}

} // namespace
} // namespace vz::test
