// Monkey test: tens of thousands of random player actions on the real main window, the board checked after each.
//
// Clicks, double-clicks and right presses at random points (mostly on figures, so that
// games get played to their end), the board's and the panel's keys, F2, F3 and F4,
// every menu command (deal numbers typed, good and bad) and the panel's buttons. Modal boxes and popup menus that open are answered by a zero-delay timer the
// way a hurried player would: in the chooser it clicks buttons and pictures, and in the
// file dialog it picks ordinary, broken and hostile files (a FIFO, /dev/zero, a link
// loop, a folder) as the player's pictures. Quitting reaches a hook instead of ending
// the process.
// After every action: the rules' invariants, the selection, the labels, and the
// statistics against the file. The seed and the number of actions can be set with
// VZ_SINGE_GRAINE and VZ_SINGE_ACTIONS to replay or lengthen a run.
#include "dossier_essai.h"

#include "figures/frmfigures.h"
#include "platform/application.h"
#include "rules/texte.h"
#include "settings/modini.h"
#include "window/frmgrille.h"
#include "window/panneau.h"
#include "board/plateau.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>

#include <sys/stat.h>
#include <unistd.h>

namespace vz::test {
namespace {

long Variable(const char* nom, long defaut)
{
    const QByteArray valeur = qgetenv(nom);
    bool ok = false;
    const long n = valeur.toLong(&ok);
    return ok && n > 0 ? n : defaut;
}

bool Decimal(const std::string& t)
{
    return !t.empty() && t.size() <= 6 && t.find_first_not_of("0123456789") == std::string::npos;
}

class Singe : public DossierEssai {
protected:
    void SetUp() override
    {
        graine = static_cast<std::uint32_t>(Variable("VZ_SINGE_GRAINE", 20261212));
        hasard.seed(graine);
        ChargerIni(store, dossier);
        PreparerFichiers();
        ServicesFenetre services;
        services.hasard = [this] { return de.Tirer(); };
        services.message = [this](const QString&, IconeMessage, const QString& titre) {
            ++compte[titre == QLatin1String("Bonus") ? "message Bonus" : "message other"];
        };
        services.quitter = [this] { ++compte["quit intercepted"]; };
        fenetre = std::make_unique<frmGrille>(store, services);
        fenetre->show();
        fenetre->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(fenetre.get()));

        // Whatever opens modally (colour dialog, About box, chooser, message box, file
        // dialog) is answered as soon as its event loop runs.
        repondeur.setInterval(0);
        QObject::connect(&repondeur, &QTimer::timeout, [this] { Repondre(); });
        repondeur.start();
    }

    void TearDown() override
    {
        repondeur.stop();
        FermerMenus();
        fenetre.reset();
    }

    // What the file dialog offers as the player's pictures.
    void PreparerFichiers()
    {
        const std::string corpus = VZ_CORPUS_IMAGES;
        for (const char* nom : {"icone-32.ico", "icone-deux-images.ico", "figure.png", "figure.gif",
                                "bmp-geant-70-octets.bmp", "ico-repertoire-faux.ico", "svg-immense.svg"})
            fichiers.push_back(QString::fromStdString(corpus + "/" + nom));
        const std::string images = Chemin("images");
        std::filesystem::create_directory(images);
        ::mkfifo((images + "/tube.ico").c_str(), 0644);
        ::symlink("boucle.ico", (images + "/boucle.ico").c_str());
        for (const std::string& chemin : {images + "/tube.ico", images + "/boucle.ico", images + "/absent.ico",
                                          images, std::string("/dev/zero"), std::string("/dev/urandom")})
            fichiers.push_back(QString::fromStdString(chemin));
    }

