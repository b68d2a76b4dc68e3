// Mes parties over a long history: a history of 1,000, 10,000 and 100,000 games, and the
// same with two hostile rows (a date of 10 MB, moves of 10 MB). For each: the window shown
// (made, shown and painted), each sort and each filter (until painted again), the export
// of every game, a refresh after another program wrote, the peak memory against an empty
// history; then the real main window with Mes parties open (Ctrl+H), and the board's
// answer to an arrow key pressed just as Mes parties reads the history again.
//
// bench_mes_parties            builds the histories in a temporary folder, then runs itself
//                              once per history (so each peak memory is its own) and prints
//                              the table
// bench_mes_parties FICHIER    measures one history and prints its line
// bench_mes_parties --remplir N FICHIER [hostile]
//                              only builds a history of N games, to look at by hand
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "history/historique.h"
#include "journal/acces_journal.h"
#include "journal/frmjournal.h"
#include "journal/modele_parties.h"
#include "settings/modini.h"
#include "rules/hasard.h"
#include "window/frmgrille.h"
#include "window/suivi_partie.h"
#include "board/plateau.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QProcess>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Ms = double;

Ms Depuis(const QElapsedTimer& chrono)
{
    return static_cast<double>(chrono.nsecsElapsed()) / 1e6;
}

// The peak resident memory of this process, in MiB.
double PicMemoire()
{
    std::ifstream statut("/proc/self/status");
    std::string ligne;
    while (std::getline(statut, ligne))
        if (ligne.rfind("VmHWM:", 0) == 0)
            return std::stod(ligne.substr(6)) / 1024.0;
    return 0;
}

// Counts the paint events a widget receives.
class CompteurPeintures final : public QObject {
public:
    using QObject::QObject;
    int n = 0;
    QString seulement; // installed on the application: the paints of this widget's viewport

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (evenement->type() == QEvent::Paint &&
            (seulement.isEmpty() || (objet->parent() && objet->parent()->objectName() == seulement)))
            ++n;
        return false;
    }
};

// Runs the event loop until the widget painted after `avant` paints.
void JusquAImage(const CompteurPeintures& compteur, int avant, const char* quoi)
{
    QElapsedTimer garde;
    garde.start();
    while (compteur.n == avant) {
        QCoreApplication::processEvents();
        if (garde.elapsed() > 10000) {
            std::fprintf(stderr, "bench_mes_parties: no frame after %s\n", quoi);
            std::exit(2);
        }
    }
}

