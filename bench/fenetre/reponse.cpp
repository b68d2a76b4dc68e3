// Response to a click: from the click on the real main window to the end of the frame
// that shows its effect, for marking a group of 27 figures and for removing it; the
// same for a bare widget of the board's size that only repaints itself.
//
// Prints "choix MEDIANE P99 NUE_MEDIANE NUE_P99" and "suppression ..." in milliseconds
// of wall time, then the same in processor time ("choix_processeur", ...). Each removal
// is recorded in a history in a temporary folder, as in play. Then the same
// clicks while a hint's search runs on its worker ("choix_indice", ...), and how many
// searches ran meanwhile ("indice_recherches"): a search that ends early (a small board,
// a quick engine) is started again at the next click, so fewer searches mean longer ones.
// Last, the same clicks while the review window analyses a game of 40 moves on every core,
// its graph and list redrawn at each of its rounds ("choix_revue", ...); then that game's
// review closed and opened again, timed from the command to the window's first frame with
// the values its first review kept ("reouverture_revue", ms, the median and the slowest of
// five).
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "rules/hasard.h"
#include "rules/texte.h"
#include "settings/modini.h"
#include "window/frmgrille.h"
#include "window/suivi_partie.h"
#include "best/indice.h"
#include "board/plateau.h"
#include "review/acces_revue.h"
#include "review/frmrevue.h"
#include "search/jeux.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <time.h>

namespace {

// 27 figures of colour 1 in the bottom nine rows of the first three columns; the rest
// alternates 2..5 so that no two neighbours match, except a group of 2s at the bottom
// right that keeps the game going after the 1s are gone.
constexpr const char* kPlateau = R"(
    23452345234
    34523452345
    45234523452
    11123452345
    11145234523
    11152345234
    11123452345
    11134523452
    11145234523
    11152345234
    11123452345
    11134523422
)";

constexpr int kEchauffement = 20;
constexpr int kEssais = 2000;

// Counts the paint events a widget receives.
class CompteurPeintures final : public QObject {
public:
    using QObject::QObject;
    int n = 0;

protected:
    bool eventFilter(QObject*, QEvent* evenement) override
    {
        if (evenement->type() == QEvent::Paint)
            ++n;
        return false;
    }
};

// Processor time of this thread, in milliseconds.
double TempsProcesseur()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Duree {
    double mur;        // ms of wall time
    double processeur; // ms of this thread's processor time: the same less any time the
                       // system gave to other programs
};

// Clicks a point of the window, then runs the event loop until the widget has been
// painted; from the click to the end of that pass.
Duree CliquerJusquAImage(QWindow* fenetre, const QPoint& point, const CompteurPeintures& compteur)
{
    const int avant = compteur.n;
    QElapsedTimer chrono;
    const double processeur = TempsProcesseur();
    chrono.start();
    QTest::mouseClick(fenetre, Qt::LeftButton, Qt::NoModifier, point);
    while (compteur.n == avant) {
        QCoreApplication::processEvents();
        if (chrono.elapsed() > 5000) {
            std::fprintf(stderr, "bench_reponse: the click brought no frame\n");
            std::exit(2);
        }
    }
    const double mur = static_cast<double>(chrono.nsecsElapsed()) / 1e6;
    return {mur, TempsProcesseur() - processeur};
}

struct Mesures {
    std::vector<double> mur, processeur;
    void Ajouter(Duree d)
    {
        mur.push_back(d.mur);
        processeur.push_back(d.processeur);
    }
};

struct Resume {
    double mediane, p99;
};

Resume Resumer(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    const double mediane = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    const auto rang = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(n)));
    return {mediane, v[std::max<std::size_t>(rang, 1) - 1]};
}

// The floor: a widget that repaints its background after each click, nothing more.
class PlateauNu final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void mouseReleaseEvent(QMouseEvent*) override { update(); }
};