    void Repondre()
    {
        QWidget* modale = QApplication::activeModalWidget();
        if (!modale || clicEnAttente)
            return;
        ++compte["modal answered"];
        auto* dialogue = qobject_cast<QDialog*>(modale);
        if (!dialogue) {
            modale->close();
            return;
        }
        if (auto* couleur = qobject_cast<QColorDialog*>(dialogue)) {
            // Never its buttons: "Pick Screen Color" would grab the pointer.
            if (hasard() % 2) {
                couleur->setCurrentColor(QColor::fromRgb(hasard() & 0xFFFFFF));
                couleur->accept();
            } else {
                couleur->reject();
            }
            return;
        }
        if (auto* fichier = qobject_cast<QFileDialog*>(dialogue)) {
            if (hasard() % 3 == 0) {
                fichier->reject();
                return;
            }
            const QString& choisi = fichiers[hasard() % fichiers.size()];
            ++compte["picture file picked"];
            fichier->selectFile(choisi);
            static_cast<QDialog*>(fichier)->accept(); // QFileDialog::accept, which checks the name
            return;
        }
        if (auto* saisie = qobject_cast<QInputDialog*>(dialogue)) {
            // The deal-number prompt: numbers in range and texts that are none.
            static const char* const kTextes[] = {"1234567", "1", "4294967295", "", "abc", "0", "4294967296", " 7"};
            if (hasard() % 4 == 0) {
                saisie->reject();
                return;
            }
            ++compte["deal number typed"];
            saisie->setTextValue(QString::fromLatin1(kTextes[hasard() % std::size(kTextes)]));
            saisie->accept();
            return;
        }
        // The count lives on the dialog itself: the next one may take the same address.
        const int clics = dialogue->property("singe_clics").toInt() + 1;
        dialogue->setProperty("singe_clics", clics);
        if (qobject_cast<QMessageBox*>(dialogue) || clics > 6) {
            dialogue->reject();
            return;
        }
        // Another window of the game: one of its push buttons or pictures, as the player
        // would press them.
        std::vector<QWidget*> cibles;
        for (QPushButton* b : dialogue->findChildren<QPushButton*>())
            if (b->isVisible() && b->isEnabled())
                cibles.push_back(b);
        for (ControleImage* c : dialogue->findChildren<ControleImage*>())
            if (c->isVisible() && !c->size().isEmpty())
                cibles.push_back(c);
        if (cibles.empty()) {
            dialogue->reject();
            return;
        }
        // Clicked from the event loop, not from this timer's slot: a dialog the click
        // opens (the chooser's file dialog) must find the timer free to answer it.
        QWidget* cible = cibles[hasard() % cibles.size()];
        clicEnAttente = true;
        QTimer::singleShot(0, cible, [this, cible] {
            clicEnAttente = false;
            if (auto* bouton = qobject_cast<QPushButton*>(cible)) {
                ++compte["dialog button clicked"];
                bouton->click();
            } else {
                ++compte["chooser picture clicked"];
                QTest::mouseClick(cible, Qt::LeftButton);
            }
        });
    }

    void FermerMenus()
    {
        for (int n = 0; n < 5; ++n) {
            QWidget* menu = QApplication::activePopupWidget();
            if (!menu)
                return;
            ++compte["popup closed"];
            menu->close();
        }
    }

    QPoint PointAleatoire()
    {
        const QRect r = fenetre->rect();
        return QPoint(static_cast<int>(hasard() % static_cast<std::uint32_t>(r.width())),
                      static_cast<int>(hasard() % static_cast<std::uint32_t>(r.height())));
    }

    // A point on an occupied cell, in the window; a random point when none is on screen.
    // Two times in three the cell has a neighbour of its colour, so that games get played out.
    QPoint PointSurFigure()
    {
        Plateau* plateau = fenetre->Frame1();
        if (!plateau->isVisible())
            return PointAleatoire();
        const Grille& g = fenetre->grille();
        const bool jouable = hasard() % 3 != 0;
        std::vector<int> occupees;
        for (int i = 0; i < kCellules; ++i) {
            if (!g.Bille[i].Visible)
                continue;
            bool paire = false;
            for (float direction = 1; direction <= 4; direction += 1) {
                const int v = Regles::BilleProche(direction, static_cast<std::int16_t>(i));
                paire = paire || (v >= 0 && g.Bille[v].Visible && g.Bille[v].Tag == g.Bille[i].Tag);
            }
            if (paire || !jouable)
                occupees.push_back(i);
        }
        if (occupees.empty())
            return PointAleatoire();
        const QRect r = plateau->RectangleBille(occupees[hasard() % occupees.size()]);
        if (r.isEmpty())
            return PointAleatoire();
        const QPoint dedans(r.left() + static_cast<int>(hasard() % static_cast<std::uint32_t>(r.width())),
                            r.top() + static_cast<int>(hasard() % static_cast<std::uint32_t>(r.height())));
        return plateau->mapTo(fenetre.get(), dedans);
    }

    // Counts an action and remembers it for the failure messages.
    void Compter(const std::string& quoi)
    {
        ++compte[quoi];
        derniere = quoi;
    }

