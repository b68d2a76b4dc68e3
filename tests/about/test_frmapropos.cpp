// The About box: its texts and title line, its look, OK and the focus, the link's click.
#include "about/frmapropos.h"

#include "platform/application.h"
#include "platform/couleurs.h"
#include "platform/polices.h"
#include "platform/unites.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

namespace vz {
namespace {

// Shell functions that start nothing: they answer as told and remember the calls.
class CoquilleFactice : public Coquille {
public:
    int TrouverExecutable(const std::string& fichier, std::string& resultat) override
    {
        recherches.push_back(fichier);
        resultat = trouve;
        return resultatRecherche;
    }
    int LancerProgramme(const std::string& programme, const std::string& parametres) override
    {
        lancements.push_back(programme + " | " + parametres);
        return resultatLancement;
    }
    std::string trouve = "/usr/bin/xdg-open";
    int resultatRecherche = 42;
    int resultatLancement = 42;
    std::vector<std::string> recherches;
    std::vector<std::string> lancements;
};

class AvertisseurEnregistre : public Avertisseur {
public:
    void Exclamation(const std::string& texte, const std::string& titre) override
    {
        messages.push_back(texte + " | " + titre);
    }
    std::vector<std::string> messages;
};

class APropos : public ::testing::Test {
protected:
    std::unique_ptr<frmAPropos> Boite(QWidget* proprietaire = nullptr)
    {
        return std::make_unique<frmAPropos>(etat_, coquille_, avertisseur_, "/nonexistent", proprietaire);
    }
    EtatVote etat_;
    CoquilleFactice coquille_;
    AvertisseurEnregistre avertisseur_;
};

// Guards against a version written as "1.2.6" or "1.2.0.6", or a title not taken from
// the application facts.
TEST_F(APropos, TitleLineJoinsMinorVersionAndRevision)
{
    EXPECT_EQ(LigneTitre(), "Voriko Zentap 1.26");
    EXPECT_EQ(Boite()->Label1()->text(), QStringLiteral("Voriko Zentap 1.26"));
}

// Guards against a rule text retyped with a "correction" or lost accents: the player
// reads these exactly as the game always had them.
TEST_F(APropos, TextsStandAsWritten)
{
    const auto boite = Boite();
    struct Cas {
        QLabel* label;
        const char* texte;
    };
    const Cas cas[] = {
        {boite->Label4(),
         "Le but du jeu est de supprimer le plus possible de figures en alignant verticalement et horizontalement "
         "les figures identiques pour obtenir un maximum de points."},
        {boite->Label5(),
         "Avec un click sur une des figures, vous visualisez toute les figures contigues que vous pouvez supprimer. "
         "Pour les supprimer, cliquez une deuxième fois sur une des figures de la série."},
        {boite->Label6(), "La touche [F4] permet d'annuler le dernier coup joué !"},
        {boite->lblVote(), "Votre avis sur Voriko Zentap"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.label->objectName().toStdString());
        EXPECT_EQ(c.label->text(), QString::fromUtf8(c.texte));
        EXPECT_EQ(c.label->textFormat(), Qt::PlainText);
    }
    EXPECT_FALSE(boite->Label2()->text().isEmpty());
    EXPECT_EQ(boite->cmdOK()->text(), QStringLiteral("OK"));
}

// Guards against the look drifting from the design: sizes from twips, the handwriting
// faces, the rule texts in the highlight colours, the blue underlined link.
TEST_F(APropos, LookFollowsTheDesign)
{
    const auto boite = Boite();
    EXPECT_EQ(boite->size(), QSize(PixelsX(6420), PixelsY(5655)));
    EXPECT_TRUE(boite->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(boite->isModal());

    const QString script = FamillePolice("Script");
    EXPECT_EQ(boite->Label1()->font().family(), script);
    EXPECT_DOUBLE_EQ(boite->Label1()->font().pointSizeF(), 36);
    EXPECT_EQ(boite->Label2()->font().family(), script);
    EXPECT_DOUBLE_EQ(boite->Label2()->font().pointSizeF(), 26.25);
    EXPECT_EQ(boite->Label1()->geometry(), QRect(0, PixelsY(120), PixelsX(6375), PixelsY(735)));

    for (QLabel* regle : {boite->Label4(), boite->Label5(), boite->Label6()}) {
        SCOPED_TRACE(regle->objectName().toStdString());
        EXPECT_TRUE(regle->autoFillBackground());
        EXPECT_EQ(regle->palette().color(QPalette::Window), CouleurQt(kSystemeTexteSurbrillance));
        EXPECT_EQ(regle->palette().color(QPalette::WindowText), CouleurQt(kSystemeSurbrillance));
    }
    EXPECT_TRUE(boite->Label4()->wordWrap());
    EXPECT_TRUE(boite->Label5()->wordWrap());
    EXPECT_TRUE(boite->Label6()->alignment().testFlag(Qt::AlignHCenter));

    const QFont vote = boite->lblVote()->font();
    EXPECT_EQ(vote.family(), FamillePolice("Lucida Handwriting"));
    EXPECT_DOUBLE_EQ(vote.pointSizeF(), 9.75);
    EXPECT_TRUE(vote.underline());
    EXPECT_EQ(boite->lblVote()->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(boite->cmdOK()->geometry(), QRect(PixelsX(4920), PixelsY(5040), PixelsX(1335), PixelsY(375)));
}

// Guards against a box that opens off its window, leaves the focus elsewhere (so Enter
// would do nothing), or cannot be closed: it has no title bar, only OK.
TEST_F(APropos, OpensCentredWithFocusOnOkWhichClosesIt)
{
    QMainWindow proprietaire;
    proprietaire.setGeometry(100, 80, 700, 800);
    proprietaire.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&proprietaire));

    for (const bool parClavier : {false, true}) {
        SCOPED_TRACE(parClavier ? "Enter" : "mouse");
        const auto boite = Boite(&proprietaire);
        boite->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(boite.get()));
        EXPECT_LE((boite->frameGeometry().center() - proprietaire.frameGeometry().center()).manhattanLength(), 2);
        EXPECT_TRUE(boite->cmdOK()->hasFocus());

        if (parClavier)
            QTest::keyClick(boite.get(), Qt::Key_Return);
        else
            QTest::mouseClick(boite->cmdOK(), Qt::LeftButton);
        EXPECT_FALSE(boite->isVisible());
        EXPECT_EQ(boite->result(), QDialog::Accepted);
    }
}

// Guards against a link that reacts to the wrong button, or a cache that the box takes
// with it when it closes: the second box of the run starts the browser without a lookup.
TEST_F(APropos, LinkClickOpensThePageAndTheBrowserPathOutlivesTheBox)
{
    {
        const auto boite = Boite();
        QTest::mouseClick(boite->lblVote(), Qt::RightButton);
        EXPECT_TRUE(coquille_.recherches.empty());
        QTest::mouseClick(boite->lblVote(), Qt::LeftButton);
    }
    ASSERT_EQ(coquille_.recherches, std::vector<std::string>{"/nonexistent/temphtm.HTM"});
    EXPECT_EQ(etat_.Navigateur, "/usr/bin/xdg-open");

    const auto boite = Boite();
    QTest::mouseClick(boite->lblVote(), Qt::LeftButton);
    EXPECT_EQ(coquille_.recherches.size(), 1u);
    EXPECT_EQ(coquille_.lancements,
              (std::vector<std::string>(2, "/usr/bin/xdg-open | https://www.example.org/vote.asp?I=1226&L=Voriko Zentap")));
    EXPECT_TRUE(avertisseur_.messages.empty());
}

// Guards against a link the keyboard cannot reach: Tab goes from OK to it, Enter and
// Space open the page as a click does, and it is framed only while it has the focus.
TEST_F(APropos, LinkReachedWithTabOpensWithEnterOrSpace)
{
    const auto boite = Boite();
    boite->show();
    boite->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(boite.get()));
    ASSERT_TRUE(boite->cmdOK()->hasFocus());
    const QImage sansFocus = boite->lblVote()->grab().toImage();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(boite->lblVote()->hasFocus());
    EXPECT_NE(boite->lblVote()->grab().toImage(), sansFocus);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(coquille_.recherches.size(), 1u);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(coquille_.lancements.size(), 2u);
    EXPECT_TRUE(boite->isVisible()); // Enter opened the page, it did not press OK

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(boite->cmdOK()->hasFocus());
    EXPECT_EQ(boite->lblVote()->grab().toImage(), sansFocus);
    // A click opens the page without taking the focus: a mouse player sees no frame.
    QTest::mouseClick(boite->lblVote(), Qt::LeftButton);
    EXPECT_TRUE(boite->cmdOK()->hasFocus());
    EXPECT_EQ(coquille_.lancements.size(), 3u);
}