// A history of `n` games in one transaction; `hostile` adds a row with a 10 MB date and
// one with 10 MB of moves.
void Remplir(const std::string& chemin, int n, bool hostile)
{
    { vz::historique::Historique schema(chemin); } // the game's own schema, indexes included
    sqlite3* base = nullptr;
    if (sqlite3_open(chemin.c_str(), &base) != SQLITE_OK)
        std::exit(2);
    sqlite3_exec(base, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* inserer = nullptr;
    sqlite3_prepare_v2(base,
                       "INSERT INTO parties (cle, donne, du_jour, debut, fin, coups, score, restantes, annulations, "
                       "etat, indice) VALUES (?1, ?2, 0, ?3, ?3, ?4, ?5, ?6, 0, ?7, ?8)",
                       -1, &inserer, nullptr);
    std::uint64_t hasard = 88172645463325252ull;
    const auto tirer = [&](std::uint64_t m) {
        hasard ^= hasard << 13;
        hasard ^= hasard >> 7;
        hasard ^= hasard << 17;
        return static_cast<int>(hasard % m);
    };
    for (int i = 0; i < n; ++i) {
        const long seconde = 1700000000L + 600L * i;
        char date[32];
        const std::time_t t = seconde;
        std::tm tm{};
        gmtime_r(&t, &tm);
        std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &tm);
        std::string coups;
        const int nombre = 25 + tirer(30);
        for (int k = 0; k < nombre; ++k)
            coups += (k ? " " : "") + std::to_string(1 + tirer(12)) + "," + std::to_string(1 + tirer(11));
        const std::string cle = "bench-" + std::to_string(i);
        sqlite3_bind_text(inserer, 1, cle.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(inserer, 2, 1 + tirer(5000));
        sqlite3_bind_text(inserer, 3, date, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(inserer, 4, coups.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(inserer, 5, 200 + tirer(900));
        sqlite3_bind_int(inserer, 6, tirer(40));
        sqlite3_bind_int(inserer, 7, tirer(10) < 7 ? 1 : 2);
        sqlite3_bind_int(inserer, 8, tirer(10) == 0);
        sqlite3_step(inserer);
        sqlite3_reset(inserer);
    }
    if (hostile) {
        const std::string enorme(10 << 20, '7');
        const std::string dateEnorme = "2031-01-01T00:00:00" + enorme;
        const std::string coupsEnormes = "1,1 " + enorme;
        const struct {
            const char* cle;
            const std::string& debut;
            const std::string& coups;
        } lignes[] = {{"hostile-date", dateEnorme, std::string("1,1")}, {"hostile-coups", "2030-01-01T00:00:00", coupsEnormes}};
        for (const auto& l : lignes) {
            sqlite3_bind_text(inserer, 1, l.cle, -1, SQLITE_STATIC);
            sqlite3_bind_int(inserer, 2, 77);
            sqlite3_bind_text(inserer, 3, l.debut.c_str(), static_cast<int>(l.debut.size()), SQLITE_STATIC);
            sqlite3_bind_text(inserer, 4, l.coups.c_str(), static_cast<int>(l.coups.size()), SQLITE_STATIC);
            sqlite3_bind_int(inserer, 5, 500);
            sqlite3_bind_int(inserer, 6, 3);
            sqlite3_bind_int(inserer, 7, 1);
            sqlite3_bind_int(inserer, 8, 0);
            sqlite3_step(inserer);
            sqlite3_reset(inserer);
        }
    }
    sqlite3_finalize(inserer);
    sqlite3_exec(base, "INSERT INTO meilleures SELECT donne, 1100, '1,1', 1, '2026-01-01T00:00:00' FROM parties "
                       "WHERE donne % 3 = 0 GROUP BY donne; COMMIT; PRAGMA wal_checkpoint(TRUNCATE);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(base);
}

// Another program records a game: the next reading must read the history again.
void UneAutrePartie(const std::string& chemin)
{
    static int n = 0;
    vz::historique::Historique base(chemin);
    vz::historique::Partie p;
    p.cle = "autre-" + std::to_string(++n);
    p.donne = 12;
    p.debut = vz::historique::MaintenantIso();
    p.coups = "12,1";
    base.Enregistrer(p);
}

int Mesurer(const std::string& chemin)
{
    QTemporaryDir dossier;
    const QString fichierExport = dossier.filePath(QStringLiteral("export.csv"));

    // Mes parties alone, as Ctrl+H makes it.
    vz::ServicesJournal services;
    services.donneActuelle = [] { return std::uint32_t{77}; };
    services.demanderFichier = [&](const QString&) { return std::optional<QString>(fichierExport); };
    QElapsedTimer chrono;
    chrono.start();
    auto* journal = new vz::frmJournal(chemin, services);
    CompteurPeintures compteur;
    journal->table()->viewport()->installEventFilter(&compteur);
    journal->show();
    JusquAImage(compteur, 0, "showing Mes parties");
    const Ms montre = Depuis(chrono);

    Ms triPire = 0;
    int colonnePire = 0;
    const auto trier = [&](int colonne, Qt::SortOrder ordre) {
        const int avant = compteur.n;
        chrono.restart();
        journal->table()->sortByColumn(colonne, ordre);
        journal->table()->viewport()->update();
        JusquAImage(compteur, avant, "a sort");
        const Ms t = Depuis(chrono);
        if (t > triPire) {
            triPire = t;
            colonnePire = colonne;
        }
    };
    for (int colonne = 0; colonne < vz::ModeleParties::NombreColonnes; ++colonne) {
        trier(colonne, Qt::AscendingOrder);
        trier(colonne, Qt::DescendingOrder);
    }
    trier(vz::ModeleParties::Date, Qt::DescendingOrder);

    Ms filtrePire = 0;
    for (const char* nom : {"optTerminees", "optCetteDonne", "optToutes"}) {
        const int avant = compteur.n;
        chrono.restart();
        journal->findChild<QRadioButton*>(QString::fromLatin1(nom))->click();
        journal->table()->viewport()->update();
        JusquAImage(compteur, avant, "a filter");
        filtrePire = std::max(filtrePire, Depuis(chrono));
    }

    chrono.restart();
    journal->Exporter();
    const Ms exporte = Depuis(chrono);
    const qint64 tailleExport = QFile(fichierExport).size();

    Ms actualisePire = 0;
    for (int i = 0; i < 5; ++i) {
        UneAutrePartie(chemin);
        chrono.restart();
        journal->Actualiser();
        actualisePire = std::max(actualisePire, Depuis(chrono));
    }
    journal->close();
    delete journal;

    // The main window, Mes parties open over it, and the board's answer to an arrow key
    // pressed just as Mes parties reads the history again (another program wrote).
    vz::ModIni store;
    store.CheminIni = dossier.filePath(QStringLiteral("Voriko.ini")).toStdString();
    vz::Hasard de(20240611);
    vz::ServicesFenetre sf;
    sf.hasard = [&de] { return de.Tirer(); };
    sf.message = [](const QString&, vz::IconeMessage, const QString&) {};
    sf.quitter = [] {};
    sf.question = [](const QString&, const QString&) { return true; };
    vz::frmGrille fenetre(store, sf);
    fenetre.show();
    fenetre.suivi().Demarrer(chemin);
    if (!QTest::qWaitForWindowExposed(&fenetre))
        return 2;
    // Mes parties's table painted, counted from the application: it may paint before the
    // key's handling returns.
    CompteurPeintures peintJournal;
    peintJournal.seulement = QStringLiteral("tblParties");
    qApp->installEventFilter(&peintJournal);
    chrono.restart();
    QTest::keyClick(fenetre.windowHandle(), Qt::Key_H, Qt::ControlModifier);
    auto* acces = fenetre.findChild<vz::AccesJournal*>();
    if (!acces || !acces->Fenetre())
        return 2;
    JusquAImage(peintJournal, 0, "Ctrl+H");
    const Ms ctrlH = Depuis(chrono);
    qApp->removeEventFilter(&peintJournal);

    vz::Plateau* plateau = fenetre.Frame1();
    CompteurPeintures peintPlateau;
    plateau->installEventFilter(&peintPlateau);
    std::vector<Ms> touches;
    Ms fondPire = 0;
    for (int i = 0; i < 20; ++i) {
        UneAutrePartie(chemin);
        const int avant = peintPlateau.n;
        chrono.restart();
        acces->Fenetre()->ActualiserEnFond(); // what coming back to Mes parties does
        QTest::keyClick(plateau, i % 2 ? Qt::Key_Left : Qt::Key_Right);
        plateau->update();
        JusquAImage(peintPlateau, avant, "a key");
        touches.push_back(Depuis(chrono));
        // and the games read again, shown
        while (acces->Fenetre()->LectureEnCours())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        fondPire = std::max(fondPire, Depuis(chrono));
    }
    std::sort(touches.begin(), touches.end());

    std::printf("%.1f %.1f %d %.1f %.1f %.1f %.1f %.1f %.1f %.1f %.1f %.1f\n", montre, triPire, colonnePire, filtrePire,
                exporte, static_cast<double>(tailleExport) / (1 << 20), actualisePire, ctrlH,
                touches[touches.size() / 2], touches.back(), fondPire, PicMemoire());
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 3 && std::string(argv[1]) == "--remplir") {
        // A history kept for a look of one's own (a profiler, the game itself).
        Remplir(argv[3], std::atoi(argv[2]), argc > 4 && std::string(argv[4]) == "hostile");
        return 0;
    }
    if (argc > 1) {
        QApplication application(argc, argv);
        return Mesurer(argv[1]);
    }

    QCoreApplication application(argc, argv);
    QTemporaryDir dossier;
    struct Cas {
        int parties;
        bool hostile;
    };
    const Cas cas[] = {{0, false}, {1000, false}, {10000, false}, {100000, false}, {0, true}, {100000, true}};
    std::printf("%-26s %9s %9s %9s %9s %9s %9s %9s %9s %9s %9s %9s %9s\n", "history", "shown", "sort", "(column)",
                "filter", "export", "(MiB)", "refresh", "ctrl+h", "key med", "key max", "read bg", "+RSS MiB");
    double rssVide = 0;
    for (const Cas& c : cas) {
        const std::string chemin = dossier.filePath(QStringLiteral("parties-%1-%2.sqlite").arg(c.parties).arg(c.hostile))
                                       .toStdString();
        Remplir(chemin, c.parties, c.hostile);
        QProcess mesure;
        mesure.start(QCoreApplication::applicationFilePath(), {QString::fromStdString(chemin)});
        if (!mesure.waitForFinished(600000) || mesure.exitCode() != 0) {
            std::fprintf(stderr, "bench_mes_parties: the measure of %d games failed\n%s", c.parties,
                         mesure.readAllStandardError().constData());
            return 2;
        }
        const QStringList v = QString::fromUtf8(mesure.readAllStandardOutput()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (v.size() != 12)
            return 2;
        const double rss = v[11].toDouble();
        if (c.parties == 0 && !c.hostile)
            rssVide = rss;
        const QString nom = QStringLiteral("%1 games%2").arg(c.parties).arg(c.hostile ? " + 2 hostile" : "");
        std::printf("%-26s %9s %9s %9s %9s %9s %9s %9s %9s %9s %9s %9s %9.1f\n", nom.toUtf8().constData(),
                    qPrintable(v[0]), qPrintable(v[1]), qPrintable(v[2]), qPrintable(v[3]), qPrintable(v[4]),
                    qPrintable(v[5]), qPrintable(v[6]), qPrintable(v[7]), qPrintable(v[8]), qPrintable(v[9]),
                    qPrintable(v[10]), rss - rssVide);
        std::fflush(stdout);
    }
    return 0;
}
