// Mes parties from the main window: Ctrl+H, one window at a time, the game just played
// listed with its moves, and its buttons acting on the main window.
#include "../best/jeu_entier.h"
#include "../window/fenetre_test.h"

#include "best/acces_meilleure.h"
#include "best/frmmeilleure.h"
#include "history/historique.h"
#include "journal/acces_journal.h"
#include "review/acces_revue.h"
#include "review/frmrevue.h"
#include "review/phrases.h"
#include "rules/coups_texte.h"
#include "search/plateau.h"
#include "window/suivi_partie.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace vz::test {
namespace {

class MesParties : public Fenetre {
protected:
    void SetUp() override
    {
        Fenetre::SetUp();
        fenetre->suivi().Demarrer(dossier.filePath(QStringLiteral("parties.sqlite")).toStdString());
        acces = fenetre->findChild<AccesJournal*>();
        ASSERT_NE(acces, nullptr);
    }

    // The first cell with a neighbour of its colour: a group the rules would take.
    int UnGroupe()
    {
        for (std::int16_t i = 0; i < kCellules; ++i) {
            for (float sens = 1; sens <= 4; sens += 1) {
                const std::int16_t p = Regles::BilleProche(sens, i);
                if (g().Bille[static_cast<std::size_t>(i)].Visible && p >= 0 &&
                    g().Bille[static_cast<std::size_t>(p)].Tag == g().Bille[static_cast<std::size_t>(i)].Tag)
                    return i;
            }
        }
        return -1;
    }

    void Retirer()
    {
        const int i = UnGroupe();
        ASSERT_GE(i, 0);
        fenetre->regles().Bille_Click(static_cast<std::int16_t>(i));
        fenetre->regles().Bille_Click(static_cast<std::int16_t>(i));
        fenetre->Rafraichir();
    }

    AccesJournal* acces = nullptr;
};

TEST_F(MesParties, LaPartieJoueeEstListeeEtSesBoutonsAgissentSurLaFenetrePrincipale)
{
    const std::uint32_t donne = fenetre->NumeroDonne();
    Retirer();
    ASSERT_NE(fenetre->suivi().enregistreur(), nullptr);
    fenetre->suivi().enregistreur()->Vider();

    QTest::keyClick(fenetre->windowHandle(), Qt::Key_H, Qt::ControlModifier);
    QPointer<frmJournal> journal = acces->Fenetre();
    ASSERT_TRUE(journal);
    EXPECT_TRUE(journal->isVisible());
    ASSERT_EQ(journal->table()->model()->rowCount(), 1);
    const historique::Partie partie = *journal->PartieChoisie();
    EXPECT_EQ(partie.donne, donne);
    EXPECT_EQ(partie.coups.size(), 3u); // "r,c"
    EXPECT_EQ(journal->findChild<QRadioButton*>(QStringLiteral("optCetteDonne"))->text(),
              QStringLiteral("La &donne du plateau (n° %1)").arg(donne));

    // One window at a time: the menu item brings the same one back.
    Action("mnuJournal")->trigger();
    EXPECT_EQ(acces->Fenetre(), journal.data());

    // "Rejouer la donne" deals it on the main board, as F5 does.
    fenetre->JouerDonne(donne + 1);
    ASSERT_EQ(fenetre->NumeroDonne(), donne + 1);
    journal->findChild<QPushButton*>(QStringLiteral("cmdRejouer"))->click();
    EXPECT_EQ(fenetre->NumeroDonne(), donne);

    // "Meilleure partie de la donne…" opens the best-game window on the game's deal.
    auto* meilleure = fenetre->findChild<AccesMeilleure*>();
    ASSERT_NE(meilleure, nullptr);
    meilleure->duree = std::chrono::milliseconds(100);
    journal->findChild<QPushButton*>(QStringLiteral("cmdMeilleure"))->click();
    ASSERT_NE(meilleure->Fenetre(), nullptr);
    EXPECT_EQ(meilleure->Fenetre()->NumeroDonne(), donne);
    meilleure->Fenetre()->close();

    // "Revoir la partie" is there once the review is.
    EXPECT_TRUE(journal->findChild<QPushButton*>(QStringLiteral("cmdRevoir"))->isEnabled());

    journal->close();
    QTest::qWait(0);
    EXPECT_FALSE(journal); // deleted on close; the next Ctrl+H makes a new one
}

// "Rejouer la donne" over a game in progress leaves it, as F2 does: the board comes to
// the front and the player is told that the game was left; with no game in progress,
// nothing is said.
TEST_F(MesParties, RejouerPendantUnePartieLeDitEtMontreLePlateau)
{
    std::vector<QString> avis;
    fenetre->suivi().annoncer = [&](const QString& texte) { avis.push_back(texte); };
    const std::uint32_t donne = fenetre->NumeroDonne();
    Retirer();
    fenetre->suivi().enregistreur()->Vider();
    QTest::keyClick(fenetre->windowHandle(), Qt::Key_H, Qt::ControlModifier);
    QPointer<frmJournal> journal = acces->Fenetre();
    ASSERT_TRUE(journal);
    journal->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(journal.data()));

