// The review window opened from the main window on the game played there: the moves
// chosen by keys, by clicks on the graph and from the move list, the better line shown on
// the same board, variations played on that board and left, the review stopped on closing,
// and the main game and the settings file left exactly as they were.
#include "../window/fenetre_test.h"

#include "best/frmmeilleure.h"
#include "review/acces_revue.h"
#include "review/anneaux.h"
#include "review/frmrevue.h"
#include "review/graphique.h"
#include "review/liste_coups.h"
#include "review/phrases.h"
#include "board/plateau.h"
#include "rules/curseur.h"

#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>

namespace vz::test {
namespace {

constexpr int kAttente = 60000; // ms: a bound for a busy machine, never a measure
constexpr std::uint32_t kDonne = 4242;

struct Etat {
    std::string cases, marques, croix, points, total;
    bool annuler;
    std::int32_t cumul, parties, best;
    QByteArray ini;
    bool operator==(const Etat&) const = default;
};

// A review made by hand from the game: moves 1 and 2 keep 2000 points, move 2 loses 100
// of them, its better move being the first other group of two or more on its board. Each
// position has been searched 12.4 s, the fourth and later solved. With `bloquer`, it then
// waits for the stop, as a long review would; each later review values every position 500
// lower, after 15.4 s in all, and with `ensuite` waits for the stop; it counts the
// positions it was told the earlier values of, and keeps every line it is handed, in order.
struct FauxMoteur {
    struct Lances {
        std::mutex garde;
        std::vector<std::vector<int>> lignes;
    };
    std::shared_ptr<std::atomic<bool>> arrete = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<Lances> lances = std::make_shared<Lances>();
    std::shared_ptr<std::atomic<int>> lancees = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<long long>> duree = std::make_shared<std::atomic<long long>>(-1); // the last one's, ms
    std::shared_ptr<std::atomic<int>> connues = std::make_shared<std::atomic<int>>(0);
    bool bloquer = false;
    bool ensuite = false;

    std::vector<std::vector<int>> Lignes() const
    {
        const std::lock_guard verrou(lances->garde);
        return lances->lignes;
    }

    Reviseur::Moteur Moteur() const
    {
        return [arrete = arrete, lances = lances, lancees = lancees, duree = duree, connues = connues,
                bloquer = bloquer, ensuite = ensuite](const Couleurs& depart, const std::vector<int>& coups,
                                                      std::uint64_t, const recherche::ControleRevue& controle) {
            {
                const std::lock_guard verrou(lances->garde);
                lances->lignes.push_back(coups);
            }
            const bool plusTard = lancees->fetch_add(1) > 0;
            const int moins = plusTard ? 500 : 0;
            duree->store(controle.duree.count());
            int dites = 0;
            for (const Couleurs& position : recherche::PositionsDe(depart, coups)) {
                const std::optional<recherche::LigneConnue> ligne =
                    controle.connue ? controle.connue(position) : std::nullopt;
                dites += ligne && ligne->points >= 1900;
            }
            connues->store(dites);
            Rejeu rejeu(depart, recherche::Partie{coups, 0, 0}, {});
            recherche::Revue revue;
            int total = 0;
            for (int k = 0; k < rejeu.Etapes(); ++k) {
                rejeu.Aller(k);
                const Grille& g = rejeu.grille();
                recherche::CoupRevu coup;
                coup.cellule = coups[static_cast<std::size_t>(k)];
                const int n = TailleGroupe(g, coup.cellule);
                coup.gain = n * (n - 1);
                total += coup.gain;
                coup.total = total;
                coup.avant = (k <= 1 ? 2000 : 1900) - moins;
                coup.apres = (k == 0 ? 2000 : 1900) - moins;
                coup.secondes = plusTard ? 15.4 : 12.4;
                coup.exacte = k >= 3;
                for (int j = 0; k == 1 && j < kCellules && coup.suite.empty(); ++j) {
                    if (g.Bille[static_cast<std::size_t>(j)].Visible && g.Bille[static_cast<std::size_t>(j)].BorderStyle != 1 &&
                        TailleGroupe(g, j) >= 2)
                        coup.suite = {j};
                }
                revue.coups.push_back(coup);
            }
            revue.score = total;
            for (const recherche::CoupRevu& coup : revue.coups)
                revue.lignes.push_back({{}, coup.avant, coup.exacte, coup.secondes});
            if (!revue.coups.empty())
                revue.lignes.push_back({{}, revue.coups.back().apres, true, 0});
            controle.progres(revue);
            while ((bloquer || (ensuite && plusTard)) && controle.continuer())
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            arrete->store(true);
            revue.avancement = 1;
            return revue;
        };
    }
};

class Revue : public Fenetre {
protected:
    void SetUp() override
    {
        desDuJeu = true; // numbered deals: the review deals the same first board
        Fenetre::SetUp();
        acces = fenetre->findChild<AccesRevue*>();
        ASSERT_NE(acces, nullptr);
        acces->moteur = moteur.Moteur();
        fenetre->JouerDonne(kDonne);
    }

