// Deals by number in the window: F5 deals the board's deal again, F6 deals one chosen by
// its number, and both play and count as a game dealt by F2.
#include "fenetre_test.h"

#include "best/indice.h"
#include "rules/donne.h"

#include <QPushButton>
#include <QSignalSpy>

namespace vz::test {
namespace {

class Donnes : public Fenetre {
protected:
    Donnes() { desDuJeu = true; }

    std::string DonneAffichee() { return TexteCouleurs(DonneNumero(fenetre->NumeroDonne())); }
    QString TexteRejouer() { return Action("mnuRejouer")->text(); }

    // A cell with a neighbour of its colour to the right or below, or -1.
    int CelluleDUnGroupe()
    {
        for (int r = 0; r < kRangees; ++r) {
            for (int c = 0; c < kColonnes; ++c) {
                const vz::Bille& b = g().Bille[static_cast<std::size_t>(Indice(r, c))];
                if (!b.Visible)
                    continue;
                auto pareille = [&](int r2, int c2) {
                    if (r2 >= kRangees || c2 >= kColonnes)
                        return false;
                    const vz::Bille& v = g().Bille[static_cast<std::size_t>(Indice(r2, c2))];
                    return v.Visible && v.Tag == b.Tag;
                };
                if (pareille(r, c + 1) || pareille(r + 1, c))
                    return Indice(r, c);
            }
        }
        return -1;
    }

