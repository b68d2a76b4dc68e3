// "Mes parties" on a small history: the table, its order, the filters, the buttons, the
// chart, the export and the search for the listed deals' best games.
#include "../history/fuseau_horaire.h"
#include "history/historique.h"
#include "journal/export_csv.h"
#include "journal/frmjournal.h"
#include "journal/modele_parties.h"
#include "journal/progression.h"
#include "review/graphique.h"
#include "search/recherche.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

namespace vz::test {
namespace {

using historique::Etat;
using historique::Historique;
using historique::MeilleureTrouvee;
using historique::Partie;

constexpr int kAttente = 60000; // ms: a bound for a busy machine, never a measure

Partie Jeu(const char* cle, std::uint32_t donne, const char* debut, int score, Etat etat, int restantes = 0,
           bool indice = false, bool duJour = false)
{
    Partie p;
    p.cle = cle;
    p.donne = donne;
    p.debut = debut;
    p.fin = debut;
    p.coups = "12,1 12,2 11,4";
    p.score = score;
    p.restantes = restantes;
    p.etat = etat;
    p.indice = indice;
    p.duJour = duJour;
    return p;
}

class Journal : public ::testing::Test {
protected:
    const FuseauHoraire fuseau{"UTC"}; // the times below are shown as a player in London sees them
    void SetUp() override
    {
        ASSERT_TRUE(dossier.isValid());
        chemin = dossier.filePath(QStringLiteral("parties.sqlite")).toStdString();
        Historique base(chemin);
        ASSERT_TRUE(base.Ouverte()) << base.Erreur();
        // Deals 9, 10 and 20261213 on purpose: as text, "10" < "20261213" < "9".
        for (const Partie& p : {
                 Jeu("a", 10, "2026-12-01T09:00:00Z", 900, Etat::Terminee, 4),
                 Jeu("b", 9, "2026-12-02T10:30:00Z", 400, Etat::Abandonnee, 60),
                 Jeu("c", 10, "2026-12-03T11:00:00Z", 1100, Etat::Terminee, 0),
                 Jeu("d", 20261213, "2026-12-13T08:15:00Z", 700, Etat::Terminee, 8, true, true),
                 Jeu("e", 10, "2026-12-13T09:45:00Z", 250, Etat::Interrompue, 90),
             })
            ASSERT_TRUE(base.Enregistrer(p)) << base.Erreur();
        ASSERT_TRUE(base.EnregistrerMeilleure({10, 1250, "1,1", recherche::kVersionRecherche, "2026-12-01T12:00:00Z"}));
    }

    frmJournal* Ouvrir()
    {
        ServicesJournal s;
        s.rejouer = [this](std::uint32_t d) { rejouees.push_back(d); };
        s.meilleure = [this](std::uint32_t d) { meilleures.push_back(d); };
        if (avecRevue)
            s.revoir = [this](const Partie& p) { revues.push_back(p.cle); };
        s.donneActuelle = [this] { return donneActuelle; };
        s.demanderFichier = [this](const QString&) { return fichierChoisi; };
        s.erreur = [this] { return erreurEnregistreur; };
        s.misDeCote = [this] { return misDeCote; };
        s.dureeRecherche = duree;
        fenetre.reset(new frmJournal(chemin, s));
        fenetre->setAttribute(Qt::WA_DeleteOnClose, false); // the test owns it
        fenetre->show();
        fenetre->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(fenetre.get()));
        return fenetre.get();
    }

    QTableView* Table() { return fenetre->table(); }
    QString Texte(int ligne, int colonne) { return Table()->model()->index(ligne, colonne).data().toString(); }
    QStringList Colonne(int colonne)
    {
        QStringList textes;
        for (int i = 0; i < Table()->model()->rowCount(); ++i)
            textes << Texte(i, colonne);
        return textes;
    }
    template <typename T>
    T* Controle(const char* nom)
    {
        T* c = fenetre->findChild<T*>(QString::fromLatin1(nom));
        EXPECT_NE(c, nullptr) << nom;
        return c;
    }
    void ChoisirLigne(int ligne) { Table()->setCurrentIndex(Table()->model()->index(ligne, 0)); }