    Etat Lire()
    {
        QFile ini(QString::fromStdString(store.CheminIni));
        QByteArray contenu = ini.open(QIODevice::ReadOnly) ? ini.readAll() : QByteArray("absent");
        return {Cases(),     Selection(), CroixVisibles(), g().lblPoints, g().lblTotal, g().mnuUndoEnabled,
                store.Cumul, store.Nparties, store.Best,   contenu};
    }

    // Removes the first group in reading order, as a player's two clicks do; its cell.
    int Jouer()
    {
        for (int i = 0; i < kCellules; ++i) {
            if (TailleGroupe(g(), i) >= 2) {
                fenetre->regles().Bille_Click(static_cast<std::int16_t>(i));
                fenetre->regles().Bille_Click(static_cast<std::int16_t>(i));
                fenetre->Rafraichir();
                return i;
            }
        }
        ADD_FAILURE() << "no group left";
        return -1;
    }

    frmRevue* Ouvrir()
    {
        Action("mnuRevoir")->trigger();
        frmRevue* w = acces->Fenetre();
        EXPECT_NE(w, nullptr);
        return w;
    }

    template <typename T = QLabel>
    static T* Dans(QWidget* w, const char* nom)
    {
        T* c = w->findChild<T*>(QString::fromLatin1(nom));
        EXPECT_NE(c, nullptr) << nom;
        return c;
    }

    // Clicks the graph where it shows point `p`, through the window as a pointer would.
    static void CliquerPoint(frmRevue* w, int p)
    {
        Graphique* graphe = w->graphique();
        for (int x = 0; x < graphe->width(); ++x) {
            if (graphe->PointSous(x) == p) {
                QTest::mouseClick(w->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                                  graphe->mapTo(w, QPoint(x, graphe->height() / 2)));
                return;
            }
        }
        ADD_FAILURE() << "no x shows point " << p;
    }

