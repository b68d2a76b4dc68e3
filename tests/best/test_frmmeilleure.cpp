// The best-game window opened from the main window: search, stop, watch, close, and the
// game in progress left exactly as it was.
#include "../window/fenetre_test.h"

#include "best/acces_meilleure.h"
#include "best/frmmeilleure.h"

#include <QFile>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

namespace vz::test {
namespace {

constexpr int kAttente = 60000; // ms: a bound for a busy machine, never a measure

// Everything of the main window's game and statistics that the best-game window could
// disturb.
struct Etat {
    std::string cases, marques, croix, points, total;
    bool annuler;
    std::int32_t cumul, parties, best;
    std::string figure, fond;
    QByteArray ini;
    bool operator==(const Etat&) const = default;
};

class Meilleure : public Fenetre {
protected:
    void SetUp() override
    {
        Fenetre::SetUp();
        acces = fenetre->findChild<AccesMeilleure*>();
        ASSERT_NE(acces, nullptr);
        // Only a stop ends the search: a test that goes on means the stop worked.
        acces->duree = std::chrono::hours(1);
    }

    Etat Lire()
    {
        QFile ini(QString::fromStdString(store.CheminIni));
        QByteArray contenu = ini.open(QIODevice::ReadOnly) ? ini.readAll() : QByteArray("absent");
        return {Cases(),        Selection(),    CroixVisibles(), g().lblPoints, g().lblTotal,
                g().mnuUndoEnabled, store.Cumul, store.Nparties,  store.Best,    store.Figure,
                store.Fond,     contenu};
    }

    frmMeilleure* Ouvrir()
    {
        Action("mnuMeilleure")->trigger();
        frmMeilleure* w = acces->Fenetre();
        EXPECT_NE(w, nullptr);
        return w;
    }

    static bool AttendreFin(frmMeilleure* w)
    {
        return QTest::qWaitFor([w] { return !w->Cherche(); }, kAttente);
    }

    template <typename T = QLabel>
    static T* Dans(frmMeilleure* w, const char* nom)
    {
        T* c = w->findChild<T*>(QString::fromLatin1(nom));
        EXPECT_NE(c, nullptr) << nom;
        return c;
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
    Regles& regles() { return fenetre->regles(); }

    AccesMeilleure* acces = nullptr;
};

// The whole visit: a game under way, the window opened, stopped, stepped with buttons
// and arrows, played, closed; the main game and the settings file are as they were.
TEST_F(Meilleure, StopperRegarderFermerSansToucherLaPartie)
{
    const int i = UnGroupe();
    ASSERT_GE(i, 0);
    regles().Bille_Click(static_cast<std::int16_t>(i));
    regles().Bille_Click(static_cast<std::int16_t>(i)); // removed
    const int j = UnGroupe();
    regles().Bille_Click(static_cast<std::int16_t>(j)); // marked, as a player leaves it
    fenetre->Rafraichir();
    const Etat avant = Lire();

    QPointer<frmMeilleure> w = Ouvrir();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Meilleure partie de la donne n° %1").arg(fenetre->NumeroDonne()));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->rejeu()->grille().Reference, g().Reference);
    EXPECT_EQ(w->rejeu()->grille().Frame1BackColor, g().Frame1BackColor);

    // Stopped once it has a game to keep: stopped before, it would have none to show.
    auto* arreter = Dans<QPushButton>(w, "cmdArreter");
    QLabel* meilleur = Dans(w, "lblMeilleur");
    ASSERT_TRUE(QTest::qWaitFor([&] { return meilleur->text().contains(QStringLiteral("trouvé")); }, kAttente));
    if (arreter->isEnabled())
        arreter->click();
    ASSERT_TRUE(AttendreFin(w));
    QTest::qWait(0); // the last queued result
    const Rejeu& rejeu = *w->rejeu();
    ASSERT_GT(rejeu.Etapes(), 0);
    EXPECT_FALSE(arreter->isEnabled());
    EXPECT_EQ(Dans<QProgressBar>(w, "barre")->value(), 100);
    EXPECT_EQ(meilleur->text(), QStringLiteral("Meilleur score trouvé : %1").arg(rejeu.Score()));
    EXPECT_FALSE(Dans(w, "lblJoueur")->isVisible()); // this deal is not finished

    // Buttons and arrows, each step told and shown as the replay has it.
    auto* suivant = Dans<QPushButton>(w, "cmdSuivant");
    auto* precedent = Dans<QPushButton>(w, "cmdPrecedent");
    EXPECT_FALSE(precedent->isEnabled());
    struct Pas {
        std::function<void()> faire;
        int etape;
    };
    const Pas pas[] = {
        {[&] { suivant->click(); }, 1},
        {[&] { QTest::keyClick(suivant, Qt::Key_Right); }, 2},
        {[&] { QTest::keyClick(w, Qt::Key_Right); }, 3},
        {[&] { QTest::keyClick(suivant, Qt::Key_Left); }, 2},
        {[&] { precedent->click(); }, 1},
        {[&] { w->plateau()->setFocus(); QTest::keyClick(w->plateau(), Qt::Key_Right); }, 1}, // the board's cursor
    };
    for (const Pas& p : pas) {
        p.faire();
        const int attendue = std::min(p.etape, rejeu.Etapes());
        ASSERT_EQ(rejeu.Etape(), attendue);
        EXPECT_EQ(Dans(w, "lblCoup")->text(), QString::fromStdString(rejeu.Annonce()));
        EXPECT_EQ(Dans(w, "lblTotal")->text(), QString::number(rejeu.Total()));
        EXPECT_EQ(Dans(w, "lblPoints")->text(), QString::fromStdString(rejeu.grille().lblPoints));
        EXPECT_EQ(&w->plateau()->grille(), &rejeu.grille());
    }

    // Lecture plays on by itself and turns into Pause until pressed again.
    auto* lecture = Dans<QPushButton>(w, "cmdLecture");
    const int depart = rejeu.Etape();
    lecture->click();
    EXPECT_EQ(lecture->text(), QStringLiteral("Pa&use"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return rejeu.Etape() > depart; }, kAttente));
    lecture->click();
    EXPECT_EQ(lecture->text(), QStringLiteral("&Lecture"));
    EXPECT_TRUE(suivant->isEnabled() || rejeu.Etape() == rejeu.Etapes());

