// The history of the real program under a private X server: a game played and left with
// F3 is on disk with its moves at the next start; a game open when the program is killed
// is found at the next start and closed as interrupted. The file is read with SQLite's
// own shell, read-only, so that the test itself closes nothing.
#include "pilote.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace vz::e2e {
namespace {

// The program with its history beside it, on a private X server.
class Historique : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString erreur;
        ASSERT_TRUE(x.Demarrer(erreur)) << erreur.toStdString();
        if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
            GTEST_SKIP() << "sqlite3 is not installed (scripts/deps.sh installs it)";
    }
    void TearDown() override { Arreter(); }

    // Starts the program (again: the same folder, so the same history) and waits for its board.
    void Lancer(const QStringList& arguments = {})
    {
        if (!copie) {
            ASSERT_TRUE(QDir(pilote.Dossier()).mkpath(QStringLiteral("maison")));
            ASSERT_TRUE(QFile::copy(QStringLiteral(VZ_PROGRAMME), pilote.Dossier() + QStringLiteral("/voriko-zentap")));
        }
        jeu.setProcessEnvironment(pilote.Environnement());
        jeu.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        jeu.start(pilote.Dossier() + QStringLiteral("/voriko-zentap"), arguments);
        ASSERT_TRUE(jeu.waitForStarted(10000));
        copie = true;
        const auto id = pilote.Fenetre(QStringLiteral("Voriko Zentap"));
        ASSERT_TRUE(id) << pilote.Erreur().toStdString();
        fenetre = *id;
        const auto client = pilote.Geometrie(fenetre);
        ASSERT_TRUE(client) << pilote.Erreur().toStdString();
        const auto plateau = pilote.AttendrePlateau(*client);
        ASSERT_TRUE(plateau) << pilote.Erreur().toStdString();
        zone = plateau->first;
    }

    void Arreter()
    {
        if (jeu.state() != QProcess::NotRunning) {
            jeu.kill();
            jeu.waitForFinished(5000);
        }
    }

    // Removes a group, the game's `n`-th removal: clicks a figure twice, apart enough not
    // to be a double click (the first marks its group, the second removes it); done when
    // the history holds n moves (each removal is written as it is made), else the next
    // figure: a lone one takes no click. At most `figures` figures are tried.
    bool RetirerUnGroupe(int n, int figures = 132)
    {
        const QString requete =
            QStringLiteral("SELECT length(coups) - length(replace(coups, ' ', '')) + 1 FROM parties WHERE etat = 0");
        const int pas = zone.largeur / 11;
        for (int rangee = 11; rangee >= 0; --rangee) {
            for (int colonne = 0; colonne < 11; ++colonne) {
                const int x = zone.gauche + 8 + colonne * pas + 16;
                const int y = zone.haut + 8 + rangee * pas + 16;
                if (figures-- == 0 || !Cliquer(x, y))
                    return false;
                QThread::msleep(700);
                if (!CliquerEncore())
                    return false;
                if (Attendre(requete, QString::number(n), 20) == QString::number(n))
                    return true;
            }
        }
        return false;
    }

    bool Cliquer(int x, int y)
    {
        return pilote.Xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(x),
                               QString::number(y), QStringLiteral("click"), QStringLiteral("1")});
    }
    // Where the pointer is: "mousemove --sync" to its own place waits for a move that never comes.
    bool CliquerEncore() { return pilote.Xdotool({QStringLiteral("click"), QStringLiteral("1")}); }

    // One answer of SQLite's shell on the history, read-only; "" when it fails.
    QString Sql(const QString& requete) { return Shell({QStringLiteral("-readonly")}, requete); }

    // The same as any other program would ask it: read-write, so that, believing itself
    // the last connection, it checkpoints and deletes the journal at its close.
    QString Shell(const QStringList& options, const QString& requete)
    {
        QProcess shell;
        shell.start(QStringLiteral("sqlite3"),
                    options + QStringList{pilote.Dossier() + QStringLiteral("/parties.sqlite"), requete});
        if (!shell.waitForFinished(20000) || shell.exitCode() != 0)
            return QString();
        return QString::fromUtf8(shell.readAllStandardOutput()).trimmed();
    }

    // Polls until the answer is `attendu`, for up to `dixiemes` tenths of a second; the
    // last answer.
    QString Attendre(const QString& requete, const QString& attendu, int dixiemes = 200)
    {
        QString reponse;
        for (int i = 0; i < dixiemes; ++i) {
            reponse = Sql(requete);
            if (reponse == attendu)
                break;
            QThread::msleep(100);
        }
        return reponse;
    }

    ServeurX x{1280, 1024};
    Pilote pilote{x};
    QProcess jeu;
    bool copie = false;
    QString fenetre;
    Rectangle zone;
};