    void Action()
    {
        // As between a player's inputs, queued events run first: a hint's result from its
        // worker comes that way, often after the board it was asked for has changed.
        QCoreApplication::processEvents();
        QWindow* w = fenetre->windowHandle();
        const int tirage = static_cast<int>(hasard() % 1000);
        if (hasard() % 4000 == 0) {
            // Now and then a hint is awaited, so that some are shown, not all dropped.
            Compter("hint awaited");
            QTest::keyClick(w, Qt::Key_I, Qt::ControlModifier);
            QTest::qWait(700);
            const Grille& g = fenetre->grille();
            if (std::any_of(std::begin(g.Bille), std::end(g.Bille), [](const vz::Bille& b) { return b.BorderStyle == 1; }))
                ++compte["hint awaited, a group marked"];
            return;
        }
        if (tirage < 390) {
            Compter("click on a figure");
            QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, PointSurFigure());
        } else if (tirage < 450) {
            // To whatever has the focus: the board's cursor, or a button of the panel.
            static const QKeyCombination kTouches[] = {
                Qt::Key_Left,  Qt::Key_Right,  Qt::Key_Up,     Qt::Key_Down,  Qt::Key_Home,
                Qt::Key_End,   Qt::Key_Space,  Qt::Key_Space,  Qt::Key_Return, Qt::Key_Escape,
                Qt::Key_Tab,   Qt::Key_Menu,   QKeyCombination(Qt::ShiftModifier, Qt::Key_F10),
                QKeyCombination(Qt::ControlModifier, Qt::Key_I)};
            const QKeyCombination t = kTouches[hasard() % std::size(kTouches)];
            Compter("key " + QKeySequence(t).toString().toStdString());
            QTest::keyClick(w, t.key(), t.keyboardModifiers());
        } else if (tirage < 700) {
            Compter("double-click on a figure");
            QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, PointSurFigure());
        } else if (tirage < 760) {
            Compter("click anywhere");
            QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, PointAleatoire());
        } else if (tirage < 800) {
            Compter("right press");
            const QPoint p = hasard() % 2 ? PointAleatoire() : PointSurFigure();
            QTest::mousePress(w, Qt::RightButton, Qt::NoModifier, p);
            FermerMenus();
            QTest::mouseRelease(w, Qt::RightButton, Qt::NoModifier, p);
        } else if (tirage < 805) {
            Compter("F2");
            QTest::keyClick(w, Qt::Key_F2);
        } else if (tirage < 835) {
            Compter("F3");
            QTest::keyClick(w, Qt::Key_F3);
        } else if (tirage < 895) {
            Compter("F4");
            QTest::keyClick(w, Qt::Key_F4);
        } else if (tirage < 945) {
            static const char* const kMenus[] = {"mnuNew",  "mnuUndo",    "mnuQuit",         "mnuStat",
                                                 "mnuChoixFig", "mnuFond", "mnuInfo", "mnuRejouer",
                                                 "mnuChoisirDonne", "mnuIndice"};
            const char* nom = kMenus[hasard() % std::size(kMenus)];
            Compter(std::string("menu ") + nom);
            if (QAction* a = fenetre->findChild<QAction*>(QString::fromLatin1(nom)))
                a->trigger(); // a disabled item does nothing, as in the menu
        } else {
            PanneauScore* p = fenetre->fraScore();
            QAbstractButton* boutons[] = {p->cmdRetour, p->cmdNew, p->cmdQuit, p->cmdCloseStat};
            QAbstractButton* b = boutons[hasard() % std::size(boutons)];
            if (b->isVisible()) {
                Compter("panel button " + b->objectName().toStdString());
                QTest::mouseClick(b, Qt::LeftButton);
            } else {
                Compter("hidden panel button");
            }
        }
        FermerMenus();
    }

    // Everything that must hold between two actions.
    void Verifier(long n)
    {
        const Grille& g = fenetre->grille();
        ASSERT_TRUE(Coherente(g)) << "action " << n << "\n" << TexteGrille(g);
        ASSERT_TRUE(Tassee(g)) << "action " << n << "\n" << TexteGrille(g);

        // A selection is one whole group of one colour, of two or more, with its points.
        int marquees = 0;
        std::string couleur;
        for (int i = 0; i < kCellules; ++i) {
            const vz::Bille& b = g.Bille[i];
            if (b.BorderStyle != 1)
                continue;
            ++marquees;
            ASSERT_TRUE(b.Visible) << "action " << n << ": a mark on an empty cell";
            ASSERT_TRUE(couleur.empty() || couleur == b.Tag) << "action " << n;
            couleur = b.Tag;
            for (float direction = 1; direction <= 4; direction += 1) {
                const int voisin = Regles::BilleProche(direction, static_cast<std::int16_t>(i));
                if (voisin >= 0 && g.Bille[voisin].Visible && g.Bille[voisin].Tag == b.Tag) {
                    ASSERT_EQ(g.Bille[voisin].BorderStyle, 1) << "action " << n << ": a group marked in part";
                }
            }
        }
        ASSERT_NE(marquees, 1) << "action " << n;
        if (marquees > 1) {
            ASSERT_EQ(g.lblPoints, std::to_string(marquees * (marquees - 1))) << "action " << n;
        }
        ASSERT_TRUE(g.lblTotal.empty() || Decimal(g.lblTotal)) << g.lblTotal;
        ASSERT_TRUE(g.lblPoints.empty() || Decimal(g.lblPoints)) << g.lblPoints;
        ASSERT_EQ(fenetre->findChild<QAction*>(QStringLiteral("mnuUndo"))->isEnabled(), g.mnuUndoEnabled);
        ASSERT_TRUE(fenetre->isVisible());

        // The keyboard's cursor rests on a figure, and no hidden control holds the keys.
        const int curseur = fenetre->Frame1()->Curseur();
        ASSERT_TRUE(curseur >= 0 && curseur < kCellules) << "action " << n;
        ASSERT_TRUE(g.Bille[curseur].Visible || TexteGrille(g).find_first_not_of(".\n") == std::string::npos)
            << "action " << n << ": " << derniere;
        const QWidget* focus = fenetre->focusWidget();
        ASSERT_TRUE(!focus || focus->isVisible()) << "action " << n << ": " << derniere << " left the focus on "
                                                  << focus->objectName().toStdString();

        // Each finished game adds its total once, and the file holds the statistics.
        const std::int32_t finies = store.Nparties - nParties;
        ASSERT_TRUE(finies == 0 || finies == 1) << "action " << n << ": " << derniere;
        if (finies == 1) {
            ++compte["game finished"];
            const std::int32_t total = std::stoi(g.lblScore.empty() ? "0" : g.lblScore);
            cumul += total;
            best = std::max(best, total);
            nParties = store.Nparties;
            // The panel may be gone already: the second press of a double-click that
            // ended the game can land on one of its buttons.
        }
        ASSERT_EQ(store.Cumul, cumul) << "action " << n;
        ASSERT_EQ(store.Best, best) << "action " << n;
        if (finies == 1) {
            ModIni relu;
            ChargerIni(relu, dossier);
            ASSERT_EQ(relu.Nparties, store.Nparties) << "statistics lost at action " << n;
            ASSERT_EQ(relu.Cumul, store.Cumul) << "statistics lost at action " << n;
            ASSERT_EQ(relu.Best, store.Best) << "statistics lost at action " << n;
        }
    }

    std::uint32_t graine = 0;
    std::mt19937 hasard;
    vz::Hasard de{99};
    ModIni store;
    std::unique_ptr<frmGrille> fenetre;
    QTimer repondeur;
    std::vector<QString> fichiers;
    bool clicEnAttente = false;
    std::map<std::string, long> compte;
    std::string derniere;
    std::int32_t nParties = 0;
    std::int32_t cumul = 0;
    std::int32_t best = 0;
};

TEST_F(Singe, RandomActionsNeverBreakTheBoardNorLoseAStatistic)
{
    const long actions = Variable("VZ_SINGE_ACTIONS", 40000);
    for (long n = 0; n < actions; ++n) {
        Action();
        Verifier(n);
        if (HasFatalFailure()) {
            std::printf("seed %u, failed after %ld actions\n", graine, n + 1);
            return;
        }
    }
    std::printf("seed %u: %ld actions\n", graine, actions);
    for (const auto& [quoi, combien] : compte)
        std::printf("  %-34s %ld\n", quoi.c_str(), combien);
    RecordProperty("actions", static_cast<int>(actions));
    RecordProperty("games_finished", static_cast<int>(compte["game finished"]));
    EXPECT_GT(compte["game finished"], 0) << "the monkey must reach the end of games";
}

} // namespace
} // namespace vz::test
