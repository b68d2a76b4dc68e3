// "Couleur de fond": cancel, a chosen colour, the same colour again, a save that fails;
// then through the menu with Qt's own colour dialog, and at the next start.
#include "window/couleur_fond.h"
#include "window/frmgrille.h"
#include "board/plateau.h"

#include "rules/grille.h"
#include "settings/modini.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>
#include <string>
#include <vector>

namespace vz {
namespace {

// The colour dialog as a script: the player's answer, and what was on screen meanwhile.
class DialogueScripte : public DialogueCouleur {
public:
    explicit DialogueScripte(std::optional<std::uint32_t> reponse) : reponse_(reponse) {}
    std::optional<std::uint32_t> Choisir() override
    {
        ++ouvertures;
        sablierPendantLeDialogue = QApplication::overrideCursor() != nullptr;
        return reponse_;
    }
    int ouvertures = 0;
    bool sablierPendantLeDialogue = false;

private:
    std::optional<std::uint32_t> reponse_;
};

std::string Lire(const std::string& chemin)
{
    QFile f(QString::fromStdString(chemin));
    if (!f.open(QIODevice::ReadOnly))
        return "<absent>";
    return f.readAll().toStdString();
}

bool Ecrire(const std::string& chemin, const std::string& contenu)
{
    QFile f(QString::fromStdString(chemin));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           f.write(contenu.data(), static_cast<qint64>(contenu.size())) == static_cast<qint64>(contenu.size());
}

class CouleurFond : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dossier_.isValid());
        store_.CheminIni = dossier_.filePath(QStringLiteral("Voriko.ini")).toStdString();
        store_.Cumul = 120;
        store_.Figure = "3";
    }
    // Runs the command; records whether the board was shown with the new colour while
    // the hourglass was up, i.e. before the save.
    bool Executer(DialogueCouleur& dialogue)
    {
        affichages_ = 0;
        return CouleurDeFond(dialogue, grille_, store_, [this] {
            ++affichages_;
            const QCursor* pointeur = QApplication::overrideCursor();
            sablierALAffichage_ = pointeur && pointeur->shape() == Qt::WaitCursor;
            couleurALAffichage_ = grille_.Frame1BackColor;
        });
    }

    QTemporaryDir dossier_;
    ModIni store_;
    Grille grille_;
    int affichages_ = 0;
    bool sablierALAffichage_ = false;
    std::uint32_t couleurALAffichage_ = 0;
};