    QTemporaryDir dossier;
    std::string chemin;
    std::unique_ptr<frmJournal> fenetre;
    bool avecRevue = false;
    std::uint32_t donneActuelle = 10;
    std::optional<QString> fichierChoisi;
    std::string erreurEnregistreur, misDeCote;
    std::chrono::milliseconds duree{100};
    std::vector<std::uint32_t> rejouees, meilleures;
    std::vector<std::string> revues;
};

// Each column says what the game was, the newest game first; a percentage only where the
// deal's best is known, the deal of the day marked.
TEST_F(Journal, LaTableMontreChaquePartieLaPlusRecenteDAbord)
{
    Ouvrir();
    ASSERT_EQ(Table()->model()->rowCount(), 5);
    EXPECT_EQ(Colonne(ModeleParties::Date),
              QStringList({"13/12/2026 09:45", "13/12/2026 08:15", "03/12/2026 11:00", "02/12/2026 10:30",
                           "01/12/2026 09:00"}));
    EXPECT_EQ(Colonne(ModeleParties::Donne), QStringList({"10", "20261213 (du jour)", "10", "9", "10"}));
    EXPECT_EQ(Colonne(ModeleParties::Score), QStringList({"250", "700", "1100", "400", "900"}));
    EXPECT_EQ(Colonne(ModeleParties::Restantes), QStringList({"90", "8", "0", "60", "4"}));
    EXPECT_EQ(Colonne(ModeleParties::Fin),
              QStringList({"interrompue", "terminée", "terminée", "abandonnée", "terminée"}));
    EXPECT_EQ(Colonne(ModeleParties::Indice), QStringList({"non", "oui", "non", "non", "non"}));
    // 1100 / 1250 = 88 %, 900 / 1250 = 72 %; no best stored for deals 9 and 20261213, and
    // none for the interrupted game: a share of a game not played out says nothing.
    EXPECT_EQ(Colonne(ModeleParties::PourcentMeilleur), QStringList({"", "", "88 %", "", "72 %"}));
    // The newest game is selected, so the keyboard starts on it.
    EXPECT_EQ(fenetre->PartieChoisie()->cle, "e");
}

// Numbers sort as numbers (a text sort puts deal 9 after 20261213), and a game without a
// known best sorts below every percentage.
TEST_F(Journal, LeTriSuitLesValeurs)
{
    Ouvrir();
    struct Cas {
        int colonne;
        Qt::SortOrder ordre;
        QStringList attendu;
    };
    const Cas cas[] = {
        {ModeleParties::Donne, Qt::AscendingOrder, {"9", "10", "10", "10", "20261213 (du jour)"}},
        {ModeleParties::Score, Qt::DescendingOrder, {"1100", "900", "700", "400", "250"}},
        {ModeleParties::Restantes, Qt::AscendingOrder, {"0", "4", "8", "60", "90"}},
        {ModeleParties::PourcentMeilleur, Qt::DescendingOrder, {"88 %", "72 %", "", "", ""}},
        {ModeleParties::Date, Qt::AscendingOrder,
         {"01/12/2026 09:00", "02/12/2026 10:30", "03/12/2026 11:00", "13/12/2026 08:15", "13/12/2026 09:45"}},
    };
    for (const Cas& c : cas) {
        Table()->sortByColumn(c.colonne, c.ordre);
        EXPECT_EQ(Colonne(c.colonne), c.attendu) << "colonne " << c.colonne;
    }
    // A click on a header sorts too, and the selected game stays selected.
    ChoisirLigne(2);
    const std::string choisie = fenetre->PartieChoisie()->cle;
    Table()->sortByColumn(ModeleParties::Date, Qt::DescendingOrder);
    const int x = Table()->horizontalHeader()->sectionViewportPosition(ModeleParties::Score) + 5;
    QTest::mouseClick(Table()->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    EXPECT_EQ(Table()->horizontalHeader()->sortIndicatorSection(), ModeleParties::Score);
    EXPECT_EQ(fenetre->PartieChoisie()->cle, choisie);
}

// "% du meilleur trouvé" rounds to the nearest point, in the cell and in the sort: 2 of 3
// is 67 %, where cutting the decimals gives 66 % and ties it with a real 66 %.
TEST_F(Journal, LePourcentageEstArrondi)
{
    struct Cas {
        const char* cle;
        std::uint32_t donne;
        int score, meilleur;
        QString attendu;
    };
    const Cas cas[] = {
        {"deux-tiers", 31, 2, 3, "67 %"},
        {"presque", 32, 1199, 1200, "100 %"},
        {"moitie", 33, 5, 1000, "1 %"},
        {"tiers", 34, 1, 3, "33 %"},
        {"soixante-six", 35, 199, 300, "66 %"},
    };
    {
        Historique base(chemin);
        int minute = 10;
        for (const Cas& c : cas) {
            const std::string debut = "2026-11-01T10:" + std::to_string(minute++) + ":00Z";
            ASSERT_TRUE(base.Enregistrer(Jeu(c.cle, c.donne, debut.c_str(), c.score, Etat::Terminee)));
            ASSERT_TRUE(base.EnregistrerMeilleure({c.donne, c.meilleur, "1,1", recherche::kVersionRecherche, ""}));
        }
    }
    Ouvrir();
    for (const Cas& c : cas) {
        ASSERT_TRUE(fenetre->Choisir(c.cle)) << c.cle;
        EXPECT_EQ(Texte(Table()->currentIndex().row(), ModeleParties::PourcentMeilleur), c.attendu) << c.cle;
    }
    Table()->sortByColumn(ModeleParties::PourcentMeilleur, Qt::DescendingOrder);
    const QStringList parts = Colonne(ModeleParties::PourcentMeilleur);
    EXPECT_LT(parts.indexOf(QStringLiteral("67 %")), parts.indexOf(QStringLiteral("66 %"))) << parts.join(" | ").toStdString();
    EXPECT_EQ(parts.mid(0, 4), QStringList({"100 %", "88 %", "72 %", "67 %"}));
}

// A row edited by hand, with megabytes of date and of moves: it reads "?" where the game
// would have written its own text, the columns keep the widths of the game's texts so
// every header stays in reach, and the export writes "?" in place of megabytes.
TEST_F(Journal, UneLigneHostileNeDebordePas)
{
    {
        Historique base(chemin);
        ASSERT_TRUE(base.Enregistrer(Jeu("hostile", 12, "2026-12-14T10:00:00Z", 500, Etat::Terminee)));
    }
    {
        sqlite3* brute = nullptr;
        ASSERT_EQ(sqlite3_open(chemin.c_str(), &brute), SQLITE_OK);
        sqlite3_stmt* requete = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(brute, "UPDATE parties SET debut = debut || ?1, coups = coups || ' ' || ?1 "
                                            "WHERE cle = 'hostile'", -1, &requete, nullptr),
                  SQLITE_OK);
        const std::string enorme(2 << 20, '7');
        sqlite3_bind_text(requete, 1, enorme.c_str(), static_cast<int>(enorme.size()), SQLITE_STATIC);
        EXPECT_EQ(sqlite3_step(requete), SQLITE_DONE);
        sqlite3_finalize(requete);
        sqlite3_close(brute);
    }
    Ouvrir();
    ASSERT_TRUE(fenetre->Choisir("hostile"));
    const int ligne = Table()->currentIndex().row();
    EXPECT_EQ(Texte(ligne, ModeleParties::Date), QStringLiteral("?"));
    EXPECT_EQ(Texte(ligne, ModeleParties::Score), QStringLiteral("500"));
    EXPECT_EQ(fenetre->PartieChoisie()->coups, "?");

    QHeaderView* entetes = Table()->horizontalHeader();
    EXPECT_LT(Table()->columnWidth(ModeleParties::Date), Table()->fontMetrics().horizontalAdvance(QString(40, 'm')));
    for (int colonne = 0; colonne < ModeleParties::NombreColonnes; ++colonne)
        EXPECT_LT(entetes->sectionViewportPosition(colonne) + 5, entetes->viewport()->width()) << colonne;
    const int x = entetes->sectionViewportPosition(ModeleParties::Score) + 5;
    QTest::mouseClick(entetes->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    EXPECT_EQ(entetes->sortIndicatorSection(), ModeleParties::Score);

    fichierChoisi = dossier.filePath(QStringLiteral("export.csv"));
    fenetre->Exporter();
    QFile lu(*fichierChoisi);
    ASSERT_TRUE(lu.open(QIODevice::ReadOnly));
    const QByteArray csv = lu.readAll();
    EXPECT_LT(csv.size(), 4096);
    EXPECT_TRUE(csv.contains("?,2026-12-14T10:00:00Z,12,non,500,0,terminée,non,0,,,?\r\n")) << csv.toStdString();
}

// The filters: finished games only, or the games of the deal on the main board.
TEST_F(Journal, LesFiltresChoisissentLesParties)
{
    Ouvrir();
    auto* terminees = Controle<QRadioButton>("optTerminees");
    auto* cetteDonne = Controle<QRadioButton>("optCetteDonne");
    EXPECT_EQ(cetteDonne->text(), QStringLiteral("La &donne du plateau (n° 10)"));

    terminees->click();
    EXPECT_EQ(Colonne(ModeleParties::Score), QStringList({"700", "1100", "900"}));
    cetteDonne->click();
    EXPECT_EQ(Colonne(ModeleParties::Score), QStringList({"250", "1100", "900"}));

    // The main board moved to another deal: the filter follows when the window reads again.
    donneActuelle = 9;
    fenetre->Actualiser();
    EXPECT_EQ(Colonne(ModeleParties::Score), QStringList({"400"}));
    donneActuelle = 77; // never played
    fenetre->Actualiser();
    EXPECT_EQ(Table()->model()->rowCount(), 0);
    EXPECT_FALSE(fenetre->PartieChoisie());
    EXPECT_FALSE(Controle<QPushButton>("cmdRejouer")->isEnabled());

    Controle<QRadioButton>("optToutes")->click();
    EXPECT_EQ(Table()->model()->rowCount(), 5);
}

// Reading again (the window brought back) lists the games played meanwhile and keeps the
// game selected; with nothing new, the table is left as it is, and a screen reader's place.
TEST_F(Journal, RelireGardeLaPartieChoisie)
{
    Ouvrir();
    ChoisirLigne(2);
    QSignalSpy refaite(Table()->model(), &QAbstractItemModel::modelReset);
    fenetre->Actualiser();
    EXPECT_EQ(refaite.count(), 0);

    Historique base(chemin);
    ASSERT_TRUE(base.Enregistrer(Jeu("f", 9, "2026-12-13T10:30:00Z", 60, Etat::EnCours, 120)));
    fenetre->Actualiser();
    EXPECT_EQ(refaite.count(), 1);
    ASSERT_EQ(Table()->model()->rowCount(), 6);
    EXPECT_EQ(Texte(0, ModeleParties::Fin), QStringLiteral("en cours"));
    EXPECT_EQ(fenetre->PartieChoisie()->cle, "c");
}

// Coming back to the window (or Ctrl+H while it is open) reads on a worker, so that the
// main window never waits on a long history: the games recorded meanwhile show once read,
// with the selected game kept and the chart drawn again; nothing is read when nothing
// was written.
TEST_F(Journal, RevenirLitEnFond)
{
    Ouvrir();
    ChoisirLigne(2);
    fenetre->ActualiserEnFond();
    EXPECT_FALSE(fenetre->LectureEnCours());

    Historique base(chemin);
    ASSERT_TRUE(base.Enregistrer(Jeu("f", 10, "2026-12-13T10:30:00Z", 1000, Etat::Terminee)));
    QSignalSpy refaite(Table()->model(), &QAbstractItemModel::modelReset);
    fenetre->ActualiserEnFond();
    EXPECT_TRUE(fenetre->LectureEnCours());
    EXPECT_EQ(Table()->model()->rowCount(), 5); // read elsewhere: shown only once read
    ASSERT_TRUE(QTest::qWaitFor([this] { return !fenetre->LectureEnCours(); }, kAttente));
    EXPECT_EQ(refaite.count(), 1);
    ASSERT_EQ(Table()->model()->rowCount(), 6);
    EXPECT_EQ(Texte(0, ModeleParties::Score), QStringLiteral("1000"));
    EXPECT_EQ(fenetre->PartieChoisie()->cle, "c");
    EXPECT_EQ(fenetre->graphique()->Points(), 3); // a, c and f: d had a hint

    // A game that moved on, the list the same: its row shows it, the table is not rebuilt.
    ASSERT_TRUE(base.Enregistrer(Jeu("f", 10, "2026-12-13T10:30:00Z", 1040, Etat::Terminee)));
    fenetre->ActualiserEnFond();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !fenetre->LectureEnCours(); }, kAttente));
    EXPECT_EQ(refaite.count(), 1);
    EXPECT_EQ(Texte(0, ModeleParties::Score), QStringLiteral("1040"));
}