    Retirer(); // the game goes on after Mes parties opened
    journal->findChild<QPushButton*>(QStringLiteral("cmdRejouer"))->click();
    EXPECT_EQ(fenetre->NumeroDonne(), donne);
    EXPECT_TRUE(QTest::qWaitForWindowActive(fenetre.get()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !avis.empty(); }, 10000));
    EXPECT_EQ(avis, std::vector<QString>{
                        QStringLiteral("La partie en cours a été abandonnée pour rejouer la donne n° %1.").arg(donne)});

    // Nothing removed on the new board: nothing is left, nothing said.
    journal->findChild<QPushButton*>(QStringLiteral("cmdRejouer"))->click();
    QTest::qWait(50);
    EXPECT_EQ(avis.size(), 1u);
    journal->close();
}

// "Revoir la partie" on a game whose moves do not replay (a row edited by hand, or
// damaged) says which move is not a group, over Mes parties, instead of doing nothing.
TEST_F(MesParties, RevoirUnePartieQuiNeSeRejouePasLeDit)
{
    constexpr std::uint32_t donne = 4242;
    const recherche::Plateau depart(DonneNumero(donne));
    int seule = -1; // the first cell, in reading order, that is not a group at the start
    for (int i = 0; i < kCellules && seule < 0; ++i) {
        recherche::Plateau essai = depart;
        if (essai.Jouer(i % kColonnes, kRangees - 1 - i / kColonnes) < 2)
            seule = i;
    }
    ASSERT_GE(seule, 0);
    {
        historique::Historique base(dossier.filePath(QStringLiteral("parties.sqlite")).toStdString());
        historique::Partie partie;
        partie.cle = "abimee";
        partie.donne = donne;
        partie.debut = historique::MaintenantIso();
        partie.coups = EcrireCoups({seule});
        partie.etat = historique::Etat::Abandonnee;
        ASSERT_TRUE(base.Enregistrer(partie)) << base.Erreur();
    }

    QTest::keyClick(fenetre->windowHandle(), Qt::Key_H, Qt::ControlModifier);
    QPointer<frmJournal> journal = acces->Fenetre();
    ASSERT_TRUE(journal);
    ASSERT_TRUE(journal->Choisir("abimee"));
    messages.clear();
    journal->findChild<QPushButton*>(QStringLiteral("cmdRevoir"))->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].texte, QStringLiteral("Le coup 1 (%1,%2) n'est pas un groupe : la partie ne peut pas être revue.")
                                     .arg(seule / kColonnes + 1)
                                     .arg(seule % kColonnes + 1));
    EXPECT_EQ(messages[0].titre, QStringLiteral("Revoir la partie"));
    journal->close();
}

} // namespace
} // namespace vz::test