    // Removes the first group in reading order, `coups` times or to the end of the game;
    // the same board always gives the same game.
    void Retirer(int coups = kCellules)
    {
        for (int k = 0; k < coups && !panneau()->isVisible(); ++k) {
            const int i = CelluleDUnGroupe();
            ASSERT_GE(i, 0) << "no group left, yet the game did not end";
            Cliquer(CentreBille(i));
            Cliquer(CentreBille(i));
        }
    }
};

// F5 from a game with removals and a marked group, and from the end-of-game panel: the
// same first board, nothing of the old game left, and the abandoned game not counted.
TEST_F(Donnes, F5RejoueLaPremiereGrille)
{
    ASSERT_EQ(Cases(), DonneAffichee()); // the clock's deal is a numbered deal too
    EXPECT_EQ(TexteRejouer(), QStringLiteral("Rejouer la donne n° %1").arg(fenetre->NumeroDonne()));
    // The same game every run from here.
    const std::uint32_t numero = 20261213;
    fenetre->JouerDonne(numero);
    const std::string premiere = Cases();

    for (const bool jusquALaFin : {false, true}) {
        Retirer(jusquALaFin ? kCellules : 3);
        if (!jusquALaFin) {
            ASSERT_NE(Texte("lblTotal"), QString());
            ASSERT_TRUE(Action("mnuUndo")->isEnabled());
            CliquerBille(11, 0); // a mark, maybe a lone figure
        }
        const ModIni avant = store;
        Touche(Qt::Key_F5);
        EXPECT_EQ(fenetre->NumeroDonne(), numero) << jusquALaFin;
        EXPECT_EQ(Cases(), premiere) << jusquALaFin;
        EXPECT_EQ(Texte("lblTotal"), QString()) << jusquALaFin;
        EXPECT_FALSE(Action("mnuUndo")->isEnabled()) << jusquALaFin;
        EXPECT_EQ(Selection().find('#'), std::string::npos) << jusquALaFin;
        EXPECT_FALSE(panneau()->isVisible()) << jusquALaFin;
        EXPECT_TRUE(plateau()->isVisible()) << jusquALaFin;
        EXPECT_EQ(store.Nparties, avant.Nparties) << jusquALaFin;
        EXPECT_EQ(store.Cumul, avant.Cumul) << jusquALaFin;
        EXPECT_EQ(TexteRejouer(), QStringLiteral("Rejouer la donne n° %1").arg(numero));
    }
}

// Every way to deal starts with nothing selected: the crosses and the Selection box of a
// group marked on the old board would stand over figures that are no group of the new one.
TEST_F(Donnes, ChaqueDonneEffaceLaSelection)
{
    auto marquer = [this] {
        Cliquer(CentreBille(CelluleDUnGroupe()));
    };
    auto indice = [this] {
        QSignalSpy fin(&fenetre->indice(), &vz::Indice::termine);
        Action("mnuIndice")->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !fin.isEmpty(); }, 60000));
    };
    struct Cas {
        const char* nom;
        std::function<void()> marquer, donner;
    };
    const Cas cas[] = {
        {"F2", marquer, [this] { Touche(Qt::Key_F2); }},
        {"F5", marquer, [this] { Touche(Qt::Key_F5); }},
        {"F6", marquer,
         [this] {
             donneTapee = QStringLiteral("1234567");
             Touche(Qt::Key_F6);
         }},
        {"Nouvelle partie du panneau", marquer,
         [this] {
             Action("mnuStat")->trigger(); // the panel over the marked group
             panneau()->cmdNew->click();
         }},
        {"F2 après un indice", indice, [this] { Touche(Qt::Key_F2); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        fenetre->JouerDonne(20261213);
        c.marquer();
        ASSERT_NE(CroixVisibles().find('X'), std::string::npos);
        ASSERT_NE(Texte("lblPoints"), QString());
        c.donner();
        EXPECT_EQ(CroixVisibles().find('X'), std::string::npos);
        EXPECT_EQ(Selection().find('#'), std::string::npos);
        EXPECT_EQ(Texte("lblPoints"), QString());
        EXPECT_EQ(Cases(), DonneAffichee());
    }
}

// F2 takes a fresh number from the clock, and the menu item follows it.
TEST_F(Donnes, F2TireUnNouveauNumero)
{
    const std::uint32_t avant = fenetre->NumeroDonne();
    Touche(Qt::Key_F2);
    const std::uint32_t apres = fenetre->NumeroDonne();
    EXPECT_NE(apres, avant); // two clock numbers in a row: equal once in 2^32
    EXPECT_GE(apres, kDonneMin);
    EXPECT_EQ(Cases(), DonneAffichee());
    EXPECT_EQ(TexteRejouer(), QStringLiteral("Rejouer la donne n° %1").arg(apres));
}

// F6 with a good number deals that board, the dialog opened with the current number.
TEST_F(Donnes, F6DonneLeNumeroTape)
{
    const std::uint32_t avant = fenetre->NumeroDonne();
    Retirer(2);
    struct Cas {
        const char* tape;
        std::uint32_t numero;
    };
    const Cas cas[] = {{"1234567", 1234567}, {"4294967295", kDonneMax}, {"0001", 1}};
    for (const Cas& c : cas) {
        donneTapee = QString::fromLatin1(c.tape);
        donnesProposees.clear();
        Touche(Qt::Key_F6);
        EXPECT_EQ(donnesProposees, std::vector<std::uint32_t>{avant}) << c.tape;
        EXPECT_EQ(fenetre->NumeroDonne(), c.numero) << c.tape;
        EXPECT_EQ(Cases(), TexteCouleurs(DonneNumero(c.numero))) << c.tape;
        EXPECT_EQ(Texte("lblTotal"), QString()) << c.tape;
        EXPECT_FALSE(Action("mnuUndo")->isEnabled()) << c.tape;
        EXPECT_EQ(TexteRejouer(), QStringLiteral("Rejouer la donne n° %1").arg(c.numero));
        EXPECT_TRUE(messages.empty()) << c.tape;
        // Back to the first deal, so the dialog always opens on the same number.
        fenetre->JouerDonne(avant);
    }
    EXPECT_EQ(store.Nparties, 0);
}

// Anything but a number in range gets a French message and changes nothing: not the
// board, the total, the mark, undo, the deal's number; Cancel changes nothing silently.
TEST_F(Donnes, F6RefuseCeQuiNEstPasUnNumero)
{
    const QString conseil = QStringLiteral("\n\nTapez un nombre entier de 1 à 4294967295, sans espace.");
    struct Cas {
        std::optional<QString> tape;
        QString message; // empty for Cancel
    };
    const QString long_(200, QLatin1Char('7'));
    const Cas cas[] = {
        {QString(), QStringLiteral("Aucun numéro de donne n'a été tapé.") + conseil},
        {QStringLiteral("abc"), QStringLiteral("« abc » n'est pas un numéro de donne.") + conseil},
        {QStringLiteral("0"), QStringLiteral("« 0 » n'est pas un numéro de donne.") + conseil},
        {QStringLiteral("4294967296"), QStringLiteral("« 4294967296 » n'est pas un numéro de donne.") + conseil},
        {QStringLiteral("1 234 567"), QStringLiteral("« 1 234 567 » n'est pas un numéro de donne.") + conseil},
        {QStringLiteral(" 12"), QStringLiteral("«  12 » n'est pas un numéro de donne.") + conseil},
        {QStringLiteral("-5"), QStringLiteral("« -5 » n'est pas un numéro de donne.") + conseil},
        {QStringLiteral("12,5"), QStringLiteral("« 12,5 » n'est pas un numéro de donne.") + conseil},
        {QStringLiteral("١٢"), QStringLiteral("« ١٢ » n'est pas un numéro de donne.") + conseil},
        {long_, QStringLiteral("« %1… » n'est pas un numéro de donne.").arg(long_.left(40)) + conseil},
        {std::nullopt, QString()},
    };
    Retirer(2);
    CliquerBille(11, 0);
    const std::uint32_t numero = fenetre->NumeroDonne();
    const std::string cases = Cases(), selection = Selection();
    const QString total = Texte("lblTotal");
    ASSERT_TRUE(Action("mnuUndo")->isEnabled());
    for (const Cas& c : cas) {
        const QString nom = c.tape.value_or(QStringLiteral("(Annuler)"));
        donneTapee = c.tape;
        messages.clear();
        Touche(Qt::Key_F6);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.empty()) << nom.toStdString();
        } else {
            ASSERT_EQ(messages.size(), 1u) << nom.toStdString();
            EXPECT_EQ(messages[0].texte, c.message);
            EXPECT_EQ(messages[0].titre, QStringLiteral("Choisir une donne"));
            EXPECT_EQ(messages[0].icone, IconeMessage::Exclamation);
        }
        EXPECT_EQ(fenetre->NumeroDonne(), numero) << nom.toStdString();
        EXPECT_EQ(Cases(), cases) << nom.toStdString();
        EXPECT_EQ(Selection(), selection) << nom.toStdString();
        EXPECT_EQ(Texte("lblTotal"), total) << nom.toStdString();
        EXPECT_TRUE(Action("mnuUndo")->isEnabled()) << nom.toStdString();
    }
}

// A chosen deal played to its end counts as any game, and so does the same deal
// replayed with F5: the same moves score the same again.
TEST_F(Donnes, DonneChoisieEtRejoueeCompteesCommeToutePartie)
{
    donneTapee = QStringLiteral("1234567");
    Touche(Qt::Key_F6);
    ASSERT_EQ(fenetre->NumeroDonne(), 1234567u);
    Retirer();
    ASSERT_TRUE(panneau()->isVisible());
    const int score = Texte("lblScore").toInt();
    EXPECT_EQ(store.Nparties, 1);
    EXPECT_EQ(store.Cumul, score);
    EXPECT_EQ(store.Best, score);
    EXPECT_TRUE(FichierReglages());

    Touche(Qt::Key_F5);
    Retirer();
    ASSERT_TRUE(panneau()->isVisible());
    EXPECT_EQ(Texte("lblScore").toInt(), score);
    EXPECT_EQ(store.Nparties, 2);
    EXPECT_EQ(store.Cumul, 2 * score);
}

} // namespace
} // namespace vz::test