// The selected game's deal: the player's best finished score without a hint, how many
// games of it, the best found.
TEST_F(Journal, LaLigneDeLaDonneChoisie)
{
    Ouvrir();
    auto* ligne = Controle<QLabel>("lblDonne");
    EXPECT_EQ(ligne->text(),
              QStringLiteral("Donne n° 10 : jouée 3 fois, votre meilleur score : 1100 ; meilleur trouvé : 1250."));
    ChoisirLigne(1); // the deal of the day, finished with a hint only
    EXPECT_EQ(ligne->text(), QStringLiteral("Donne n° 20261213 : jouée 1 fois, jamais terminée sans indice."));
}

// The buttons act on the selected game's deal through the main window's services.
TEST_F(Journal, LesBoutonsAgissentSurLaDonneChoisie)
{
    Ouvrir();
    ChoisirLigne(3); // deal 9
    Controle<QPushButton>("cmdRejouer")->click();
    Controle<QPushButton>("cmdMeilleure")->click();
    EXPECT_EQ(rejouees, std::vector<std::uint32_t>{9});
    EXPECT_EQ(meilleures, std::vector<std::uint32_t>{9});

    // Without a review to open, its button says so and does nothing.
    auto* revoir = Controle<QPushButton>("cmdRevoir");
    EXPECT_FALSE(revoir->isEnabled());
    EXPECT_FALSE(revoir->toolTip().isEmpty());

    avecRevue = true;
    Ouvrir();
    ChoisirLigne(2);
    revoir = Controle<QPushButton>("cmdRevoir");
    ASSERT_TRUE(revoir->isEnabled());
    revoir->click();
    EXPECT_EQ(revues, std::vector<std::string>{"c"});
}