    AccesRevue* acces = nullptr;
    FauxMoteur moteur;
};

// The whole visit on a game of four moves: opened, the costly move found by every way
// of choosing a move, its better group ringed, its line watched, closed; the main game
// and the settings file as they were.
TEST_F(Revue, ChoisirLesCoupsVoirLaSuiteSansToucherLaPartie)
{
    std::vector<int> coups;
    for (int k = 0; k < 4; ++k)
        coups.push_back(Jouer());
    const Etat avant = Lire();

    QPointer<frmRevue> w = Ouvrir();
    ASSERT_TRUE(w);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->Revise(); }, kAttente));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Revue de la partie — donne n° %1").arg(kDonne));
    EXPECT_EQ(w->Coups(), 4);
    EXPECT_EQ(Dans<QProgressBar>(w, "barre")->value(), 100);
    EXPECT_EQ(w->plateau()->grille().Reference, g().Reference); // the main board's figures
    // Every move listed, its loss marked by the share of the value it lost (100 of 2000).
    auto* liste = Dans<ListeCoups>(w, "lstCoups");
    ASSERT_EQ(liste->count(), 4);
    for (int r = 0; r < 4; ++r) {
        const QString attendue = QStringLiteral("Coup %1 (%2,%3), ")
                                     .arg(r + 1)
                                     .arg(coups[static_cast<std::size_t>(r)] / kColonnes + 1)
                                     .arg(coups[static_cast<std::size_t>(r)] % kColonnes + 1);
        EXPECT_TRUE(liste->Phrase(r).startsWith(attendue)) << liste->Phrase(r).toStdString();
        EXPECT_TRUE(liste->Phrase(r).endsWith(r == 1   ? QStringLiteral(", perte 100\u00a0: imprécision, valeur trouvée en 12 s de recherche.")
                                              : r >= 3 ? QStringLiteral(", perte 0, valeur exacte.")
                                                       : QStringLiteral(", perte 0, valeur trouvée en 12 s de recherche.")))
            << liste->Phrase(r).toStdString();
    }
    // The end said once, in the progress's place, with the final values.
    EXPECT_FALSE(Dans<QProgressBar>(w, "barre")->isVisible());
    EXPECT_TRUE(Dans(w, "lblFin")->isVisible());
    EXPECT_EQ(Dans(w, "lblFin")->text(),
              QStringLiteral("Revue terminée\u00a0: le coup le plus coûteux est le coup 2, qui a coûté 100 points."));
    EXPECT_TRUE(w->graphique()->accessibleDescription().contains(Dans(w, "lblFin")->text()));
    // The graph's words say what its curve draws: the total before each move (0 before the
    // first), then the game's score at the end.
    const std::vector<double>& totaux = w->graphique()->Series().front().valeurs;
    ASSERT_EQ(totaux.size(), 5u);
    EXPECT_EQ(totaux.front(), 0);
    EXPECT_GT(totaux[1], 0);
    EXPECT_TRUE(w->graphique()->accessibleDescription().startsWith(
        QStringLiteral("Le total avant chaque coup, puis le score de la partie au dernier point")))
        << w->graphique()->accessibleDescription().toStdString();
    EXPECT_EQ(w->Choisi(), 0);
    EXPECT_TRUE(w->Phrase().contains(QStringLiteral("Ce coup n'a rien coûté"))) << w->Phrase().toStdString();
    EXPECT_TRUE(w->Phrase().endsWith(QStringLiteral(" Valeur trouvée en 12 s de recherche."))) << w->Phrase().toStdString();
    EXPECT_EQ(Dans(w, "lblCoup")->text(), w->Phrase());

    // Keys on the graph and on a button, a click on the graph, a row of the list.
    auto* suite = Dans<QPushButton>(w, "cmdSuite");
    struct Pas {
        std::function<void()> faire;
        int choisi;
    };
    const Pas pas[] = {
        {[&] { QTest::keyClick(w->graphique(), Qt::Key_Right); }, 1},
        {[&] { QTest::keyClick(w->graphique(), Qt::Key_End); }, 4},
        {[&] { QTest::keyClick(w->graphique(), Qt::Key_Right); }, 4},
        {[&] { QTest::keyClick(suite, Qt::Key_Home); }, 0},
        {[&] { QTest::keyClick(suite, Qt::Key_Left); }, 0},
        {[&] { CliquerPoint(w, 3); }, 3},
        {[&] { CliquerPoint(w, 0); }, 0},
        {[&] { liste->setCurrentRow(3); }, 3},
        {[&] { liste->setFocus(); QTest::keyClick(liste, Qt::Key_Home); }, 0},
        {[&] { QTest::keyClick(liste, Qt::Key_Down); }, 1},
        {[&] { QTest::keyClick(liste, Qt::Key_End); }, 3},
        {[&] { QTest::keyClick(liste, Qt::Key_Up); }, 2},
        {[&] { QTest::keyClick(w->graphique(), Qt::Key_End); }, 4},
        {[&] { liste->setCurrentRow(1); }, 1},
    };
    for (const Pas& p : pas) {
        SCOPED_TRACE(&p - pas);
        p.faire();
        EXPECT_EQ(w->Choisi(), p.choisi);
        EXPECT_EQ(w->graphique()->Selection(), std::optional<int>(p.choisi));
        // The list's row follows a move chosen anywhere; the end has no row.
        EXPECT_EQ(liste->currentRow(), p.choisi < 4 ? p.choisi : -1);
    }
    // A solved position says so.
    w->Choisir(3);
    EXPECT_TRUE(w->Phrase().endsWith(QStringLiteral(" Valeur exacte."))) << w->Phrase().toStdString();
    w->Choisir(1);

    // Move 2 shown: the board before it, the group taken framed, the better one ringed.
    ASSERT_EQ(w->Choisi(), 1);
    const Grille& vue = w->plateau()->grille();
    std::array<bool, kCellules> pris{}, mieux{};
    MarquerGroupe(vue, coups[1], pris);
    const recherche::CoupRevu coup = w->revue()->coups[1];
    ASSERT_EQ(coup.suite.size(), 1u);
    MarquerGroupe(vue, coup.suite[0], mieux);
    for (int i = 0; i < kCellules; ++i) {
        EXPECT_EQ(vue.Bille[static_cast<std::size_t>(i)].BorderStyle == 1, pris[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(w->anneaux()->Marquees()[static_cast<std::size_t>(i)], mieux[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_TRUE(w->Phrase().startsWith(QStringLiteral("Coup 2 sur 4\u00a0: vous avez pris ")));
    EXPECT_TRUE(w->Phrase().endsWith(QStringLiteral("gardait 2\u00a0000 points possibles\u00a0; ce coup en a coûté 100. "
                                                     "Valeur trouvée en 12 s de recherche.")))
        << w->Phrase().toStdString();
    EXPECT_EQ(Dans(w, "lblCoup")->text(), w->Phrase());

    // The better line on this very board, in this window, after the points already made:
    // no other window opens, Right steps through it, and its total counts from move 1.
    ASSERT_TRUE(suite->isEnabled());
    const std::string avantLaSuite = TexteGrille(vue);
    const int deja = w->revue()->coups[0].total;
    const std::vector<int> ligne = {coups[0], coup.suite[0]};
    suite->click();
    for (QWidget* fenetre : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<frmMeilleure*>(fenetre), nullptr) << "a window opened";
    EXPECT_TRUE(w->exploration().EnVariante());
    EXPECT_EQ(w->exploration().Ligne(), ligne);
    EXPECT_EQ(w->Choisi(), 1);
    // The search's move is told as the search's, the game's move before it as the player's.
    EXPECT_TRUE(w->Phrase().startsWith(QStringLiteral("Coup 2 sur 2\u00a0: la recherche prend "))) << w->Phrase().toStdString();
    w->Choisir(0);
    EXPECT_TRUE(w->Phrase().startsWith(QStringLiteral("Coup 1 sur 2\u00a0: vous avez pris "))) << w->Phrase().toStdString();
    w->Choisir(1);
    EXPECT_EQ(TexteGrille(w->plateau()->grille()), avantLaSuite);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Revue de la partie — donne n° %1 — variante depuis le coup 2").arg(kDonne));
    const std::vector<double>& total = w->graphique()->Series().front().valeurs;
    ASSERT_EQ(total.size(), 3u);
    EXPECT_EQ(total[1], deja);
    EXPECT_EQ(total[2], w->exploration().Score());
    EXPECT_GT(total[2], total[1]);
    // The list shows the line: the game's first move, then the variation's, in italics.
    ASSERT_EQ(liste->count(), 2);
    EXPECT_FALSE(liste->item(0)->font().italic());
    EXPECT_TRUE(liste->item(1)->font().italic());
    QTest::keyClick(suite, Qt::Key_Right);
    EXPECT_EQ(w->Choisi(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->Revise(); }, kAttente));
    EXPECT_EQ(moteur.Lignes().back(), ligne);
    EXPECT_TRUE(Dans(w, "lblResume")->text().startsWith(QStringLiteral("Score de la variante")))
        << Dans(w, "lblResume")->text().toStdString();

    // Back to the game, its values as they stood.
    Dans<QPushButton>(w, "cmdRevenir")->click();
    EXPECT_FALSE(w->exploration().EnVariante());
    EXPECT_EQ(w->Coups(), 4);
    EXPECT_EQ(w->Choisi(), 1);
    EXPECT_EQ(w->revue()->coups[1].suite, coup.suite);
    ASSERT_EQ(liste->count(), 4);
    EXPECT_FALSE(liste->item(1)->font().italic());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Revue de la partie — donne n° %1").arg(kDonne));

    // A move that cost nothing has no line to watch.
    QTest::keyClick(w->graphique(), Qt::Key_Right);
    EXPECT_FALSE(suite->isEnabled());

    w->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w; }, kAttente));
    EXPECT_EQ(Lire(), avant);
}

