// The main window's record of its games: what reaches the history as the player plays,
// undoes, finishes, leaves for another deal or quits; the deal of the day.
#include "../history/fuseau_horaire.h"
#include "fenetre_test.h"

#include "best/frmmeilleure.h"
#include "best/indice.h"
#include "history/historique.h"
#include "journal/frmjournal.h"
#include "review/acces_revue.h"
#include "review/frmrevue.h"
#include "rules/coups_texte.h"
#include "rules/curseur.h"
#include "rules/donne.h"
#include "window/donne_du_jour.h"
#include "window/suivi_partie.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <thread>

#include <sqlite3.h>

namespace vz::test {
namespace {

using historique::Etat;
using historique::Historique;

// Three 1s and two 2s: two removals empty the board (bonus 100).
constexpr const char* kDeuxCoups = R"(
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
    1..........
    1122.......
)";

class Suivi : public Fenetre {
protected:
    void SetUp() override
    {
        Fenetre::SetUp();
        chemin = dossier.filePath(QStringLiteral("parties.sqlite")).toStdString();
        fenetre->suivi().Demarrer(chemin);
    }

    // Selects the group under the cell, then removes it, as the player's two clicks do.
    void Retirer(int rangee, int colonne)
    {
        CliquerBille(rangee, colonne);
        CliquerBille(rangee, colonne);
    }

    std::vector<historique::Partie> Parties()
    {
        fenetre->suivi().enregistreur()->Vider();
        Historique base(chemin);
        EXPECT_TRUE(base.Ouverte()) << base.Erreur();
        return base.Parties();
    }

    std::string chemin;
};

TEST_F(Suivi, UnePartieFinieEstEnregistreeAvecSesCoupsEtSonScore)
{
    Donner(kDeuxCoups);
    Retirer(11, 0);
    ASSERT_EQ(CasesVides(), 130);
    Retirer(11, 0); // the 2s, moved to the first column
    ASSERT_TRUE(g().fraScoreVisible);

    const auto parties = Parties();
    ASSERT_EQ(parties.size(), 1u);
    const auto& p = parties[0];
    EXPECT_EQ(p.etat, Etat::Terminee);
    EXPECT_EQ(p.coups, "12,1 12,1");
    EXPECT_EQ(std::to_string(p.score), g().lblScore); // bonus included
    EXPECT_EQ(p.restantes, 0);
    EXPECT_EQ(p.donne, fenetre->NumeroDonne());
    EXPECT_FALSE(p.duJour);
    EXPECT_FALSE(p.indice);
    EXPECT_FALSE(p.fin.empty());
    EXPECT_EQ(fenetre->suivi().Erreur(), "");
}

// F4 takes the move back from the record, the total keeps its points and the undo is
// counted; a new deal then leaves the game. A deal left before any removal is no game.
TEST_F(Suivi, LAnnulationPuisUneNouvelleDonne)
{
    Donner(kDeuxCoups);
    Retirer(11, 0);
    const std::string total = g().lblTotal;
    Touche(Qt::Key_F4);
    ASSERT_EQ(CasesVides(), 127);
    Touche(Qt::Key_F4); // disabled now: nothing more to take back
    {
        const auto parties = Parties();
        ASSERT_EQ(parties.size(), 1u);
        EXPECT_EQ(parties[0].coups, "");
        EXPECT_EQ(parties[0].annulations, 1);
        EXPECT_EQ(std::to_string(parties[0].score), total);
        EXPECT_EQ(parties[0].restantes, 5);
        EXPECT_EQ(parties[0].etat, Etat::EnCours);
    }
    Retirer(11, 2);
    Touche(Qt::Key_F2);
    Touche(Qt::Key_F2); // a deal without a removal is not recorded
    const auto parties = Parties();
    ASSERT_EQ(parties.size(), 1u);
    EXPECT_EQ(parties[0].coups, "12,3");
    EXPECT_EQ(parties[0].restantes, 3);
    EXPECT_EQ(parties[0].annulations, 1);
    EXPECT_EQ(parties[0].etat, Etat::Abandonnee);
}

// Every undo counts, not only the first: the same removal taken back three times.
TEST_F(Suivi, ChaqueAnnulationEstComptee)
{
    Donner(kDeuxCoups);
    for (int fois = 1; fois <= 3; ++fois) {
        SCOPED_TRACE(fois);
        Retirer(11, 0);
        Touche(Qt::Key_F4);
        ASSERT_EQ(CasesVides(), 127);
        const auto parties = Parties();
        ASSERT_EQ(parties.size(), 1u);
        EXPECT_EQ(parties[0].annulations, fois);
        EXPECT_EQ(parties[0].coups, "");
    }
    Retirer(11, 0);
    Retirer(11, 0);
    ASSERT_TRUE(g().fraScoreVisible);
    const auto parties = Parties();
    ASSERT_EQ(parties.size(), 1u);
    EXPECT_EQ(parties[0].etat, Etat::Terminee);
    EXPECT_EQ(parties[0].annulations, 3);
}

// A hint asked once the game's row is written reaches that row at once, stays through
// the end, and keeps the game out of the player's best on the deal.
TEST_F(Suivi, UnIndiceDemandeApresLePremierCoupEstEnregistre)
{
    Donner(kDeuxCoups);
    Retirer(11, 0);
    {
        const auto parties = Parties();
        ASSERT_EQ(parties.size(), 1u);
        ASSERT_FALSE(parties[0].indice);
    }
    QSignalSpy fin(&fenetre->indice(), &vz::Indice::termine);
    Action("mnuIndice")->trigger(); // as the player asks, after the question's yes
    ASSERT_EQ(questions.size(), 1u);
    ASSERT_TRUE(g().IndiceDemande);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fin.isEmpty(); }, 60000)); // the group is marked
    {
        const auto parties = Parties(); // before any other removal
        ASSERT_EQ(parties.size(), 1u);
        EXPECT_TRUE(parties[0].indice);
        EXPECT_EQ(parties[0].etat, Etat::EnCours);
    }
    Retirer(11, 0);
    ASSERT_TRUE(g().fraScoreVisible);
    const auto parties = Parties();
    ASSERT_EQ(parties.size(), 1u);
    EXPECT_EQ(parties[0].etat, Etat::Terminee);
    EXPECT_TRUE(parties[0].indice);
    Historique base(chemin);
    EXPECT_EQ(base.MeilleurScore(fenetre->NumeroDonne()), std::nullopt);
}

