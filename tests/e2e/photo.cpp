// Photographs the real program's window under a private X server, a selection on show:
// vz_photo <program> <picture.png> [statistiques]
#include "pilote.h"

#include <QCoreApplication>

#include <cstdio>

using namespace vz::e2e;

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: vz_photo <program> <picture.png> [statistiques]\n");
        return 2;
    }
    auto echec = [](const QString& erreur) {
        std::fprintf(stderr, "vz_photo: %s\n", qPrintable(erreur));
        return 1;
    };

    ServeurX x;
    QString erreur;
    if (!x.Demarrer(erreur))
        return echec(erreur);
    Pilote pilote(x);
    QProcess jeu;
    if (!pilote.Lancer(arguments[1], jeu))
        return echec(pilote.Erreur());
    const auto fenetre = pilote.Fenetre(QStringLiteral("Voriko Zentap"));
    const auto cadre = fenetre ? pilote.Geometrie(*fenetre) : std::nullopt;
    const auto plateau = cadre ? pilote.AttendrePlateau(*cadre) : std::nullopt;
    if (!plateau || !pilote.CliquerJusquASelection(plateau->first, plateau->second))
        return echec(pilote.Erreur());
    if (arguments.size() > 3 && arguments[3] == QStringLiteral("statistiques")) {
        // "A &Propos", then "&Statistiques", by their access keys.
        pilote.Xdotool({QStringLiteral("key"), QStringLiteral("alt+p")});
        QThread::msleep(300);
        pilote.Xdotool({QStringLiteral("key"), QStringLiteral("s")});
    }
    // Away from the board, so that no hover is left, and time for the last paint.
    pilote.Xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("1270"),
                    QStringLiteral("1010")});
    QThread::msleep(500);
    const bool ok = pilote.Outil(QStringLiteral("import"),
                                 {QStringLiteral("-silent"), QStringLiteral("-window"), *fenetre,
                                  QDir::current().absoluteFilePath(arguments[2])})
                        .has_value();
    jeu.kill();
    jeu.waitForFinished(5000);
    return ok ? 0 : echec(pilote.Erreur());
}
