// The real program under a private X server, with and without a window manager, on two
// screen sizes: its window comes up at its size from the first frame, fully on screen and
// fixed, a click on a figure shows on screen, F3 ends it with status 0 and no settings
// file is written.
#include "pilote.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace vz::e2e {
namespace {

struct Situation {
    int largeur, hauteur; // the screen
    bool gestionnaire;    // openbox manages the windows
};

std::string Nom(const ::testing::TestParamInfo<Situation>& info)
{
    return std::to_string(info.param.largeur) + "x" + std::to_string(info.param.hauteur) +
           (info.param.gestionnaire ? "_openbox" : "_sans_gestionnaire");
}

// The frame the window manager drew around a window (left, right, top, bottom), none
// without one.
struct Cadre {
    int gauche = 0, droite = 0, haut = 0, bas = 0;
};

class Programme : public ::testing::TestWithParam<Situation> {
protected:
    std::optional<Cadre> CadreDe(Pilote& pilote, const QString& fenetre)
    {
        const auto v = pilote.Propriete(fenetre, "_NET_FRAME_EXTENTS");
        if (!v)
            return std::nullopt;
        if (v->isEmpty())
            return Cadre{};
        if (v->size() != 4)
            return std::nullopt;
        return Cadre{(*v)[0].toInt(), (*v)[1].toInt(), (*v)[2].toInt(), (*v)[3].toInt()};
    }

    // The window and its frame where the player sees them, measured by the X server
    // and the window manager, not by the program.
    void VerifierPlace(const Rectangle& client, const Cadre& cadre)
    {
        const Situation s = GetParam();
        const int exterieure = client.hauteur + cadre.haut + cadre.bas;
        EXPECT_NEAR(exterieure, std::lround(0.9 * s.hauteur), 1)
            << "outer height, title bar and border included: client " << client.hauteur << ", frame " << cadre.haut
            << " + " << cadre.bas;
        EXPECT_GE(client.gauche - cadre.gauche, 0);
        EXPECT_GE(client.haut - cadre.haut, 0);
        EXPECT_LE(client.gauche + client.largeur + cadre.droite, s.largeur);
        EXPECT_LE(client.haut + client.hauteur + cadre.bas, s.hauteur);
    }