namespace vz::test {
namespace {

// A review whose first move had a better line: the line is a whole game from the deal's
// first board, claimed to score `annonce`; every later move keeps what is left.
Reviseur::Moteur MoteurAvecLigne(std::vector<int> ligne, int annonce)
{
    return [ligne, annonce](const Couleurs&, const std::vector<int>& coups, std::uint64_t,
                            const recherche::ControleRevue& controle) {
        recherche::Revue revue;
        for (std::size_t k = 0; k < coups.size(); ++k) {
            recherche::CoupRevu coup;
            coup.cellule = coups[k];
            coup.avant = k == 0 ? annonce : 100;
            coup.apres = 100;
            if (k == 0)
                coup.suite = ligne;
            revue.coups.push_back(coup);
        }
        controle.progres(revue);
        revue.avancement = 1;
        return revue;
    };
}

class MeilleureDeLaRevue : public MesParties {
protected:
    void SetUp() override
    {
        desDuJeu = true; // numbered deals: the board is the deal's own first board
        MesParties::SetUp();
    }
};

// The review's better line from the first move is a whole game: once the rules replay it
// to its score, it becomes the deal's best, which Mes parties then shows; a claimed score
// the moves do not make is refused.
TEST_F(MeilleureDeLaRevue, LaMeilleureLigneDeLaRevueDevientCelleDeLaDonne)
{
    constexpr std::uint32_t donne = 4242;
    const std::string chemin = dossier.filePath(QStringLiteral("parties.sqlite")).toStdString();
    const Jouee entiere = JouerJusquAuBout(donne);
    const int vrai = entiere.partie.score;
    fenetre->JouerDonne(donne);
    Retirer();
    Retirer();
    ASSERT_NE(fenetre->suivi().enregistreur(), nullptr);
    fenetre->suivi().enregistreur()->Vider();
    {
        historique::Historique base(chemin);
        ASSERT_TRUE(base.EnregistrerMeilleure({donne, vrai - 10, "1,1", recherche::kVersionRecherche, ""}));
    }
    auto* revue = fenetre->findChild<AccesRevue*>();
    ASSERT_NE(revue, nullptr);
    const auto reviser = [&](int annonce) -> QString {
        revue->moteur = MoteurAvecLigne(entiere.partie.coups, annonce);
        Action("mnuRevoir")->trigger();
        QPointer<frmRevue> w = revue->Fenetre();
        if (!w)
            return {};
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w->Revise(); }, 60000));
        const QString resume = w->findChild<QLabel*>(QStringLiteral("lblResume"))->text();
        w->close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w; }, 60000));
        fenetre->suivi().enregistreur()->Vider();
        return resume;
    };
    const auto stockee = [&] {
        historique::Historique base(chemin, historique::Acces::Lecture);
        const auto m = base.Meilleure(donne);
        return m ? m->score : -1;
    };

    // A point more than the moves make: not kept. The review says its own find, above the stored.
    EXPECT_TRUE(reviser(vrai + 1).contains(QStringLiteral("meilleur score trouvé depuis la donne")));
    EXPECT_EQ(stockee(), vrai - 10);
    // The true score: kept, with its moves.
    reviser(vrai);
    EXPECT_EQ(stockee(), vrai);
    {
        historique::Historique base(chemin, historique::Acces::Lecture);
        EXPECT_EQ(LireCoups(base.Meilleure(donne)->coups), entiere.partie.coups);
    }
    // Mes parties shows that one number on the deal's line.
    Action("mnuJournal")->trigger();
    QPointer<frmJournal> journal = acces->Fenetre();
    ASSERT_TRUE(journal);
    EXPECT_TRUE(journal->findChild<QLabel*>(QStringLiteral("lblDonne"))
                    ->text()
                    .contains(QStringLiteral("meilleur trouvé : %1").arg(vrai)))
        << journal->findChild<QLabel*>(QStringLiteral("lblDonne"))->text().toStdString();
    // And a review that finds less than the stored best shows the stored one.
    EXPECT_TRUE(reviser(vrai - 50).contains(
        QStringLiteral("meilleur score trouvé depuis la donne : %1").arg(Nombre(vrai))));
}

} // namespace
} // namespace vz::test