// A game left for a new deal (or the program quit) while its hint is still being
// searched keeps its hint flag: the flag must reach the record as the hint is asked, not
// at the window's next refresh, which leaving the game never comes to.
TEST_F(Suivi, UnIndiceDemandeJusteAvantDeQuitterLaPartieEstEnregistre)
{
    struct Cas {
        const char* nom;
        Qt::Key touche;
    };
    const Cas cas[] = {{"new deal", Qt::Key_F2}, {"quit", Qt::Key_F3}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Donner(kDeuxCoups);
        Retirer(11, 0);
        Action("mnuIndice")->trigger();
        ASSERT_TRUE(g().IndiceDemande);
        Touche(c.touche); // before the search's answer
        if (c.touche == Qt::Key_F3) {
            Historique base(chemin);
            const auto parties = base.Parties();
            ASSERT_FALSE(parties.empty());
            EXPECT_EQ(parties.back().etat, Etat::Abandonnee);
            EXPECT_TRUE(parties.back().indice);
        } else {
            const auto parties = Parties();
            ASSERT_FALSE(parties.empty());
            EXPECT_EQ(parties.back().etat, Etat::Abandonnee);
            EXPECT_TRUE(parties.back().indice);
        }
    }
}

// Quitting leaves the open game and has it on disk before the program ends.
TEST_F(Suivi, QuitterEcritLaPartieOuverte)
{
    Donner(kDeuxCoups);
    Retirer(11, 0);
    g().IndiceDemande = true; // a hint asked after the last removal
    fenetre->Rafraichir();
    fenetre->mnuQuit_Click();
    ASSERT_EQ(fins, 1);
    Historique base(chemin); // no Vider(): quitting did it
    const auto parties = base.Parties();
    ASSERT_EQ(parties.size(), 1u);
    EXPECT_EQ(parties[0].etat, Etat::Abandonnee);
    EXPECT_TRUE(parties[0].indice);
}