// The board's size, for the bare widget. `indice`: a hint is searched throughout, one
// search started whenever the last has ended (its result is dropped: each click changes
// the board); `recherches` counts the searches started.
QSize Mesurer(Mesures& choix, Mesures& suppression, bool indice = false, int* recherches = nullptr, bool revue = false)
{
    QTemporaryDir dossier;
    vz::ModIni store;
    store.CheminIni = dossier.filePath(QStringLiteral("Voriko.ini")).toStdString();
    vz::Hasard de(20240611);
    vz::ServicesFenetre services;
    services.hasard = [&de] { return de.Tirer(); };
    services.message = [](const QString&, vz::IconeMessage, const QString&) {};
    services.quitter = [] {};
    services.question = [](const QString&, const QString&) { return true; };
    vz::frmGrille fenetre(store, services);
    fenetre.show();
    // Every removal is recorded, as in play: the history's writes count in the response.
    // VZ_SANS_HISTORIQUE=1 leaves them out, to compare.
    if (qEnvironmentVariableIsEmpty("VZ_SANS_HISTORIQUE"))
        fenetre.suivi().Demarrer(dossier.filePath(QStringLiteral("parties.sqlite")).toStdString());
    if (!QTest::qWaitForWindowExposed(&fenetre)) {
        std::fprintf(stderr, "bench_reponse: the window was never exposed\n");
        std::exit(2);
    }

    vz::Grille& g = fenetre.grille();
    vz::PartieRevue partie;
    if (revue) {
        // The greedy game on a deal of the search's bench, reviewed for as long as the clicks last.
        partie.donne = 511616026u;
        partie.depart = vz::DonneNumero(partie.donne);
        vz::recherche::JeuGlouton(vz::recherche::Plateau(partie.depart), &partie.coups);
        partie.coups.resize(std::min<std::size_t>(partie.coups.size(), 40));
        auto* acces = fenetre.findChild<vz::AccesRevue*>();
        acces->reglage.duree = std::chrono::hours(1);
        acces->Ouvrir(partie, g);
        fenetre.activateWindow();
    }
    vz::Plateau* plateau = fenetre.Frame1();
    CompteurPeintures compteur;
    plateau->installEventFilter(&compteur);
    const int cible = vz::kColonnes * 11; // bottom left: in the group before and after marking

    for (int essai = 0; essai < kEchauffement + kEssais; ++essai) {
        // A fresh board, on screen before the clock starts.
        if (!vz::LireTexteGrille(g, kPlateau))
            std::abort();
        for (vz::Croix& c : g.lblCroix)
            c.Visible = false;
        g.lblPoints.clear();
        g.lblTotal.clear();
        fenetre.suivi().NouvelleDonne(1, false); // one recorded game per trial, left at the next
        fenetre.Rafraichir();
        plateau->repaint();
        QCoreApplication::processEvents();

        if (indice && !fenetre.indice().chercheur().EnCours()) {
            // Asked on a board the clicks never make (a lone mark), so that its result,
            // whenever it comes, is dropped and never marks a group under the clicks.
            g.Bille[0].BorderStyle = 1;
            fenetre.indice().Demander();
            g.Bille[0].BorderStyle = 0;
            if (recherches)
                ++*recherches;
        }

        const QPoint point = plateau->mapTo(&fenetre, plateau->RectangleBille(cible).center());
        const Duree t1 = CliquerJusquAImage(fenetre.windowHandle(), point, compteur);
        if (g.lblPoints != "702") {
            std::fprintf(stderr, "bench_reponse: the click marked no group of 27\n");
            std::exit(2);
        }
        const Duree t2 = CliquerJusquAImage(fenetre.windowHandle(), point, compteur);
        if (g.Bille[cible].Tag == "1" || g.lblTotal != "702") {
            std::fprintf(stderr, "bench_reponse: the second click removed nothing\n");
            std::exit(2);
        }
        if (essai >= kEchauffement) {
            choix.Ajouter(t1);
            suppression.Ajouter(t2);
        }
        // A player's pace beside the review: its rounds (one a second or so) come between the
        // clicks and during them, their graph and list redrawn on this thread.
        if (revue)
            QTest::qWait(8);
    }
    fenetre.indice().Abandonner();
    if (revue) {
        auto* acces = fenetre.findChild<vz::AccesRevue*>();
        vz::frmRevue* w = acces->Fenetre();
        if (!w || !w->Revise()) {
            std::fprintf(stderr, "bench_reponse: the review was not running through the clicks\n");
            std::exit(2);
        }
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fenetre.suivi().enregistreur()->Vider();
        std::vector<double> temps;
        for (int fois = 0; fois < 5; ++fois) {
            QElapsedTimer chrono;
            chrono.start();
            acces->Ouvrir(partie, g);
            w = acces->Fenetre();
            if (!QTest::qWaitForWindowExposed(w) || !w->revue()) {
                std::fprintf(stderr, "bench_reponse: the review reopened without its values\n");
                std::exit(2);
            }
            temps.push_back(static_cast<double>(chrono.nsecsElapsed()) / 1e6);
            w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            fenetre.suivi().enregistreur()->Vider();
        }
        std::sort(temps.begin(), temps.end());
        std::printf("reouverture_revue %.1f %.1f\n", temps[2], temps.back());
    }
    return plateau->size();
}