    // Fixed size: the size hints pin it, and the manager offers neither maximise nor resize.
    void VerifierFixe(Pilote& pilote, const QString& fenetre, const Rectangle& client)
    {
        const auto indices = pilote.Outil(QStringLiteral("xprop"), {QStringLiteral("-id"), fenetre,
                                                                      QStringLiteral("WM_NORMAL_HINTS")});
        ASSERT_TRUE(indices) << pilote.Erreur().toStdString();
        const QString texte = QString::fromLatin1(*indices);
        const QString taille = QStringLiteral("%1 by %2").arg(client.largeur).arg(client.hauteur);
        EXPECT_TRUE(texte.contains(QStringLiteral("minimum size: ") + taille)) << texte.toStdString();
        EXPECT_TRUE(texte.contains(QStringLiteral("maximum size: ") + taille)) << texte.toStdString();

        if (!GetParam().gestionnaire)
            return;
        const auto actions = pilote.Propriete(fenetre, "_NET_WM_ALLOWED_ACTIONS");
        ASSERT_TRUE(actions) << pilote.Erreur().toStdString();
        const std::string liste = actions->join(' ').toStdString();
        EXPECT_TRUE(actions->contains("_NET_WM_ACTION_MOVE")) << liste; // the manager did answer
        EXPECT_FALSE(actions->contains("_NET_WM_ACTION_MAXIMIZE_HORZ")) << liste;
        EXPECT_FALSE(actions->contains("_NET_WM_ACTION_MAXIMIZE_VERT")) << liste;
        EXPECT_FALSE(actions->contains("_NET_WM_ACTION_RESIZE")) << liste;
    }
};

TEST_P(Programme, CliquerUneFigurePuisF3)
{
    const Situation s = GetParam();
    ServeurX x(s.largeur, s.hauteur);
    QString erreur;
    ASSERT_TRUE(x.Demarrer(erreur)) << erreur.toStdString();
    Pilote pilote(x);
    QTemporaryDir maisonGestionnaire;
    GestionnaireFenetres gestionnaire;
    if (s.gestionnaire) {
        ASSERT_TRUE(gestionnaire.Demarrer(x, maisonGestionnaire.path(), erreur)) << erreur.toStdString();
    }
    QProcess jeu;
    ASSERT_TRUE(pilote.Lancer(QStringLiteral(VZ_PROGRAMME), jeu)) << pilote.Erreur().toStdString();
    struct Arret {
        QProcess& p;
        ~Arret()
        {
            if (p.state() != QProcess::NotRunning) {
                p.kill();
                p.waitForFinished(5000);
            }
        }
    } arret{jeu};

    // Measured as soon as the window is visible: the first frame the player sees.
    const auto fenetre = pilote.Fenetre(QStringLiteral("Voriko Zentap"));
    ASSERT_TRUE(fenetre) << pilote.Erreur().toStdString();
    const auto client = pilote.Geometrie(*fenetre);
    ASSERT_TRUE(client) << pilote.Erreur().toStdString();
    const auto cadre = CadreDe(pilote, *fenetre);
    ASSERT_TRUE(cadre) << pilote.Erreur().toStdString();
    if (s.gestionnaire) {
        EXPECT_GT(cadre->haut, 0) << "the window manager drew no title bar";
    }
    VerifierPlace(*client, *cadre);
    VerifierFixe(pilote, *fenetre, *client);

    const auto plateau = pilote.AttendrePlateau(*client);
    ASSERT_TRUE(plateau) << pilote.Erreur().toStdString();
    EXPECT_TRUE(pilote.CliquerJusquASelection(plateau->first, plateau->second)) << pilote.Erreur().toStdString();

    // Later the window has not moved or changed size: the first frame was the last.
    const auto clientApres = pilote.Geometrie(*fenetre);
    ASSERT_TRUE(clientApres) << pilote.Erreur().toStdString();
    EXPECT_EQ(clientApres->largeur, client->largeur);
    EXPECT_EQ(clientApres->hauteur, client->hauteur);
    EXPECT_EQ(clientApres->gauche, client->gauche);
    EXPECT_EQ(clientApres->haut, client->haut);

    ASSERT_TRUE(pilote.Xdotool({QStringLiteral("key"), QStringLiteral("F3")})) << pilote.Erreur().toStdString();
    ASSERT_TRUE(jeu.waitForFinished(30000)) << "F3 did not end the program";
    EXPECT_EQ(jeu.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(jeu.exitCode(), 0);

    // Quitting saves nothing, in the program's folder or in the per-user one.
    const QDir dossier(pilote.Dossier());
    EXPECT_FALSE(dossier.exists(QStringLiteral("Voriko.ini")));
    EXPECT_FALSE(dossier.exists(QStringLiteral("config/voriko-zentap/Voriko.ini")));
}

INSTANTIATE_TEST_SUITE_P(Ecrans, Programme,
                         ::testing::Values(Situation{1280, 1024, false}, Situation{1024, 768, false},
                                           Situation{1280, 1024, true}, Situation{1024, 768, true}),
                         Nom);

// The tallest run of one colour down any column: the board, where a window shows it.
int PlusLongAplat(const QImage& image)
{
    int meilleur = 0;
    for (int x = 0; x < image.width(); x += 5) {
        int debut = 0;
        for (int y = 1; y <= image.height(); ++y) {
            if (y == image.height() || image.pixel(x, y) != image.pixel(x, debut)) {
                meilleur = std::max(meilleur, y - debut);
                debut = y;
            }
        }
    }
    return meilleur;
}

// On a Wayland desktop the game takes X11 through XWayland, as its window is designed
// for, and where no X server runs it still comes up, on Wayland itself; the player names
// no platform either time.
TEST(Wayland, X11DAbordPuisWaylandSansServeurX)
{
    Weston weston;
    QString erreur;
    ASSERT_TRUE(weston.Demarrer(erreur)) << erreur.toStdString();
    const ServeurX xwayland(weston.AffichageX(), 1280, 1024);

    // Without an X server: nothing on the screen but the compositor's patterned desktop
    // before (it is plain black until the desktop is drawn), the board after.
    int vide = 1024;
    for (int essai = 0; essai < 40 && vide >= 400; ++essai) {
        QThread::msleep(250);
        if (const auto ecran = weston.Ecran())
            vide = PlusLongAplat(*ecran);
    }
    ASSERT_LT(vide, 400) << "weston drew no desktop";
    {
        Pilote pilote(xwayland);
        pilote.Ajuster([&](QProcessEnvironment& env) {
            env.remove(QStringLiteral("QT_QPA_PLATFORM"));
            weston.Environnement(env, true);
        });
        QProcess jeu;
        ASSERT_TRUE(pilote.Lancer(QStringLiteral(VZ_PROGRAMME), jeu)) << pilote.Erreur().toStdString();
        int aplat = 0;
        for (int essai = 0; essai < 60 && aplat < 400; ++essai) {
            QThread::msleep(250);
            ASSERT_EQ(jeu.state(), QProcess::Running) << "the program ended without an X server";
            if (const auto ecran = weston.Ecran())
                aplat = PlusLongAplat(*ecran);
        }
        EXPECT_GE(aplat, 400) << "no board on the Wayland screen";
        jeu.kill();
        jeu.waitForFinished(5000);
    }

    // With both, X11: the window is one of XWayland's.
    Pilote pilote(xwayland);
    pilote.Ajuster([&](QProcessEnvironment& env) {
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        weston.Environnement(env, false);
    });
    QProcess jeu;
    ASSERT_TRUE(pilote.Lancer(QStringLiteral(VZ_PROGRAMME), jeu)) << pilote.Erreur().toStdString();
    const auto trouve = pilote.Outil(QStringLiteral("xdotool"),
                                     {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                      QStringLiteral("--name"), QStringLiteral("^Voriko Zentap$")},
                                     60000);
    EXPECT_TRUE(trouve && !trouve->trimmed().isEmpty()) << "no X11 window: " << pilote.Erreur().toStdString();
    jeu.kill();
    jeu.waitForFinished(5000);
}

} // namespace
} // namespace vz::e2e

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