// The chart: the games Statistiques counts (finished without a hint) oldest first, the
// average of the last ten, the summary in words, which says what it leaves out; a point
// chosen by key selects its game in the table, and the other way round.
TEST_F(Journal, LeGraphiqueSuitLesPartiesTerminees)
{
    Ouvrir();
    Graphique* g = fenetre->graphique();
    ASSERT_EQ(g->Points(), 2); // game d, finished with a hint, is not drawn
    QAccessibleInterface* acces = QAccessible::queryAccessibleInterface(g);
    ASSERT_NE(acces, nullptr);
    EXPECT_EQ(acces->text(QAccessible::Description),
              QStringLiteral("2 parties terminées ; moyenne : 1000 ; 1 partie terminée avec un indice n'est pas comptée"));
    EXPECT_EQ(g->Selection(), std::nullopt); // the selected game is not finished

    g->setFocus();
    QTest::keyClick(g, Qt::Key_End);
    EXPECT_EQ(fenetre->PartieChoisie()->cle, "c");
    QTest::keyClick(g, Qt::Key_Home);
    EXPECT_EQ(fenetre->PartieChoisie()->cle, "a");
    // The keyboard stays on the chart, which tells the game chosen and its deal.
    EXPECT_EQ(fenetre->focusWidget(), g);
    EXPECT_TRUE(Controle<QLabel>("lblPoint")->isVisible());
    EXPECT_EQ(Controle<QLabel>("lblPoint")->text(), QStringLiteral("Partie du 01/12/2026 09:00 : 900 points."));
    QTest::keyClick(g, Qt::Key_Right);
    EXPECT_EQ(fenetre->PartieChoisie()->cle, "c");
    EXPECT_EQ(Controle<QLabel>("lblPoint")->text(),
              QStringLiteral("Partie du 03/12/2026 11:00 : 1100 points ; moyenne des 2 dernières : 1000."));
    EXPECT_EQ(acces->role(), QAccessible::Chart);
    // The table's current row, which Qt tells assistive tools has the focus, follows only
    // once the table takes the keyboard.
    EXPECT_EQ(Table()->currentIndex().row(), 0);
    Table()->setFocus();
    EXPECT_EQ(Table()->currentIndex().row(), 2);
    EXPECT_EQ(fenetre->PartieChoisie()->cle, "c");

    ChoisirLigne(4); // game a
    EXPECT_EQ(g->Selection(), 0);
    ChoisirLigne(1); // game d, with a hint: no point
    EXPECT_FALSE(Controle<QLabel>("lblPoint")->isVisible());
    ChoisirLigne(0); // game e, not finished: no point
    EXPECT_FALSE(Controle<QLabel>("lblPoint")->isVisible());

    // Deal 10's finished games alone.
    Controle<QRadioButton>("optCetteDonne")->click();
    EXPECT_EQ(g->Points(), 2);
    EXPECT_EQ(acces->text(QAccessible::Description), QStringLiteral("2 parties terminées ; moyenne : 1000"));
}

