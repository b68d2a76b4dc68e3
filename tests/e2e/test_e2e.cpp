// The real program under a private X server: it opens its window, a click on a figure
// shows on screen, F3 ends it with status 0 and no settings file is written.
#include "pilote.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace vz::e2e {
namespace {

TEST(Programme, CliquerUneFigurePuisF3)
{
    ServeurX x;
    QString erreur;
    ASSERT_TRUE(x.Demarrer(erreur)) << erreur.toStdString();
    Pilote pilote(x);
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

    const auto fenetre = pilote.Fenetre(QStringLiteral("Voriko Zentap"));
    ASSERT_TRUE(fenetre) << pilote.Erreur().toStdString();
    const auto cadre = pilote.Geometrie(*fenetre);
    ASSERT_TRUE(cadre) << pilote.Erreur().toStdString();
    ASSERT_LE(cadre->gauche + cadre->largeur, kLargeurEcran);
    ASSERT_LE(cadre->haut + cadre->hauteur, kHauteurEcran);

    const auto plateau = pilote.AttendrePlateau(*cadre);
    ASSERT_TRUE(plateau) << pilote.Erreur().toStdString();
    EXPECT_TRUE(pilote.CliquerJusquASelection(plateau->first, plateau->second)) << pilote.Erreur().toStdString();

    ASSERT_TRUE(pilote.Xdotool({QStringLiteral("key"), QStringLiteral("F3")})) << pilote.Erreur().toStdString();
    ASSERT_TRUE(jeu.waitForFinished(30000)) << "F3 did not end the program";
    EXPECT_EQ(jeu.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(jeu.exitCode(), 0);

    // Quitting saves nothing, in the program's folder or in the per-user one.
    const QDir dossier(pilote.Dossier());
    EXPECT_FALSE(dossier.exists(QStringLiteral("Voriko.ini")));
    EXPECT_FALSE(dossier.exists(QStringLiteral("config/voriko-zentap/Voriko.ini")));
}

} // namespace
} // namespace vz::e2e

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