// Guards against a cancel that clears Fond, repaints, rewrites the settings or leaves
// the hourglass up.
TEST_F(CouleurFond, CancelChangesNothingAndSavesNothing)
{
    store_.Fond = "65280";
    grille_.Frame1BackColor = 0x0000FF00;
    QApplication::setOverrideCursor(Qt::WaitCursor); // a pointer left from elsewhere

    DialogueScripte annule(std::nullopt);
    EXPECT_FALSE(Executer(annule));
    EXPECT_EQ(annule.ouvertures, 1);
    EXPECT_EQ(store_.Fond, "65280");
    EXPECT_EQ(grille_.Frame1BackColor, 0x0000FF00u);
    EXPECT_EQ(affichages_, 0);
    EXPECT_EQ(Lire(store_.CheminIni), "<absent>");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Guards against a colour stored in another byte order or as unsigned hexadecimal, a
// board shown only after the save, or a save that misses the other settings.
TEST_F(CouleurFond, ChosenColourBecomesFondTheBoardAndTheFile)
{
    struct Cas {
        std::uint32_t couleur;
        const char* fond;
    };
    for (const Cas& c : {Cas{0x000000FF, "255"}, Cas{0x00FF0000, "16711680"}, Cas{0x00FFFFFF, "16777215"},
                         Cas{0x00000000, "0"}, Cas{0x00123456, "1193046"}}) {
        SCOPED_TRACE(c.fond);
        DialogueScripte dialogue(c.couleur);
        EXPECT_TRUE(Executer(dialogue));
        EXPECT_FALSE(dialogue.sablierPendantLeDialogue);
        EXPECT_EQ(store_.Fond, c.fond);
        EXPECT_EQ(grille_.Frame1BackColor, c.couleur);
        EXPECT_EQ(affichages_, 1);
        EXPECT_EQ(couleurALAffichage_, c.couleur);
        EXPECT_TRUE(sablierALAffichage_);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(LireIni("Fond", store_.CheminIni), c.fond);
        EXPECT_EQ(LireIni("Cumul", store_.CheminIni), "120");
        EXPECT_EQ(LireIni("Figure", store_.CheminIni), "3");
    }
}

// Guards against skipping the save when nothing seems to change: the file is rebuilt
// whole, so a damaged one is mended by choosing the same colour again.
TEST_F(CouleurFond, SameColourAgainStillRewritesTheFile)
{
    DialogueScripte rouge(0x000000FF);
    ASSERT_TRUE(Executer(rouge));
    ASSERT_TRUE(Ecrire(store_.CheminIni, "abime"));

    EXPECT_TRUE(Executer(rouge));
    EXPECT_EQ(LireIni("Fond", store_.CheminIni), "255");
    EXPECT_EQ(LireIni("Cumul", store_.CheminIni), "120");
}

// Guards against a failed save that rolls the colour back, keeps the hourglass, or
// cuts the file: the colour stays for the run and the file keeps what it had.
TEST_F(CouleurFond, FailedSaveKeepsTheColourForTheRun)
{
    struct Cas {
        const char* nom;
        bool lectureSeule;
    };
    for (const Cas& c : {Cas{"settings file read-only", true}, Cas{"folder gone", false}}) {
        SCOPED_TRACE(c.nom);
        store_.Fond = "";
        grille_.Frame1BackColor = kCouleurSurbrillance;
        std::string attendu = "<absent>";
        if (c.lectureSeule) {
            attendu = "Fond=65280\r\n";
            ASSERT_TRUE(Ecrire(store_.CheminIni, attendu));
            ASSERT_TRUE(QFile::setPermissions(QString::fromStdString(store_.CheminIni), QFile::ReadOwner));
        } else {
            store_.CheminIni = dossier_.filePath(QStringLiteral("absent/Voriko.ini")).toStdString();
        }

        DialogueScripte rouge(0x000000FF);
        EXPECT_FALSE(Executer(rouge));
        EXPECT_EQ(store_.Fond, "255");
        EXPECT_EQ(grille_.Frame1BackColor, 0x000000FFu);
        EXPECT_EQ(affichages_, 1);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(Lire(store_.CheminIni), attendu);
    }
}

// The command in the real window: the menu item, Qt's colour dialog, the painted board.
class CouleurFondFenetre : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dossier_.isValid());
        ChargerIni(store_, dossier_.path().toStdString());
        services_.hasard = [] { return 0.5; };
        services_.message = [this](const QString& texte, IconeMessage, const QString&) {
            messages_.push_back(texte);
        };
        services_.quitter = [] {};
    }
    // The colour of the board's background, away from the cells.
    static QColor FondPeint(frmGrille& fenetre)
    {
        return fenetre.Frame1()->grab().toImage().pixelColor(2, 2);
    }
    // Chooses `couleur` in the dialog the menu opens, or cancels it.
    void Choisir(frmGrille& fenetre, std::optional<QColor> couleur)
    {
        bool vu = false;
        QTimer::singleShot(0, [&] {
            auto* dialogue = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            if (dialogue == nullptr) {
                ADD_FAILURE() << "no colour dialog";
                return;
            }
            vu = true;
            if (couleur) {
                dialogue->setCurrentColor(*couleur);
                dialogue->accept();
            } else {
                dialogue->reject();
            }
        });
        QAction* mnuFond = fenetre.findChild<QAction*>(QStringLiteral("mnuFond"));
        ASSERT_NE(mnuFond, nullptr);
        ASSERT_TRUE(fenetre.mnuFigures()->actions().contains(mnuFond)); // the board's popup menu too
        mnuFond->trigger();
        EXPECT_TRUE(vu);
    }

    QTemporaryDir dossier_;
    ModIni store_;
    ServicesFenetre services_;
    std::vector<QString> messages_;
};

// Guards against the menu item reaching another command, a board repainted late, or a
// colour that does not come back at the next start.
TEST_F(CouleurFondFenetre, RedChosenFromTheMenuPaintsTheBoardAndComesBackAtTheNextStart)
{
    {
        frmGrille fenetre(store_, services_);
        fenetre.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
        const QColor avant = FondPeint(fenetre);

        Choisir(fenetre, std::nullopt);
        EXPECT_EQ(store_.Fond, "");
        EXPECT_EQ(FondPeint(fenetre), avant);
        EXPECT_FALSE(QFile::exists(QString::fromStdString(store_.CheminIni)));

        Choisir(fenetre, QColor(255, 0, 0));
        EXPECT_EQ(store_.Fond, "255");
        EXPECT_EQ(FondPeint(fenetre), QColor(255, 0, 0));
        EXPECT_EQ(LireIni("Fond", store_.CheminIni), "255");
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    ModIni suivant;
    ChargerIni(suivant, dossier_.path().toStdString());
    frmGrille fenetre(suivant, services_);
    EXPECT_EQ(fenetre.grille().Frame1BackColor, 0x000000FFu);
    fenetre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
    EXPECT_EQ(FondPeint(fenetre), QColor(255, 0, 0));
    EXPECT_TRUE(messages_.empty());
}

// Guards against the window's own save warning reaching this command: a failed save
// after a colour choice shows nothing, and the colour stays.
TEST_F(CouleurFondFenetre, FailedSaveFromTheMenuShowsNoMessage)
{
    ASSERT_TRUE(Ecrire(store_.CheminIni, "Fond=65280\r\n"));
    ASSERT_TRUE(QFile::setPermissions(QString::fromStdString(store_.CheminIni), QFile::ReadOwner));
    store_.Fond = "65280";
    frmGrille fenetre(store_, services_);
    fenetre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));

    Choisir(fenetre, QColor(0, 0, 255));
    EXPECT_EQ(store_.Fond, "16711680");
    EXPECT_EQ(FondPeint(fenetre), QColor(0, 0, 255));
    EXPECT_EQ(Lire(store_.CheminIni), "Fond=65280\r\n");
    EXPECT_TRUE(messages_.empty());
}

} // namespace
} // namespace vz