// What only a tooltip told a mouse is read by a screen reader too: the undos in the score's
// cell and on the line under the table, the best found in the percentage's cell; with an
// undo, the percentage says it is of the score shown in play. A game left has no share.
TEST_F(Journal, CeQueDisentLesBullesSeLitAussi)
{
    {
        Historique base(chemin);
        Partie annulee = Jeu("annulee", 10, "2026-12-14T10:00:00", 1000, Etat::Terminee);
        annulee.annulations = 2;
        ASSERT_TRUE(base.Enregistrer(annulee));
        Partie laissee = Jeu("laissee", 10, "2026-12-14T09:00:00", 500, Etat::Abandonnee, 40);
        laissee.annulations = 1;
        ASSERT_TRUE(base.Enregistrer(laissee));
    }
    Ouvrir();
    ASSERT_TRUE(fenetre->Choisir("annulee"));
    const int ligne = Table()->currentIndex().row();
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(Table());
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    const auto cellule = [&](int l, int colonne) {
        QAccessibleInterface* c = table->tableInterface()->cellAt(l, colonne);
        return c ? std::make_pair(c->text(QAccessible::Name), c->text(QAccessible::Description))
                 : std::make_pair(QString(), QString());
    };
    const auto [score, scoreDecrit] = cellule(ligne, ModeleParties::Score);
    EXPECT_EQ(score, QStringLiteral("1000 ; 2 coups annulés : le total garde leurs points"));
    EXPECT_EQ(scoreDecrit, QStringLiteral("2 coups annulés : le total garde leurs points"));
    const auto [part, partDecrite] = cellule(ligne, ModeleParties::PourcentMeilleur);
    const QString detail = QStringLiteral("Meilleur trouvé : 1250 ; pourcentage du score affiché en jeu, qui garde "
                                          "les points des coups annulés");
    EXPECT_EQ(part, QStringLiteral("80 % ; ") + detail);
    EXPECT_EQ(partDecrite, detail);
    EXPECT_TRUE(Table()->model()->headerData(ModeleParties::PourcentMeilleur, Qt::Horizontal, Qt::ToolTipRole)
                    .toString()
                    .contains(QStringLiteral("score affiché en jeu")));
    // Without an undo, the best alone.
    ASSERT_TRUE(fenetre->Choisir("c"));
    EXPECT_EQ(cellule(Table()->currentIndex().row(), ModeleParties::PourcentMeilleur).first,
              QStringLiteral("88 % ; Meilleur trouvé : 1250"));

    ASSERT_TRUE(fenetre->Choisir("annulee"));
    EXPECT_EQ(Controle<QLabel>("lblDonne")->text(),
              QStringLiteral("Donne n° 10 : jouée 5 fois, votre meilleur score : 1100 ; meilleur trouvé : 1250. "
                             "Partie choisie : 2 coups annulés, dont le total garde les points."));
    ASSERT_TRUE(fenetre->Choisir("laissee"));
    EXPECT_EQ(Texte(Table()->currentIndex().row(), ModeleParties::PourcentMeilleur), QString());
    EXPECT_EQ(LigneCsv(*fenetre->PartieChoisie(), 1250),
              "2026-12-14T09:00:00Z,2026-12-14T09:00:00Z,10,non,500,40,abandonnée,non,1,1250,,\"12,1 12,2 11,4\"\r\n");
}