// States as stored: 0 open, 1 finished, 2 left, 3 interrupted.
TEST_F(Historique, UnePartieQuitteeParF3EstLaAvecSesCoups)
{
    Lancer();
    for (int n = 1; n <= 3; ++n)
        ASSERT_TRUE(RetirerUnGroupe(n)) << "removal " << n;
    ASSERT_TRUE(pilote.Xdotool({QStringLiteral("key"), QStringLiteral("F3")})) << pilote.Erreur().toStdString();
    ASSERT_TRUE(jeu.waitForFinished(30000)) << "F3 did not end the program";
    EXPECT_EQ(jeu.exitCode(), 0);

    // Written before the program ended: read at once, and again after a new start.
    const QString partie = QStringLiteral("SELECT etat, length(coups) - length(replace(coups, ' ', '')) + 1, "
                                          "restantes < 132, score > 0 FROM parties");
    EXPECT_EQ(Sql(partie), QStringLiteral("2|3|1|1"));
    Lancer();
    EXPECT_EQ(Sql(partie), QStringLiteral("2|3|1|1"));
    const QString coups = Sql(QStringLiteral("SELECT coups FROM parties"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+,\\d+ \\d+,\\d+ \\d+,\\d+$")).match(coups).hasMatch())
        << coups.toStdString();
}

TEST_F(Historique, UnePartieTueeEstInterrompueAuDemarrageSuivant)
{
    Lancer();
    ASSERT_TRUE(RetirerUnGroupe(1));
    ASSERT_TRUE(RetirerUnGroupe(2));
    jeu.kill(); // SIGKILL: nothing of the program's own runs
    ASSERT_TRUE(jeu.waitForFinished(10000));

    Lancer();
    EXPECT_EQ(Attendre(QStringLiteral("SELECT etat FROM parties"), QStringLiteral("3")), QStringLiteral("3"));
    EXPECT_EQ(Sql(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

// Mes parties opened and closed mid-game, then another program reads the history: the
// game's locks on the file are still held, so the other program leaves the journal alone,
// and the removals made after it and the game's end are on disk.
TEST_F(Historique, UnLecteurDuDehorsApresMesPartiesNeFaitRienPerdre)
{
    Lancer({QStringLiteral("--donne"), QStringLiteral("777")});
    for (int n = 1; n <= 2; ++n)
        ASSERT_TRUE(RetirerUnGroupe(n)) << "removal " << n;
    ASSERT_TRUE(pilote.Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+h")})) << pilote.Erreur().toStdString();
    ASSERT_TRUE(pilote.Fenetre(QStringLiteral("Mes parties"))) << pilote.Erreur().toStdString();
    ASSERT_TRUE(pilote.Xdotool({QStringLiteral("key"), QStringLiteral("Escape")})) << pilote.Erreur().toStdString();
    ASSERT_TRUE(pilote.Fenetre(QStringLiteral("Voriko Zentap"))) << pilote.Erreur().toStdString();

    EXPECT_EQ(Shell({}, QStringLiteral("select count(*) from parties")), QStringLiteral("1"));
    // A group lies within the first rows of the deal: a removal not on disk after as many
    // figures was not written.
    for (int n = 3; n <= 5; ++n)
        ASSERT_TRUE(RetirerUnGroupe(n, 33)) << "removal " << n << " not on disk";
    ASSERT_TRUE(pilote.Xdotool({QStringLiteral("key"), QStringLiteral("F3")})) << pilote.Erreur().toStdString();
    ASSERT_TRUE(jeu.waitForFinished(30000)) << "F3 did not end the program";
    EXPECT_EQ(Sql(QStringLiteral("SELECT etat, length(coups) - length(replace(coups, ' ', '')) + 1, donne FROM parties")),
              QStringLiteral("2|5|777"));
    EXPECT_EQ(Sql(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

} // namespace
} // namespace vz::e2e

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