// Guards against a link that assistive tools read as static text: Orca would neither say
// "link" nor offer to open it. It is a link among the box's children, named by its text,
// and a tool's press action opens the page as a click does.
TEST_F(APropos, AssistiveToolsSeeTheRatingLinkAsALink)
{
    const auto boite = Boite();
    boite->show();
    QAccessibleInterface* lien = QAccessible::queryAccessibleInterface(boite->lblVote());
    ASSERT_NE(lien, nullptr);
    EXPECT_EQ(lien->role(), QAccessible::Link);
    EXPECT_EQ(lien->text(QAccessible::Name), QStringLiteral("Votre avis sur Voriko Zentap"));
    EXPECT_GE(QAccessible::queryAccessibleInterface(boite.get())->indexOfChild(lien), 0);

    QAccessibleActionInterface* actions = lien->actionInterface();
    ASSERT_NE(actions, nullptr);
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    EXPECT_EQ(coquille_.recherches.size(), 1u);
    EXPECT_EQ(coquille_.lancements.size(), 1u);
    EXPECT_TRUE(boite->isVisible());
}

// Guards against failures that close the box or pass unseen: the messages come, the box
// stays open and its state is as the failure leaves it.
TEST_F(APropos, LinkFailuresWarnAndKeepTheBoxOpen)
{
    struct Cas {
        const char* nom;
        int recherche;
        int lancement;
        std::vector<std::string> messages;
        std::string navigateur;
    };
    const std::string sans = "Could not find associated Browser | Browser Not Found";
    const Cas cas[] = {
        {"no browser", 31, 42, {sans, sans}, ""},
        {"browser will not start", 42, 2, {"Web Page not Opened | URL Failed"}, "/usr/bin/xdg-open"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        etat_ = {};
        avertisseur_.messages.clear();
        coquille_.resultatRecherche = c.recherche;
        coquille_.resultatLancement = c.lancement;
        coquille_.trouve = c.recherche > 32 ? "/usr/bin/xdg-open" : "";
        const auto boite = Boite();
        boite->show();
        QTest::mouseClick(boite->lblVote(), Qt::LeftButton);
        EXPECT_EQ(avertisseur_.messages, c.messages);
        EXPECT_EQ(etat_.Navigateur, c.navigateur);
        EXPECT_TRUE(boite->isVisible());
    }
}

// Guards against the menu's entry point: the real box comes up modal over its owner,
// centred, with the title line, and OK ends the modal call.
TEST(AfficherAPropos, ShowsTheBoxModallyOverItsOwner)
{
    QMainWindow proprietaire;
    proprietaire.setGeometry(50, 60, 640, 700);
    proprietaire.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&proprietaire));

    bool vue = false;
    QTimer::singleShot(0, [&] {
        auto* boite = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (boite == nullptr) {
            ADD_FAILURE() << "no modal box";
            return;
        }
        vue = true;
        EXPECT_EQ(boite->objectName(), QStringLiteral("frmAPropos"));
        EXPECT_EQ(boite->parentWidget(), &proprietaire);
        EXPECT_LE((boite->frameGeometry().center() - proprietaire.frameGeometry().center()).manhattanLength(), 2);
        EXPECT_EQ(boite->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Voriko Zentap 1.26"));
        if (auto* ok = boite->findChild<QPushButton*>(QStringLiteral("cmdOK")))
            QTest::mouseClick(ok, Qt::LeftButton);
        boite->reject(); // never leave the modal loop running, whatever failed above
    });
    AfficherAPropos(&proprietaire);
    EXPECT_TRUE(vue);
}

} // namespace
} // namespace vz