// The export: a header, one game a line in the table's order, moves quoted since they
// hold commas, UTF-8, CR LF; Cancel writes nothing; a failure is told on the notice line.
TEST_F(Journal, LExportEcritLesPartiesListees)
{
    Ouvrir();
    Controle<QRadioButton>("optTerminees")->click();
    const QString fichier = dossier.filePath(QStringLiteral("export.csv"));
    fenetre->Exporter(); // Cancel
    EXPECT_FALSE(QFile::exists(fichier));

    fichierChoisi = fichier;
    Controle<QPushButton>("cmdExporter")->click();
    QFile lu(fichier);
    ASSERT_TRUE(lu.open(QIODevice::ReadOnly));
    const QByteArray attendu =
        "début,fin,donne,donne du jour,score,figures restantes,fin de partie,indice,coups annulés,"
        "meilleur trouvé,% du meilleur trouvé,coups\r\n"
        "2026-12-13T08:15:00Z,2026-12-13T08:15:00Z,20261213,oui,700,8,terminée,oui,0,,,\"12,1 12,2 11,4\"\r\n"
        "2026-12-03T11:00:00Z,2026-12-03T11:00:00Z,10,non,1100,0,terminée,non,0,1250,88,\"12,1 12,2 11,4\"\r\n"
        "2026-12-01T09:00:00Z,2026-12-01T09:00:00Z,10,non,900,4,terminée,non,0,1250,72,\"12,1 12,2 11,4\"\r\n";
    EXPECT_EQ(lu.readAll(), attendu);
    EXPECT_EQ(fenetre->Avis(), QStringLiteral("3 parties exportées dans %1.").arg(fichier));

    fichierChoisi = dossier.filePath(QStringLiteral("absent/export.csv"));
    fenetre->Exporter();
    EXPECT_TRUE(fenetre->Avis().startsWith(QStringLiteral("Le fichier export.csv n'a pas pu être créé"))) << fenetre->Avis().toStdString();
    EXPECT_TRUE(Controle<QLabel>("lblAvis")->isVisible());
}

// What the recorder met shows on the notice line, never as a box; nothing shows when all
// is well.
TEST_F(Journal, LaLigneDAvisDitCeQueLHistoriqueNAPasPuFaire)
{
    Ouvrir();
    EXPECT_EQ(fenetre->Avis(), QString());
    EXPECT_FALSE(Controle<QLabel>("lblAvis")->isVisible());

    erreurEnregistreur = "Le disque est plein : l'historique ne peut pas être écrit pour l'instant.";
    misDeCote = "/tmp/parties.sqlite.illisible-20261213-101500";
    fenetre->Actualiser();
    const QString avis = Controle<QLabel>("lblAvis")->text();
    EXPECT_TRUE(avis.contains(QStringLiteral("parties.sqlite.illisible-20261213-101500"))) << avis.toStdString();
    EXPECT_TRUE(avis.contains(QStringLiteral("Le disque est plein : l'historique ne peut pas être écrit pour l'instant."))) << avis.toStdString();
    EXPECT_TRUE(Controle<QLabel>("lblAvis")->isVisible());
}

// A history that cannot be opened (a folder where the file should be) leaves an empty,
// usable window that says why.
TEST_F(Journal, UnHistoriqueFermeLaisseLaFenetreUtilisable)
{
    chemin = dossier.filePath(QStringLiteral("dossier")).toStdString();
    ASSERT_TRUE(QDir(dossier.path()).mkdir(QStringLiteral("dossier")));
    Ouvrir();
    EXPECT_EQ(Table()->model()->rowCount(), 0);
    EXPECT_TRUE(fenetre->Avis().startsWith(QStringLiteral("L'historique n'a pas pu être lu"))) << fenetre->Avis().toStdString();
    EXPECT_EQ(Controle<QLabel>("lblDonne")->text(), QStringLiteral("Aucune partie enregistrée pour l'instant."));

    // Mended, it is read the next time the window comes back.
    ASSERT_TRUE(QDir(dossier.filePath(QStringLiteral("dossier"))).removeRecursively());
    {
        Historique base(chemin);
        ASSERT_TRUE(base.Enregistrer(Jeu("g", 5, "2026-12-13T11:00:00Z", 300, Etat::Terminee)));
    }
    fenetre->Actualiser();
    EXPECT_EQ(Table()->model()->rowCount(), 1);
    EXPECT_EQ(fenetre->Avis(), QString());
    EXPECT_FALSE(Controle<QLabel>("lblAvis")->isVisible());
}

// Before the first game there is no file: the window says so and makes none.
TEST_F(Journal, SansFichierRienNEstCree)
{
    chemin = dossier.filePath(QStringLiteral("neuf/parties.sqlite")).toStdString();
    Ouvrir();
    EXPECT_EQ(Table()->model()->rowCount(), 0);
    EXPECT_EQ(fenetre->Avis(), QString());
    EXPECT_EQ(Controle<QLabel>("lblDonne")->text(), QStringLiteral("Aucune partie enregistrée pour l'instant."));
    fenetre->CalculerMeilleurs(); // nothing to search
    EXPECT_FALSE(fenetre->Calcule());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(chemin)));
    EXPECT_FALSE(QFileInfo::exists(dossier.filePath(QStringLiteral("neuf"))));
}