// Values of a line, comparable: what the window shows of each move.
std::vector<std::tuple<int, int, int, std::vector<int>>> Valeurs(const recherche::Revue& revue)
{
    std::vector<std::tuple<int, int, int, std::vector<int>>> v;
    for (const recherche::CoupRevu& c : revue.coups)
        v.emplace_back(c.cellule, c.avant, c.apres, c.suite);
    return v;
}

// Another group than the one framed on the review's board: its first cell, -1 if none.
int AutreGroupe(const Grille& g)
{
    for (int i = 0; i < kCellules; ++i) {
        if (g.Bille[static_cast<std::size_t>(i)].Visible && g.Bille[static_cast<std::size_t>(i)].BorderStyle != 1 &&
            TailleGroupe(g, i) >= 2)
            return i;
    }
    return -1;
}

// A player tries another move on the review's board: two clicks on a group at move 2
// start a variation there, reviewed as the game's prefix and the new move; a move at its
// end by the board's keys extends it; Left and Right walk it; Backspace brings back the
// game and the very values it had, without reviewing it again.
TEST_F(Revue, VarianteJoueeSurLePlateau)
{
    std::vector<int> coups;
    for (int k = 0; k < 4; ++k)
        coups.push_back(Jouer());
    const Etat avant = Lire();
    QPointer<frmRevue> w = Ouvrir();
    ASSERT_TRUE(w);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->Revise(); }, kAttente));
    const auto valeursPartie = Valeurs(*w->revue());
    ASSERT_EQ(moteur.Lignes().size(), 1u);
    // The reviews from now on start 500 lower.

    w->Choisir(1);
    Plateau* plateau = w->plateau();
    const int autre = AutreGroupe(plateau->grille());
    ASSERT_GE(autre, 0);
    const QPoint ou = plateau->RectangleBille(autre).center();
    QTest::mouseClick(plateau, Qt::LeftButton, Qt::NoModifier, ou);
    EXPECT_FALSE(w->exploration().EnVariante()) << "a first click only marks";
    EXPECT_EQ(plateau->grille().Bille[static_cast<std::size_t>(autre)].BorderStyle, 1);
    EXPECT_EQ(plateau->grille().Bille[static_cast<std::size_t>(coups[1])].BorderStyle, 0);
    QTest::mouseClick(plateau, Qt::LeftButton, Qt::NoModifier, ou, 1000);
    ASSERT_TRUE(w->exploration().EnVariante());
    EXPECT_EQ(w->exploration().Depuis(), 1);
    const std::vector<int> ligne = {coups[0], autre};
    EXPECT_EQ(w->exploration().Ligne(), ligne);
    EXPECT_EQ(w->Coups(), 2);
    EXPECT_EQ(w->Choisi(), 2);
    EXPECT_TRUE(Dans(w, "lblCoup")->text().startsWith(QStringLiteral("Coup 2 sur 2\u00a0: vous avez pris ")))
        << Dans(w, "lblCoup")->text().toStdString();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Revue de la partie — donne n° %1 — variante depuis le coup 2").arg(kDonne));
    EXPECT_TRUE(Dans<QPushButton>(w, "cmdRevenir")->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->Revise(); }, kAttente));
    // The values as they come keep the line on the move taken, which a screen reader reads.
    EXPECT_TRUE(Dans(w, "lblCoup")->text().startsWith(QStringLiteral("Coup 2 sur 2\u00a0: vous avez pris ")))
        << Dans(w, "lblCoup")->text().toStdString();
    EXPECT_EQ(Dans(w, "lblCoup")->text(), w->Phrase());
    ASSERT_EQ(moteur.Lignes().size(), 2u);
    EXPECT_EQ(moteur.Lignes().back(), ligne);
    ASSERT_EQ(w->revue()->coups.size(), 2u);
    // The game's first move, on the same board, keeps its value; the move played is the
    // game's better one, and keeps it too.
    EXPECT_EQ(w->revue()->coups[0].avant, 2000);
    EXPECT_EQ(w->revue()->coups[1].avant, 2000);
    EXPECT_EQ(w->revue()->coups[1].Perte(), 0);

    // At the variation's end, the board's own keys: to a group, Space to mark, Space to take.
    plateau->setFocus();
    QTest::keyClick(plateau, Qt::Key_G);
    QTest::keyClick(plateau, Qt::Key_Space);
    QTest::keyClick(plateau, Qt::Key_Space);
    EXPECT_EQ(w->Coups(), 3);
    EXPECT_EQ(w->exploration().Depuis(), 1);
    EXPECT_EQ(w->Choisi(), 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->Revise(); }, kAttente));
    EXPECT_EQ(moteur.Lignes().back(), w->exploration().Ligne());

    // The arrows walk the line shown, the board following.
    auto* revenir = Dans<QPushButton>(w, "cmdRevenir");
    QTest::keyClick(revenir, Qt::Key_Left);
    EXPECT_EQ(w->Choisi(), 2);
    QTest::keyClick(revenir, Qt::Key_Left);
    EXPECT_EQ(w->Choisi(), 1);
    EXPECT_EQ(w->plateau()->grille().Bille[static_cast<std::size_t>(autre)].BorderStyle, 1);
    QTest::keyClick(revenir, Qt::Key_End);
    EXPECT_EQ(w->Choisi(), 3);
    EXPECT_TRUE(w->Phrase().startsWith(QStringLiteral("La variante s'arrête après 3 coups, à "))) << w->Phrase().toStdString();

    // Backspace: the game and its values, with no new review.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == w; }, kAttente));
    QTest::keyClick(w->windowHandle(), Qt::Key_Backspace);
    EXPECT_FALSE(w->exploration().EnVariante());
    EXPECT_EQ(w->exploration().Ligne(), coups);
    EXPECT_EQ(w->Choisi(), 1);
    EXPECT_EQ(Valeurs(*w->revue()), valeursPartie);
    EXPECT_FALSE(w->Revise());
    EXPECT_EQ(moteur.Lignes().size(), 3u);
    EXPECT_FALSE(revenir->isEnabled());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Revue de la partie — donne n° %1").arg(kDonne));
    EXPECT_EQ(w->plateau()->grille().Bille[static_cast<std::size_t>(coups[1])].BorderStyle, 1);
    EXPECT_EQ(Dans(w, "lblCoup")->text(), w->Phrase());

    // The game's own move played on its board follows the game.
    QTest::mouseClick(plateau, Qt::LeftButton, Qt::NoModifier, plateau->RectangleBille(coups[1]).center());
    EXPECT_FALSE(w->exploration().EnVariante());
    EXPECT_EQ(w->Choisi(), 2);

    w->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w; }, kAttente));
    EXPECT_EQ(Lire(), avant); // nothing of the variation reached the game or its settings
}