TEST_F(Suivi, LaDonneDuJour)
{
    const std::time_t maintenant = std::time(nullptr);
    QAction* item = Action("mnuDonneDuJour");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F7));
    EXPECT_EQ(item->text(), TexteDonneDuJour(maintenant));
    Touche(Qt::Key_F7);
    EXPECT_EQ(fenetre->NumeroDonne(), NumeroDonneDuJour(std::time(nullptr)));
    Donner(kDeuxCoups);
    Retirer(11, 0);
    Touche(Qt::Key_F5); // the same deal again, not dealt as the deal of the day
    Donner(kDeuxCoups);
    Retirer(11, 0);
    const auto parties = Parties();
    ASSERT_EQ(parties.size(), 2u);
    int duJour = 0;
    for (const auto& p : parties) {
        EXPECT_EQ(p.donne, NumeroDonneDuJour(std::time(nullptr)));
        duJour += p.duJour ? 1 : 0;
    }
    EXPECT_EQ(duJour, 1);
}

// A history that cannot be written never stops the game nor raises a box: the reason
// waits for Mes parties, and the settings file saves as before.
TEST_F(Suivi, UnHistoriqueQuiNePeutEtreEcritLaisseJouer)
{
    fenetre->suivi().Quitter();
    SuiviPartie suivi(fenetre.get());
    const QString bloque = dossier.filePath(QStringLiteral("bloque.sqlite"));
    ASSERT_TRUE(QDir().mkpath(bloque)); // a folder where the file should be
    suivi.Demarrer(bloque.toStdString());
    suivi.NouvelleDonne(5, false);
    Donner(kDeuxCoups);
    Retirer(11, 0);
    suivi.Retire(0, g(), 2);
    Retirer(11, 0);
    ASSERT_TRUE(g().fraScoreVisible); // played to its end
    suivi.Terminee(g(), 0);
    suivi.enregistreur()->Vider();
    EXPECT_NE(suivi.Erreur(), "");
    for (const MessageVu& m : messages)
        EXPECT_EQ(m.titre, QStringLiteral("Bonus")) << m.texte.toStdString(); // the end's own box only
    EXPECT_TRUE(FichierReglages()); // the finished game's statistics were saved
}

TEST(DonneDuJour, NumeroEtTexte)
{
    struct Cas {
        int annee, mois, jour;
        std::uint32_t numero;
        const char* texte;
    };
    const Cas cas[] = {
        {2026, 12, 13, 20261213, "Donne du &jour (13 décembre 2026)"},
        {2027, 1, 1, 20270101, "Donne du &jour (1er janvier 2027)"},
        {2028, 2, 29, 20280229, "Donne du &jour (29 février 2028)"},
        {2026, 8, 31, 20260831, "Donne du &jour (31 août 2026)"},
    };
    for (const Cas& c : cas) {
        std::tm local{};
        local.tm_year = c.annee - 1900;
        local.tm_mon = c.mois - 1;
        local.tm_mday = c.jour;
        local.tm_hour = 23;
        local.tm_min = 59;
        local.tm_isdst = -1;
        const std::time_t instant = std::mktime(&local);
        EXPECT_EQ(NumeroDonneDuJour(instant), c.numero);
        EXPECT_EQ(TexteDonneDuJour(instant), QString::fromUtf8(c.texte));
    }
}

// The deal of the day is the player's date, not Greenwich's: at each instant below the
// two dates differ, and the number and the menu item give the local one.
TEST(DonneDuJour, LaDateLocaleEtNonCelleDeGreenwich)
{
    struct Cas {
        const char* tz; // POSIX zones, no time-zone database needed
        int annee, mois, jour, heure; // the instant, in UTC
        std::uint32_t numero;
        const char* texte;
    };
    const Cas cas[] = {
        {"LINT-14", 2026, 12, 13, 11, 20261214, "Donne du &jour (14 décembre 2026)"}, // UTC+14
        {"LINT-14", 2026, 12, 31, 20, 20270101, "Donne du &jour (1er janvier 2027)"},
        {"HST10", 2026, 12, 14, 5, 20261213, "Donne du &jour (13 décembre 2026)"}, // UTC-10
        {"CET-1CEST,M3.5.0,M10.5.0/3", 2026, 7, 31, 22, 20260801, "Donne du &jour (1er août 2026)"}, // summer: UTC+2
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.tz);
        std::tm utc{};
        utc.tm_year = c.annee - 1900;
        utc.tm_mon = c.mois - 1;
        utc.tm_mday = c.jour;
        utc.tm_hour = c.heure;
        const std::time_t instant = ::timegm(&utc);
        FuseauHoraire fuseau(c.tz);
        ASSERT_NE(c.numero, static_cast<std::uint32_t>(c.annee * 10000 + c.mois * 100 + c.jour));
        EXPECT_EQ(NumeroDonneDuJour(instant), c.numero);
        EXPECT_EQ(TexteDonneDuJour(instant), QString::fromUtf8(c.texte));
    }
}

