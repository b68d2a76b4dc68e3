// A shown main window with the dice, the message boxes and the end of the program
// replaced, and helpers that click it where the player would.
#pragma once

#include "../rules/dessins.h"

#include "platform/dialogues.h"
#include "platform/unites.h"
#include "rules/hasard.h"
#include "rules/texte.h"
#include "settings/modini.h"
#include "window/frmgrille.h"
#include "window/panneau.h"
#include "board/plateau.h"

#include <QAction>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vz::test {

struct MessageVu {
    QString texte;
    IconeMessage icone;
    QString titre;
};

class Fenetre : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dossier.isValid());
        store.CheminIni = dossier.filePath(QStringLiteral("Voriko.ini")).toStdString();
        fenetre = Creer();
        fenetre->show();
        fenetre->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(fenetre.get()));
    }

    std::unique_ptr<frmGrille> Creer()
    {
        ServicesFenetre services;
        if (!desDuJeu)
            services.hasard = [this] { return de.Tirer(); };
        services.message = [this](const QString& texte, IconeMessage icone, const QString& titre) {
            messages.push_back({texte, icone, titre});
            if (pendantMessage)
                pendantMessage();
        };
        services.quitter = [this] { ++fins; };
        services.demanderDonne = [this](std::uint32_t actuel) {
            donnesProposees.push_back(actuel);
            return donneTapee;
        };
        services.question = [this](const QString& texte, const QString&) {
            questions.push_back(texte);
            return reponse;
        };
        return std::make_unique<frmGrille>(store, services);
    }

    Grille& g() { return fenetre->grille(); }
    Plateau* plateau() { return fenetre->Frame1(); }
    PanneauScore* panneau() { return fenetre->fraScore(); }
    template <typename T = QLabel>
    T* Controle(const char* nom)
    {
        T* c = fenetre->findChild<T*>(QString::fromLatin1(nom));
        EXPECT_NE(c, nullptr) << nom;
        return c;
    }
    QAction* Action(const char* nom) { return Controle<QAction>(nom); }
    QString Texte(const char* nom) { return Controle(nom)->text(); }

    // A board from a text picture, as right after a deal.
    void Donner(const char* dessin)
    {
        ASSERT_TRUE(LireTexteGrille(g(), dessin));
        for (vz::Croix& c : g().lblCroix)
            c.Visible = false;
        g().lblTotal.clear();
        g().lblPoints.clear();
        g().mnuUndoEnabled = false;
        fenetre->Rafraichir();
    }

    static int Indice(int rangee, int colonne) { return kColonnes * rangee + colonne; }

    // Points of the window, as the player's pointer would reach them.
    QPoint DansFenetre(const QPoint& dansPlateau) { return plateau()->mapTo(fenetre.get(), dansPlateau); }
    QPoint CentreBille(int i) { return DansFenetre(plateau()->RectangleBille(i).center()); }
    // Between cell i and its right neighbour: background.
    QPoint EntreBilles(int i)
    {
        const QRect r = plateau()->RectangleBille(i);
        return DansFenetre(QPoint(r.right() + 3, r.center().y()));
    }

    // Clicks go to the window at a point, so the window finds the control beneath.
    void Cliquer(const QPoint& point, Qt::MouseButton bouton = Qt::LeftButton)
    {
        QTest::mouseClick(fenetre->windowHandle(), bouton, Qt::NoModifier, point);
    }
    void CliquerBille(int rangee, int colonne) { Cliquer(CentreBille(Indice(rangee, colonne))); }
    void DoubleCliquer(const QPoint& point)
    {
        QTest::mouseDClick(fenetre->windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
    }
    void Touche(Qt::Key touche) { QTest::keyClick(fenetre->windowHandle(), touche); }

    std::string Selection() { return TexteSelection(g()); }
    std::string CroixVisibles() { return TexteCroix(g()); }
    std::string Cases() { return TexteGrille(g()); }
    long CasesVides()
    {
        const std::string cases = Cases();
        return std::count(cases.begin(), cases.end(), '.');
    }

    bool FichierReglages() const { return QFile::exists(QString::fromStdString(store.CheminIni)); }

    QTemporaryDir dossier;
    ModIni store;
    vz::Hasard de{20240611};
    std::vector<MessageVu> messages;
    std::function<void()> pendantMessage; // runs while a box is up, as the player sees it
    int fins = 0;
    bool desDuJeu = false;             // the window's own numbered deals, not the fixed dice
    std::optional<QString> donneTapee; // what "Choisir une donne…" gets; nothing is Cancel
    std::vector<std::uint32_t> donnesProposees; // the numbers it was opened with
    std::vector<QString> questions; // the yes-or-no boxes asked
    bool reponse = true;            // the answer each one gets
    std::unique_ptr<frmGrille> fenetre;
};

} // namespace vz::test