// "Calculer les meilleurs scores": each listed deal without a best, once, one after the
// other; each best stored with the search's version, and its percentage shown.
TEST_F(Journal, LeCalculChercheLesDonnesSansMeilleur)
{
    Ouvrir();
    EXPECT_EQ(fenetre->DonnesSansMeilleur(), (std::vector<std::uint32_t>{20261213, 9}));
    Controle<QPushButton>("cmdCalculer")->click();
    EXPECT_TRUE(fenetre->Calcule());
    EXPECT_TRUE(Controle<QProgressBar>("barre")->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !fenetre->Calcule(); }, kAttente));
    EXPECT_FALSE(Controle<QProgressBar>("barre")->isVisible());

    Historique base(chemin);
    for (const std::uint32_t donne : {20261213u, 9u}) {
        const std::optional<MeilleureTrouvee> m = base.Meilleure(donne);
        ASSERT_TRUE(m) << donne;
        EXPECT_EQ(m->version, recherche::kVersionRecherche);
        EXPECT_GT(m->score, 0);
        EXPECT_FALSE(m->coups.empty());
    }
    EXPECT_EQ(base.Meilleure(10)->score, 1250); // had one: not searched again
    EXPECT_TRUE(fenetre->DonnesSansMeilleur().empty());
    EXPECT_FALSE(Texte(1, ModeleParties::PourcentMeilleur).isEmpty());
}

// "Arrêter" ends the list: the deal being searched keeps its best so far, the rest wait.
TEST_F(Journal, ArreterGardeLaDonneEnCours)
{
    duree = std::chrono::hours(1); // only the stop ends it
    Ouvrir();
    Controle<QPushButton>("cmdCalculer")->click();
    ASSERT_TRUE(fenetre->Calcule());
    Controle<QPushButton>("cmdArreter")->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !fenetre->Calcule(); }, kAttente));
    Historique base(chemin);
    EXPECT_TRUE(base.Meilleure(20261213));
    EXPECT_FALSE(base.Meilleure(9));
    EXPECT_EQ(fenetre->DonnesSansMeilleur(), std::vector<std::uint32_t>{9});
}

// The search says which deal it is on, how many are done and about how long is left;
// stopped, it says that it resumes at the next deal, and it does.
TEST_F(Journal, LeCalculDitCeQuiResteEtReprendOuIlSEstArrete)
{
    duree = std::chrono::hours(1); // only the stop ends a deal
    Ouvrir();
    auto* ligne = Controle<QLabel>("lblCalcul");
    Controle<QPushButton>("cmdCalculer")->click();
    ASSERT_TRUE(fenetre->Calcule());
    EXPECT_EQ(ligne->text(), QStringLiteral("Donne n° 20261213 (1 sur 2) : 0 donne faite, reste environ 2 h 00 min…"));
    Controle<QPushButton>("cmdArreter")->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !fenetre->Calcule(); }, kAttente));
    EXPECT_EQ(ligne->text(), QStringLiteral("Calcul arrêté : 1 donne sur 2. « Calculer les meilleurs scores » "
                                            "reprendra à la suivante."));

    Controle<QPushButton>("cmdCalculer")->click();
    ASSERT_TRUE(fenetre->Calcule());
    EXPECT_EQ(ligne->text(), QStringLiteral("Donne n° 9 (1 sur 1) : 0 donne faite, reste environ 1 h 00 min…"));
    fenetre->ArreterCalcul();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !fenetre->Calcule(); }, kAttente));
}

// Enter or a double-click on a row opens its review; without a review, nothing.
TEST_F(Journal, EntreeOuDoubleClicSurUneLigneLaRevoit)
{
    avecRevue = true;
    Ouvrir();
    Table()->setFocus();
    ChoisirLigne(1);
    QTest::keyClick(Table(), Qt::Key_Return);
    EXPECT_EQ(revues, std::vector<std::string>{"d"});
    const QPoint centre = Table()->visualRect(Table()->model()->index(2, 1)).center();
    QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(Table()->viewport(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(revues, (std::vector<std::string>{"d", "c"}));
}

// The filter is one stop of Tab, on the option checked; the arrows check the next one.
TEST_F(Journal, LeFiltreEstUnGroupeQueLesFlechesChangent)
{
    Ouvrir();
    auto* toutes = Controle<QRadioButton>("optToutes");
    auto* terminees = Controle<QRadioButton>("optTerminees");
    auto* cetteDonne = Controle<QRadioButton>("optCetteDonne");
    Table()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Table()->hasFocus(); }, kAttente));
    QTest::keyClick(Table(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), toutes);

    struct Cas {
        Qt::Key touche;
        QRadioButton* option;
        int lignes;
    };
    const Cas cas[] = {{Qt::Key_Right, terminees, 3}, {Qt::Key_Down, cetteDonne, 3},
                       {Qt::Key_Right, toutes, 5},    {Qt::Key_Left, cetteDonne, 3},
                       {Qt::Key_Up, terminees, 3}};
    for (const Cas& c : cas) {
        QTest::keyClick(QApplication::focusWidget(), c.touche);
        EXPECT_EQ(QApplication::focusWidget(), c.option) << c.option->objectName().toStdString();
        EXPECT_TRUE(c.option->isChecked()) << c.option->objectName().toStdString();
        EXPECT_EQ(Table()->model()->rowCount(), c.lignes) << c.option->objectName().toStdString();
    }
    // Tab leaves the group for the table, and Shift+Tab comes back to the option checked.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Table());
    QTest::keyClick(Table(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), terminees);
}