// Closing the window stops a review under way: the engine sees the stop, the window goes.
TEST_F(Revue, FermerArreteLaRevue)
{
    moteur.bloquer = true;
    acces->moteur = moteur.Moteur();
    Jouer();
    Jouer();
    QPointer<frmRevue> w = Ouvrir();
    ASSERT_TRUE(w);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->revue().has_value(); }, kAttente)); // values come as they improve
    EXPECT_TRUE(w->Revise());
    EXPECT_FALSE(moteur.arrete->load());
    EXPECT_TRUE(Dans<QPushButton>(w, "cmdArreter")->isEnabled());
    w->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return moteur.arrete->load() && !w; }, kAttente));
}

// "Analyser plus longtemps" once the review has ended: a review without end that goes on
// from the lines found, with values that an engine finding less (here 500 lower at every
// position) never lowers; the elapsed time shown in place of a share; the end
// said again when stopped, the button back in its place.
TEST_F(Revue, AnalyserPlusLongtempsSansJamaisBaisser)
{
    moteur.ensuite = true;
    acces->moteur = moteur.Moteur();
    for (int k = 0; k < 4; ++k)
        Jouer();
    QPointer<frmRevue> w = Ouvrir();
    ASSERT_TRUE(w);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->Revise(); }, kAttente));
    auto* plus = Dans<QPushButton>(w, "cmdPlusLongtemps");
    auto* arreter = Dans<QPushButton>(w, "cmdArreter");
    auto* liste = Dans<ListeCoups>(w, "lstCoups");
    EXPECT_TRUE(plus->isVisible());
    EXPECT_EQ(plus->text(), QStringLiteral("Analyser plus &longtemps"));
    const QString fin = Dans(w, "lblFin")->text();
    const QString ligne = liste->Phrase(1);
    ASSERT_TRUE(ligne.contains(QStringLiteral("perte 100"))) << ligne.toStdString();

    plus->click();
    EXPECT_TRUE(w->Revise());
    // The engine's lower values have come, after 15.4 s in all.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->revue() && w->revue()->coups[0].secondes > 15; }, kAttente))
        << (w->revue() ? w->revue()->coups[0].secondes : -1) << " s searched, reviews launched: " << moteur.lancees->load();
    EXPECT_EQ(moteur.lancees->load(), 2);
    EXPECT_EQ(moteur.duree->load(), 0); // no time set: it runs until stopped
    EXPECT_EQ(moteur.connues->load(), 5); // it went on from what the first found, everywhere
    const std::vector<recherche::CoupRevu>& coups = w->revue()->coups;
    ASSERT_EQ(coups.size(), 4u);
    const int avants[] = {2000, 2000, 1900, 1900};
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_EQ(coups[k].avant, avants[k]) << "move " << k + 1;
    EXPECT_EQ(coups[1].Perte(), 100);
    EXPECT_EQ(liste->Phrase(1), QString(ligne).replace(QStringLiteral("12 s"), QStringLiteral("15 s")));
    EXPECT_TRUE(w->Phrase().endsWith(QStringLiteral(" Valeur trouvée en 15 s de recherche."))) << w->Phrase().toStdString();
    EXPECT_FALSE(plus->isVisible());
    EXPECT_FALSE(Dans(w, "lblFin")->isVisible());
    EXPECT_TRUE(arreter->isVisible() && arreter->isEnabled());
    auto* barre = Dans<QProgressBar>(w, "barre");
    EXPECT_TRUE(barre->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return barre->text().startsWith(QStringLiteral("Analyse depuis ")); }, kAttente))
        << barre->text().toStdString();

    arreter->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->Revise(); }, kAttente));
    EXPECT_TRUE(moteur.arrete->load());
    EXPECT_EQ(w->revue()->coups[1].avant, 2000);
    EXPECT_TRUE(Dans(w, "lblFin")->isVisible());
    EXPECT_EQ(Dans(w, "lblFin")->text(), QString(fin).replace(QStringLiteral("terminée"), QStringLiteral("arrêtée")));
    EXPECT_TRUE(plus->isVisible());
    EXPECT_FALSE(arreter->isVisible());
    w->close();
}