void MesurerNu(const QSize& taille, Mesures& mesures)
{
    QMainWindow fenetre;
    auto* plateau = new PlateauNu;
    plateau->setFixedSize(taille);
    fenetre.setCentralWidget(plateau);
    fenetre.show();
    if (!QTest::qWaitForWindowExposed(&fenetre))
        std::exit(2);
    CompteurPeintures compteur;
    plateau->installEventFilter(&compteur);
    const QPoint point = plateau->mapTo(&fenetre, plateau->rect().center());
    for (int essai = 0; essai < kEchauffement + kEssais; ++essai) {
        const Duree t = CliquerJusquAImage(fenetre.windowHandle(), point, compteur);
        if (essai >= kEchauffement)
            mesures.Ajouter(t);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    Mesures choix, suppression, nu, choixIndice, suppressionIndice;
    const QSize taille = Mesurer(choix, suppression);
    MesurerNu(taille, nu);
    int recherches = 0;
    Mesurer(choixIndice, suppressionIndice, true, &recherches);
    Mesures choixRevue, suppressionRevue;
    Mesurer(choixRevue, suppressionRevue, false, nullptr, true);

    auto imprimer = [](const char* nom, const std::vector<double>& jeu, const std::vector<double>& nue) {
        const Resume j = Resumer(jeu), n = Resumer(nue);
        std::printf("%s %.3f %.3f %.3f %.3f\n", nom, j.mediane, j.p99, n.mediane, n.p99);
    };
    imprimer("choix", choix.mur, nu.mur);
    imprimer("suppression", suppression.mur, nu.mur);
    imprimer("choix_processeur", choix.processeur, nu.processeur);
    imprimer("suppression_processeur", suppression.processeur, nu.processeur);
    imprimer("choix_indice", choixIndice.mur, nu.mur);
    imprimer("suppression_indice", suppressionIndice.mur, nu.mur);
    imprimer("choix_indice_processeur", choixIndice.processeur, nu.processeur);
    imprimer("suppression_indice_processeur", suppressionIndice.processeur, nu.processeur);
    std::printf("indice_recherches %d\n", recherches);
    imprimer("choix_revue", choixRevue.mur, nu.mur);
    imprimer("suppression_revue", suppressionRevue.mur, nu.mur);
    imprimer("choix_revue_processeur", choixRevue.processeur, nu.processeur);
    imprimer("suppression_revue_processeur", suppressionRevue.processeur, nu.processeur);
    return 0;
}
