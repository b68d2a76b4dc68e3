// The real program under a private X server, its history locked by another program (the
// SQLite shell holding a write transaction): games played meanwhile are not lost. F3 ends
// the program at once and leaves what waits beside the history; the next start, the lock
// gone, writes it all in.
#include "pilote.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace vz::e2e {
namespace {

class VerrouHistorique : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString erreur;
        ASSERT_TRUE(x.Demarrer(erreur)) << erreur.toStdString();
        if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
            GTEST_SKIP() << "sqlite3 is not installed (scripts/deps.sh installs it)";
    }
    void TearDown() override
    {
        for (QProcess* p : {&jeu, &verrou}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    QString Base() const { return pilote.Dossier() + QStringLiteral("/parties.sqlite"); }

    void Lancer()
    {
        if (!copie) {
            ASSERT_TRUE(pilote.Lancer(QStringLiteral(VZ_PROGRAMME), jeu)) << pilote.Erreur().toStdString();
        } else {
            jeu.setProcessEnvironment(pilote.Environnement());
            jeu.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            jeu.start(pilote.Dossier() + QStringLiteral("/voriko-zentap"), QStringList());
            ASSERT_TRUE(jeu.waitForStarted(10000));
        }
        copie = true;
        const auto id = pilote.Fenetre(QStringLiteral("Voriko Zentap"));
        ASSERT_TRUE(id) << pilote.Erreur().toStdString();
        const auto client = pilote.Geometrie(*id);
        ASSERT_TRUE(client) << pilote.Erreur().toStdString();
        const auto plateau = pilote.AttendrePlateau(*client);
        ASSERT_TRUE(plateau) << pilote.Erreur().toStdString();
        zone = plateau->first;
    }

    // The board's background pixels: a removal leaves more of them, a selection does not.
    std::optional<int> Fond()
    {
        const auto ecran = pilote.Ecran();
        if (!ecran)
            return std::nullopt;
        const quint32 fond = pilote.Pixel(*ecran, zone.gauche + 2, zone.haut + 2);
        int n = 0;
        for (int y = zone.haut; y < zone.haut + zone.hauteur; y += 2)
            for (int x = zone.gauche; x < zone.gauche + zone.largeur; x += 2)
                n += pilote.Pixel(*ecran, x, y) == fond;
        return n;
    }

    // Removes a group, seen on the screen alone (the history may be locked): clicks a figure
    // twice, apart enough not to be a double click, from the bottom row up, until the board
    // shows more background.
    bool RetirerUnGroupe()
    {
        const int pas = zone.largeur / 11;
        for (int rangee = 11; rangee >= 0; --rangee) {
            for (int colonne = 0; colonne < 11; ++colonne) {
                const auto avant = Fond();
                if (!avant)
                    return false;
                const int x = zone.gauche + 8 + colonne * pas + 16;
                const int y = zone.haut + 8 + rangee * pas + 16;
                if (!pilote.Xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(x),
                                     QString::number(y), QStringLiteral("click"), QStringLiteral("1")}))
                    return false;
                QThread::msleep(700);
                if (!pilote.Xdotool({QStringLiteral("click"), QStringLiteral("1")}))
                    return false;
                for (int essai = 0; essai < 15; ++essai) {
                    QThread::msleep(100);
                    const auto apres = Fond();
                    if (!apres)
                        return false;
                    if (*apres > *avant)
                        return true;
                }
            }
        }
        return false;
    }

    // Another program takes the history's write lock and keeps it until Lacher().
    bool Verrouiller()
    {
        verrou.start(QStringLiteral("sqlite3"), {Base()});
        if (!verrou.waitForStarted(10000))
            return false;
        verrou.write("BEGIN EXCLUSIVE;\nSELECT 'pris';\n");
        QByteArray sortie;
        while (!sortie.contains("pris") && verrou.waitForReadyRead(20000))
            sortie += verrou.readAllStandardOutput();
        return sortie.contains("pris");
    }
    void Lacher()
    {
        verrou.write("COMMIT;\n.quit\n");
        verrou.closeWriteChannel();
        verrou.waitForFinished(20000);
    }

    QStringList FichiersEnAttente() const
    {
        return QDir(pilote.Dossier()).entryList({QStringLiteral("parties.sqlite.en-attente-*")}, QDir::Files);
    }

    // One answer of SQLite's shell on the history, read-only; "" when it fails.
    QString Sql(const QString& requete)
    {
        QProcess shell;
        shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), Base(), requete});
        if (!shell.waitForFinished(20000) || shell.exitCode() != 0)
            return QString();
        return QString::fromUtf8(shell.readAllStandardOutput()).trimmed();
    }
    QString Attendre(const QString& requete, const QString& attendu)
    {
        QString reponse;
        for (int i = 0; i < 600; ++i) {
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
    QProcess verrou;
    bool copie = false;
    Rectangle zone;
};

// Moves of each game and its state, oldest first; state 2 is "abandonnée".
const QString kParties = QStringLiteral(
    "SELECT etat || ':' || (length(coups) - length(replace(coups, ' ', '')) + 1) FROM parties ORDER BY id");

TEST_F(VerrouHistorique, RienNEstPerduEtF3NAttendPas)
{
    Lancer();
    ASSERT_TRUE(RetirerUnGroupe());
    // The first removal makes the file; then another program locks it.
    ASSERT_EQ(Attendre(kParties, QStringLiteral("0:1")).toStdString(), "0:1");
    ASSERT_TRUE(Verrouiller()) << "the SQLite shell could not lock the history";
    for (int n = 2; n <= 4; ++n)
        ASSERT_TRUE(RetirerUnGroupe()) << "removal " << n;
    ASSERT_TRUE(pilote.Xdotool({QStringLiteral("key"), QStringLiteral("F2")}));
    QThread::msleep(500);
    for (int n = 1; n <= 2; ++n)
        ASSERT_TRUE(RetirerUnGroupe()) << "removal " << n << " of the second game";
    EXPECT_EQ(Sql(kParties).toStdString(), "0:1"); // nothing more could be written

    QElapsedTimer chrono;
    chrono.start();
    ASSERT_TRUE(pilote.Xdotool({QStringLiteral("key"), QStringLiteral("F3")})) << pilote.Erreur().toStdString();
    ASSERT_TRUE(jeu.waitForFinished(30000)) << "F3 did not end the program";
    std::cout << "F3 with the history locked: the program ended in " << chrono.elapsed() << " ms\n";
    EXPECT_EQ(jeu.exitCode(), 0);
    EXPECT_EQ(FichiersEnAttente().size(), 1) << FichiersEnAttente().join(QLatin1Char(' ')).toStdString();

    Lacher();
    Lancer();
    EXPECT_EQ(Attendre(kParties, QStringLiteral("2:4\n2:2")).toStdString(), "2:4\n2:2");
    EXPECT_TRUE(FichiersEnAttente().isEmpty()) << FichiersEnAttente().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(Sql(QStringLiteral("PRAGMA integrity_check")).toStdString(), "ok");
}

} // namespace
} // namespace vz::e2e

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