// After an undo the total shown keeps the undone removal's points: the window says so,
// and reviews the moves that stand.
TEST_F(Revue, AnnulationDite)
{
    Jouer();
    Jouer();
    Action("mnuUndo")->trigger();
    Jouer();
    const QString affiche = QString::fromStdString(g().lblTotal);
    QPointer<frmRevue> w = Ouvrir();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Coups(), 2);
    QLabel* annulation = Dans(w, "lblAnnulation");
    EXPECT_TRUE(annulation->isVisible());
    EXPECT_TRUE(annulation->text().startsWith(QStringLiteral("Le score affiché en jeu, %1,").arg(affiche)))
        << annulation->text().toStdString();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == w; }, kAttente));
    QTest::keyClick(w->windowHandle(), Qt::Key_Escape); // closes it, as any of the game's windows
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w; }, kAttente));
}

// A game played to its end: the score the review counts, bonus included, is the one shown
// in play, so no undo is claimed, and the end of the game says that score.
TEST_F(Revue, PartieFinieSansAnnulation)
{
    auto groupe = [&] {
        for (int i = 0; i < kCellules; ++i) {
            if (TailleGroupe(g(), i) >= 2)
                return true;
        }
        return false;
    };
    int coups = 0;
    while (groupe()) {
        Jouer();
        ++coups;
    }
    ASSERT_TRUE(g().fraScoreVisible);
    const std::string affiche = g().lblTotal;
    QPointer<frmRevue> w = Ouvrir();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Coups(), coups);
    EXPECT_FALSE(Dans(w, "lblAnnulation")->isVisible());
    w->Choisir(w->Coups());
    EXPECT_EQ(w->Phrase(), QStringLiteral("Fin de la partie après %1 coups\u00a0: score %2, bonus compris.")
                               .arg(coups)
                               .arg(Nombre(std::stoi(affiche))));
    w->close();
}