// Closing the window in the middle of a search stops it and waits for nothing.
TEST_F(Journal, FermerArreteLeCalcul)
{
    duree = std::chrono::hours(1);
    Ouvrir();
    fenetre->CalculerMeilleurs();
    ASSERT_TRUE(fenetre->Calcule());
    fenetre->close();
    fenetre.reset(); // the searcher's worker ends within one playout
    SUCCEED();
}

// The progress in words, for every length of history.
TEST(Progression, ResumeEnMots)
{
    struct Cas {
        std::vector<int> scores;
        const char* attendu;
    };
    std::vector<int> vingtCinq;
    for (int i = 0; i < 25; ++i)
        vingtCinq.push_back(i < 15 ? 745 : 812);
    std::vector<int> onze(11, 500);
    onze[0] = 100;
    const Cas cas[] = {
        {{}, "Aucune partie terminée"},
        {{812}, "1 partie terminée ; score : 812"},
        {{800, 801}, "2 parties terminées ; moyenne : 801"}, // 800.5 rounds up
        {onze, "11 parties terminées ; moyenne des 10 dernières : 500, celle d'avant : 100"},
        {vingtCinq, "25 parties terminées ; moyenne des 10 dernières : 812, des 10 d'avant : 745"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(ResumeProgression(c.scores).toStdString(), c.attendu);
    // The chart reads only the last games of a long history: the count is of them all.
    EXPECT_EQ(ResumeProgression(vingtCinq, 70000).toStdString(),
              "70000 parties terminées ; moyenne des 10 dernières : 812, des 10 d'avant : 745");
}

// A game finished with a hint while the window is open is not drawn, but the summary,
// read again, says one more is left out.
TEST_F(Journal, UnePartieAvecIndiceDeRetourEstDiteAPart)
{
    Ouvrir();
    QAccessibleInterface* acces = QAccessible::queryAccessibleInterface(fenetre->graphique());
    ASSERT_NE(acces, nullptr);
    {
        Historique base(chemin);
        ASSERT_TRUE(base.Enregistrer(Jeu("g", 10, "2026-12-14T10:00:00", 1300, Etat::Terminee, 0, true)));
    }
    fenetre->ActualiserEnFond();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !fenetre->LectureEnCours(); }, kAttente));
    EXPECT_EQ(fenetre->graphique()->Points(), 2);
    EXPECT_EQ(acces->text(QAccessible::Description),
              QStringLiteral("2 parties terminées ; moyenne : 1000 ; 2 parties terminées avec un indice ne sont pas "
                             "comptées"));
}

// A long history's chart draws its last finished games only, the moving average of the
// first of them taking in the games before, and its summary counts every one.
TEST_F(Journal, LeGraphiqueDUnLongHistoriqueMontreLesDernieres)
{
    {
        Historique base(chemin);
        for (int i = 0; i < 520; ++i) {
            const std::string cle = "long-" + std::to_string(i);
            char debut[32];
            std::snprintf(debut, sizeof debut, "2025-%02d-%02dT10:%02d:00", 1 + i / 60, 1 + i % 28, i % 60);
            ASSERT_TRUE(base.Enregistrer(Jeu(cle.c_str(), 500, debut, i < 10 ? 0 : 1000, Etat::Terminee)));
        }
    }
    Ouvrir();
    Graphique* g = fenetre->graphique();
    EXPECT_EQ(g->Points(), 500);
    QAccessibleInterface* acces = QAccessible::queryAccessibleInterface(g);
    ASSERT_NE(acces, nullptr);
    // 520 + the fixture's 2 finished without a hint (its third, with one, is said apart).
    EXPECT_TRUE(acces->text(QAccessible::Description).startsWith(QStringLiteral("522 parties terminées ; ")))
        << acces->text(QAccessible::Description).toStdString();
    EXPECT_TRUE(acces->text(QAccessible::Description)
                    .endsWith(QStringLiteral(" ; 1 partie terminée avec un indice n'est pas comptée")));
    // Its first point is the 23rd finished game, whose average takes in the nine before it.
    g->setFocus();
    QTest::keyClick(g, Qt::Key_Home);
    EXPECT_TRUE(Controle<QLabel>("lblPoint")->text().contains(QStringLiteral("moyenne des 10 dernières")))
        << Controle<QLabel>("lblPoint")->text().toStdString();
}

// The moving average: fewer games at the start, then exactly the last ten.
TEST(Progression, MoyenneMobile)
{
    std::vector<int> scores;
    for (int i = 1; i <= 12; ++i)
        scores.push_back(i * 10);
    const std::vector<double> m = MoyenneMobile(scores);
    ASSERT_EQ(m.size(), scores.size());
    EXPECT_DOUBLE_EQ(m[0], 10);
    EXPECT_DOUBLE_EQ(m[1], 15);
    EXPECT_DOUBLE_EQ(m[9], 55);  // 10..100
    EXPECT_DOUBLE_EQ(m[10], 65); // 20..110
    EXPECT_DOUBLE_EQ(m[11], 75); // 30..120
    EXPECT_TRUE(MoyenneMobile({}).empty());
}

} // namespace
} // namespace vz::test