    w->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull(); }, kAttente)); // gone, its worker joined
    EXPECT_EQ(acces->Fenetre(), nullptr);
    EXPECT_EQ(Lire(), avant);
}

// One window at a time: asked again for the same deal it comes back as it is; a new
// deal stops its search, and asked then, it searches the new deal.
// Escape closes the window as any tool window's, from its buttons and from its board,
// whose own Escape is a click on the background.
TEST_F(Meilleure, EchapFermeLaFenetre)
{
    for (const bool depuisLePlateau : {true, false}) {
        QPointer<frmMeilleure> w = Ouvrir();
        ASSERT_TRUE(w);
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == w; }, kAttente));
        QWidget* cible = depuisLePlateau ? static_cast<QWidget*>(w->plateau()) : Dans<QPushButton>(w, "cmdArreter");
        cible->setFocus();
        QTest::keyClick(cible, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull(); }, kAttente)) << depuisLePlateau;
    }
}

TEST_F(Meilleure, UneFenetreParDonneEtUneDonneArreteLaRecherche)
{
    QPointer<frmMeilleure> premiere = Ouvrir();
    EXPECT_EQ(Ouvrir(), premiere.data());
    const std::uint32_t ancienne = fenetre->NumeroDonne();

    fenetre->mnuNew_Click();
    ASSERT_TRUE(AttendreFin(premiere));
    EXPECT_TRUE(premiere->isVisible()); // the best game so far stays to watch
    EXPECT_EQ(premiere->NumeroDonne(), ancienne);

    if (fenetre->NumeroDonne() == ancienne)
        GTEST_SKIP() << "the clock dealt the same number twice";
    frmMeilleure* seconde = Ouvrir();
    EXPECT_TRUE(QTest::qWaitFor([&] { return premiere.isNull(); }, kAttente));
    EXPECT_EQ(seconde->NumeroDonne(), fenetre->NumeroDonne());
    seconde->ArreterRecherche();
    EXPECT_TRUE(AttendreFin(seconde));
}

// Closed while it searches, the window stops the search and goes: its worker, which
// would otherwise search for an hour, is joined as it is deleted.
TEST_F(Meilleure, FermerArreteLaRecherche)
{
    QPointer<frmMeilleure> w = Ouvrir();
    w->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull(); }, kAttente));
    EXPECT_EQ(acces->Fenetre(), nullptr);
}

// The board keeps the main board's look: a new figure set or background there shows here
// at the next refresh, on the figures already dealt too.
TEST_F(Meilleure, SuitLesFiguresEtLeFond)
{
    frmMeilleure* w = Ouvrir();
    w->ArreterRecherche();
    ASSERT_TRUE(AttendreFin(w));
    for (int c = 1; c <= 5; ++c)
        g().Reference[static_cast<std::size_t>(c)] = g().Reference[static_cast<std::size_t>(c % 5 + 1)];
    g().Frame1BackColor = 0x00336699;
    fenetre->Rafraichir();
    const Grille& vue = w->rejeu()->grille();
    EXPECT_EQ(vue.Reference, g().Reference);
    EXPECT_EQ(vue.Frame1BackColor, 0x00336699u);
    for (const vz::Bille& b : vue.Bille) {
        if (b.Visible) {
            ASSERT_EQ(b.Picture, g().Reference[static_cast<std::size_t>(b.Tag[0] - '0')]);
        }
    }
}

// The player's score of the deal shows once the deal is finished, also in a window
// already open; another deal's does not.
TEST_F(Meilleure, ScoreDuJoueurUneFoisLaDonneFinie)
{
    frmMeilleure* w = Ouvrir();
    w->ArreterRecherche();
    ASSERT_TRUE(AttendreFin(w));
    QLabel* joueur = Dans(w, "lblJoueur");
    EXPECT_FALSE(joueur->isVisible());

    Donner(R"(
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
        11.........
    )");
    regles().Bille_Click(11 * 11);
    regles().Bille_Click(11 * 11); // the last group: 2 points and the bonus of 100
    fenetre->Rafraichir();
    ASSERT_TRUE(g().fraScoreVisible);
    EXPECT_TRUE(joueur->isVisible());
    EXPECT_EQ(joueur->text(), QStringLiteral("Votre score sur cette donne : 102"));
}

} // namespace
} // namespace vz::test