// With no move yet on a new deal, the last game played is the one reviewed; before any
// move at all, nothing opens and the player is told why.
TEST_F(Revue, LaDernierePartieJouee)
{
    Action("mnuRevoir")->trigger();
    EXPECT_EQ(acces->Fenetre(), nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].titre, QStringLiteral("Revoir la partie"));

    Jouer();
    Jouer();
    Jouer();
    fenetre->JouerDonne(kDonne + 1);
    QPointer<frmRevue> w = Ouvrir();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->NumeroDonne(), kDonne);
    EXPECT_EQ(w->Coups(), 3);
    w->close();
}

// The search's own review, on a small budget: its values chained, the costly moves listed
// costliest first, and the better line of each, watched from the board before its move,
// scoring through the rules exactly what the review claimed for it.
TEST_F(Revue, LaVraieRevue)
{
    acces->moteur = &recherche::Revoir;
    acces->reglage.playoutsMax = 4000;
    acces->reglage.fils = 1;
    acces->reglage.duree = std::chrono::hours(1); // only the playouts end it
    for (int k = 0; k < 12; ++k)
        Jouer();
    QPointer<frmRevue> w = Ouvrir();
    ASSERT_TRUE(w);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->Revise(); }, kAttente));
    ASSERT_TRUE(w->revue());
    const std::vector<recherche::CoupRevu> coups = w->revue()->coups;
    ASSERT_EQ(static_cast<int>(coups.size()), 12);
    for (std::size_t k = 0; k < coups.size(); ++k) {
        EXPECT_GE(coups[k].avant, coups[k].apres) << k;
        if (k + 1 < coups.size()) {
            EXPECT_EQ(coups[k].apres, coups[k + 1].avant) << k;
        }
    }
    auto* liste = Dans<QListWidget>(w, "lstCoups");
    ASSERT_EQ(liste->count(), 12);
    for (int r = 0; r < liste->count(); ++r) {
        liste->setCurrentRow(r);
        ASSERT_EQ(w->Choisi(), r);
        const int choisi = r;
        const recherche::CoupRevu& coup = coups[static_cast<std::size_t>(r)];
        if (coup.Perte() <= 0)
            continue;

        // The line shown from there is the search's, whole, and makes what it claimed.
        Dans<QPushButton>(w, "cmdSuite")->click();
        ASSERT_TRUE(w->exploration().EnVariante());
        EXPECT_EQ(w->Coups(), choisi + static_cast<int>(coup.suite.size())) << "move " << choisi + 1;
        EXPECT_EQ(w->exploration().Score(), coup.avant) << "move " << choisi + 1;
        w->RevenirALaPartie();
        ASSERT_EQ(w->revue()->coups.size(), coups.size());
        // The game's values as they were, or higher where the line shown found more.
        EXPECT_GE(w->revue()->coups[static_cast<std::size_t>(choisi)].avant, coup.avant);
    }
    w->close();
}

} // namespace
} // namespace vz::test