// An unreadable history is put aside and the player told once, without a modal box.
TEST_F(Suivi, UnHistoriqueIllisibleEstAnnonceUneFois)
{
    const std::string autre = dossier.filePath(QStringLiteral("abime.sqlite")).toStdString();
    {
        QFile f(QString::fromStdString(autre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(3000, 'z'));
    }
    SuiviPartie suivi(fenetre.get());
    std::vector<QString> annonces;
    suivi.annoncer = [&](const QString& nom) { annonces.push_back(nom); };
    suivi.Demarrer(autre);
    fenetre->update(); // the store opens after the window's next frame
    for (int i = 0; i < 500 && annonces.empty(); ++i)
        QTest::qWait(10);
    suivi.Quitter();
    QCoreApplication::processEvents();
    ASSERT_EQ(annonces.size(), 1u);
    EXPECT_TRUE(QString::fromStdString(suivi.MisDeCote()).startsWith(QString::fromStdString(autre) + QStringLiteral(".illisible-")));
    EXPECT_TRUE(annonces[0].contains(QString::fromStdString(suivi.MisDeCote()))) << annonces[0].toStdString();
    EXPECT_TRUE(messages.empty());
}

// The history locked by another program while the player finishes a game and leaves
// another (F2): the window's Mes parties line says what waits, and once the lock goes
// both games are written, with no further move to prompt it.
TEST_F(Suivi, DesPartiesJoueesPendantUnVerrouSontEcritesEnsuite)
{
    Donner(kDeuxCoups);
    Retirer(11, 0);
    ASSERT_EQ(Parties().size(), 1u);
    fenetre->suivi().enregistreur()->Reprise(std::chrono::milliseconds(100));
    sqlite3* autre = nullptr;
    ASSERT_EQ(sqlite3_open_v2(chemin.c_str(), &autre, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(autre, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    Retirer(11, 0);
    ASSERT_TRUE(g().fraScoreVisible); // finished during the lock
    Touche(Qt::Key_F2);
    Donner(kDeuxCoups);
    Retirer(11, 0);
    Touche(Qt::Key_F2); // left during the lock
    fenetre->suivi().enregistreur()->Vider();
    EXPECT_NE(fenetre->suivi().Erreur(), "");
    EXPECT_EQ(fenetre->suivi().EnAttente(), "2 parties (3 coups) attendent d'être enregistrées : elles le seront dès "
                                            "que l'historique pourra être écrit.");
    // Mes parties says it in its notice line.
    Action("mnuJournal")->trigger();
    frmJournal* journal = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        journal = journal ? journal : qobject_cast<frmJournal*>(w);
    ASSERT_NE(journal, nullptr);
    EXPECT_TRUE(journal->Avis().contains(QString::fromStdString(fenetre->suivi().EnAttente())))
        << journal->Avis().toStdString();
    journal->close();

    sqlite3_exec(autre, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(autre);
    const auto ecrites = [&] {
        Historique base(chemin);
        int n = 0;
        for (const auto& p : base.Parties())
            n += (p.etat == Etat::Terminee && p.coups == "12,1 12,1") || (p.etat == Etat::Abandonnee && p.coups == "12,1");
        return n == 2;
    };
    EXPECT_TRUE(QTest::qWaitFor(ecrites, 60000));
    fenetre->suivi().enregistreur()->Vider();
    EXPECT_EQ(fenetre->suivi().EnAttente(), "");
    EXPECT_EQ(fenetre->suivi().Erreur(), "");
}

// What the opening of the history has to tell reaches the player once, though a history
// that cannot be written is opened again at each try.
TEST_F(Suivi, UnAvisDOuvertureNEstDitQuUneFois)
{
    fenetre->suivi().Quitter();
    SuiviPartie suivi(fenetre.get());
    std::vector<QString> annonces;
    suivi.annoncer = [&](const QString& texte) { annonces.push_back(texte); };
    const QString bloque = dossier.filePath(QStringLiteral("bloque.sqlite"));
    ASSERT_TRUE(QDir().mkpath(bloque)); // a folder where the file should be
    suivi.Demarrer(bloque.toStdString());
    suivi.NouvelleDonne(5, false);
    Donner(kDeuxCoups);
    for (int i = 0; i < 3; ++i) {
        suivi.Retire(i, g(), 130 - i);
        suivi.enregistreur()->Vider();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(annonces.size(), 1u);
    EXPECT_EQ(suivi.EnAttente(), "1 partie (3 coups) attend d'être enregistrée : elle le sera dès que l'historique "
                                 "pourra être écrit.");
}

// A cell of `depart` whose figure has a neighbour of its colour: a one-move game.
int UnGroupe(const Couleurs& depart)
{
    for (int i = 0; i < kCellules; ++i) {
        const bool droite = i % kColonnes + 1 < kColonnes && depart[i] && depart[i] == depart[i + 1];
        const bool dessous = i + kColonnes < kCellules && depart[i] && depart[i] == depart[i + kColonnes];
        if (droite || dessous)
            return i;
    }
    return -1;
}

class MeilleureEtHistorique : public Suivi {
protected:
    frmMeilleure* Ouvrir()
    {
        Action("mnuMeilleure")->trigger();
        auto* w = fenetre->findChild<frmMeilleure*>();
        EXPECT_NE(w, nullptr);
        return w;
    }
    static bool AttendreFin(frmMeilleure* w)
    {
        return QTest::qWaitFor([w] { return !w->Cherche(); }, 60000);
    }
    std::optional<historique::MeilleureTrouvee> Stockee()
    {
        if (auto* e = fenetre->suivi().enregistreur())
            e->Vider();
        Historique base(chemin);
        return base.Meilleure(fenetre->NumeroDonne());
    }
};

// The window opens on what the history knows: the player's best of an earlier run, and
// the deal's stored best game at once, without a search; "Chercher encore" searches, and
// the history keeps the better game.
TEST_F(MeilleureEtHistorique, LaMeilleureConnueEtLeScoreDuJoueurViennentDeLHistorique)
{
    const std::uint32_t donne = fenetre->NumeroDonne();
    const int coup = UnGroupe(DonneNumero(donne));
    ASSERT_GE(coup, 0);
    {
        Historique base(chemin);
        historique::Partie ancienne;
        ancienne.cle = "une-autre-fois";
        ancienne.donne = donne;
        ancienne.debut = "2026-01-01T10:00:00";
        ancienne.fin = "2026-01-01T10:09:00";
        ancienne.coups = "1,1";
        ancienne.score = 777;
        ancienne.etat = Etat::Terminee;
        ASSERT_TRUE(base.Enregistrer(ancienne));
        ASSERT_TRUE(base.EnregistrerMeilleure({donne, 1, EcrireCoups({coup}), 1, "2026-01-01T11:00:00"}));
    }
    frmMeilleure* w = Ouvrir();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->Cherche());
    ASSERT_EQ(w->rejeu()->Etapes(), 1);
    QLabel* joueur = w->findChild<QLabel*>(QStringLiteral("lblJoueur"));
    EXPECT_TRUE(joueur->isVisible());
    EXPECT_EQ(joueur->text(), QStringLiteral("Votre score sur cette donne : 777"));
    auto* encore = w->findChild<QPushButton*>(QStringLiteral("cmdEncore"));
    ASSERT_NE(encore, nullptr);
    EXPECT_TRUE(encore->isVisible());
    ASSERT_TRUE(encore->isEnabled());

    encore->click();
    EXPECT_TRUE(w->Cherche());
    EXPECT_FALSE(encore->isEnabled());
    QTest::qWait(200);
    w->ArreterRecherche();
    ASSERT_TRUE(AttendreFin(w));
    QTest::qWait(0);
    EXPECT_TRUE(encore->isEnabled());
    EXPECT_GT(w->rejeu()->Etapes(), 1); // the greedy game alone beats one pair
    const auto stockee = Stockee();
    ASSERT_TRUE(stockee);
    EXPECT_EQ(stockee->score, w->rejeu()->Score());
    EXPECT_EQ(stockee->version, recherche::kVersionRecherche);
    auto coups = LireCoups(stockee->coups);
    ASSERT_TRUE(coups);
    EXPECT_EQ(static_cast<int>(coups->size()), w->rejeu()->Etapes());
}

// Without a stored game the window searches at once, and what its stopped search found
// is stored for the deal.
TEST_F(MeilleureEtHistorique, UneRechercheArreteeEstGardee)
{
    frmMeilleure* w = Ouvrir();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Cherche());
    EXPECT_FALSE(w->findChild<QPushButton*>(QStringLiteral("cmdEncore"))->isEnabled());
    QTest::qWait(200);
    w->ArreterRecherche();
    ASSERT_TRUE(AttendreFin(w));
    QTest::qWait(0);
    const auto stockee = Stockee();
    ASSERT_TRUE(stockee);
    EXPECT_EQ(stockee->score, w->rejeu()->Score());
    EXPECT_FALSE(w->findChild<QLabel*>(QStringLiteral("lblJoueur"))->isVisible());
}


class RevueEtHistorique : public Suivi {
protected:
    void SetUp() override
    {
        desDuJeu = true; // numbered deals
        Suivi::SetUp();
    }

    // The first group in reading order removed, as a player's two clicks do.
    void Jouer()
    {
        for (int i = 0; i < kCellules; ++i)
            if (TailleGroupe(g(), i) >= 2) {
                fenetre->regles().Bille_Click(static_cast<std::int16_t>(i));
                fenetre->regles().Bille_Click(static_cast<std::int16_t>(i));
                fenetre->Rafraichir();
                return;
            }
        ADD_FAILURE() << "no group left";
    }
};

// Catches a review that forgets what the last one found (a reopened game whose values start
// from nothing, or fall) and one whose findings never reach the history.
TEST_F(RevueEtHistorique, UneRevueRouverteMontreAussitotCeQuiAEteTrouve)
{
    fenetre->JouerDonne(4242);
    for (int k = 0; k < 10; ++k)
        Jouer();
    auto* acces = fenetre->findChild<AccesRevue*>();
    ASSERT_NE(acces, nullptr);
    acces->reglage.playoutsMax = 40000;
    acces->reglage.fils = 2;
    Action("mnuRevoir")->trigger();
    QPointer<frmRevue> w = acces->Fenetre();
    ASSERT_TRUE(w);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->Revise(); }, 120000));
    ASSERT_TRUE(w->revue());
    const recherche::Revue premiere = *w->revue();
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    fenetre->suivi().enregistreur()->Vider();
    {
        sqlite3* base = nullptr;
        ASSERT_EQ(sqlite3_open_v2(chemin.c_str(), &base, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* compte = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(base, "SELECT count(*) FROM positions", -1, &compte, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(compte), SQLITE_ROW);
        EXPECT_GE(sqlite3_column_int(compte, 0), 10) << "a position for each move reviewed";
        sqlite3_finalize(compte);
        sqlite3_close(base);
    }

    // Opened again with an engine that never reports: what shows is what was kept.
    acces->moteur = [](const Couleurs&, const std::vector<int>&, std::uint64_t, const recherche::ControleRevue& c) {
        while (c.continuer())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return recherche::Revue{};
    };
    Action("mnuRevoir")->trigger();
    w = acces->Fenetre();
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->revue()) << "the graph waits for a search";
    ASSERT_EQ(w->revue()->coups.size(), premiere.coups.size());
    for (std::size_t k = 0; k < premiere.coups.size(); ++k) {
        EXPECT_GE(w->revue()->coups[k].avant, premiere.coups[k].avant) << "move " << k + 1;
        EXPECT_GE(w->revue()->coups[k].apres, premiere.coups[k].apres) << "move " << k + 1;
    }
    w->close();
}

} // namespace
} // namespace vz::test
