// The game's locks on its history stay held while windows open and close their own
// connections, and another program that opens, reads and closes the file never takes
// itself for the last one and deletes the live journal. Then the reader's opening:
// cheap, and never making or changing anything.
#include "dossier_historique.h"

#include "history/enregistreur.h"
#include "history/historique.h"

#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vz::historique {
namespace {

using test::DossierHistorique;

// SQLite's own shell on the file, in a process of its own (argument list, no shell): it
// opens the file, answers and closes it. Its output, trimmed; nullopt when it cannot run.
std::optional<std::string> ShellSqlite(const std::string& fichier, const std::string& requete)
{
    int tube[2];
    if (::pipe2(tube, O_CLOEXEC) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, tube[1], STDOUT_FILENO);
    std::string programme = "sqlite3";
    std::vector<char*> arguments{programme.data(), const_cast<char*>(fichier.c_str()),
                                 const_cast<char*>(requete.c_str()), nullptr};
    pid_t pid = 0;
    const int lance = ::posix_spawnp(&pid, "sqlite3", &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(tube[1]);
    std::string sortie;
    if (lance == 0) {
        char tampon[4096];
        ssize_t lus;
        while ((lus = ::read(tube[0], tampon, sizeof tampon)) > 0 || (lus < 0 && errno == EINTR))
            if (lus > 0)
                sortie.append(tampon, static_cast<std::size_t>(lus));
    }
    ::close(tube[0]);
    int statut = 0;
    if (lance != 0 || ::waitpid(pid, &statut, 0) != pid || !WIFEXITED(statut) || WEXITSTATUS(statut) != 0)
        return std::nullopt;
    while (!sortie.empty() && (sortie.back() == '\n' || sortie.back() == '\r'))
        sortie.pop_back();
    return sortie;
}

class Verrous : public DossierHistorique {
protected:
    // The game after `n` removals, as the window writes it under one key.
    static Partie Apres(const Partie& partie, int n)
    {
        Partie suite = UnePartie(partie.donne, n);
        suite.cle = partie.cle;
        suite.debut = partie.debut;
        return suite;
    }
};

// The game recording on its worker; Mes parties opened beside it (a connection of the same
// process); a shell opens, reads and closes the file; three more removals and the game
// left: everything is on disk, and the journal was never deleted under the game.
TEST_F(Verrous, UnLecteurDuDehorsNeFaitRienPerdreQuandMesPartiesEstOuverte)
{
    if (!ShellSqlite(":memory:", "select 1"))
        GTEST_SKIP() << "sqlite3 is not installed (scripts/deps.sh installs it)";
    for (const Acces acces : {Acces::Lecture, Acces::Ecriture}) {
        SCOPED_TRACE(acces == Acces::Lecture ? "Mes parties en lecture" : "Mes parties en écriture");
        chemin = Chemin(acces == Acces::Lecture ? "lecture.sqlite" : "ecriture.sqlite");
        Enregistreur enregistreur(chemin);
        const Partie partie = UnePartie(777, 2);
        enregistreur.Enregistrer(partie);
        enregistreur.Vider();
        {
            Historique mesParties(chemin, acces);
            ASSERT_TRUE(mesParties.Ouverte()) << mesParties.Erreur();
            ASSERT_EQ(mesParties.Parties().size(), 1u);
        }
        Historique meilleure(chemin, acces); // and one that stays open, as the best game's window
        ASSERT_TRUE(meilleure.Ouverte()) << meilleure.Erreur();

        EXPECT_EQ(ShellSqlite(chemin, "select count(*) from parties"), "1");
        EXPECT_TRUE(std::filesystem::exists(chemin + "-wal")) << "le journal a été effacé sous le jeu";

        for (int n = 3; n <= 5; ++n)
            enregistreur.Enregistrer(Apres(partie, n));
        Partie fin = Apres(partie, 5);
        fin.etat = Etat::Abandonnee;
        fin.fin = MaintenantIso();
        enregistreur.Enregistrer(fin);
        enregistreur.Vider();
        EXPECT_EQ(enregistreur.Erreur(), "");

        // Read by another process, the game still recording, then in this one.
        EXPECT_EQ(ShellSqlite(chemin, "select etat, coups from parties"), "2|" + fin.coups);
        EXPECT_EQ(meilleure.Parties().at(0).coups, fin.coups);
        EXPECT_EQ(meilleure.Parties().at(0).etat, Etat::Abandonnee);
        EXPECT_EQ(Sql("PRAGMA integrity_check"), "ok");
    }
}

// The locks this process holds on a file, as /proc/locks lists them ("N: POSIX ADVISORY
// READ <pid> <major>:<minor>:<inode> <start> <end>"), without their ordinal. The list is not
// read at once: while other processes change theirs, a line may come twice or be missed, so
// it is read a few times over.
std::set<std::string> VerrousDuProcessus(const std::string& fichier)
{
    std::set<std::string> tenus;
    struct stat st;
    if (::stat(fichier.c_str(), &st) != 0)
        return tenus;
    const std::string pid = std::to_string(::getpid());
    const std::string inode = ":" + std::to_string(st.st_ino);
    for (int lecture = 0; lecture < 3; ++lecture) {
        std::ifstream verrous("/proc/locks");
        for (std::string ligne; std::getline(verrous, ligne);) {
            std::istringstream champs(ligne);
            std::vector<std::string> mots{std::istream_iterator<std::string>(champs),
                                          std::istream_iterator<std::string>()};
            // "N: -> …" lines are other processes waiting
            if (mots.size() > 7 && mots[1] != "->" && mots[4] == pid && mots[5].size() > inode.size() &&
                mots[5].compare(mots[5].size() - inode.size(), inode.size(), inode) == 0)
                tenus.insert(mots[1] + " " + mots[3] + " " + mots[6] + "-" + mots[7]);
        }
    }
    return tenus;
}

// Other connections of the process opening and closing beside the recorder leave its locks
// on the file where they were: nothing of theirs closes a descriptor of it outside SQLite.
TEST_F(Verrous, DesOuverturesVoisinesLaissentLesVerrousDuJeu)
{
    if (!std::filesystem::exists("/proc/locks"))
        GTEST_SKIP() << "/proc/locks n'est pas là";
    Historique enregistreur(chemin);
    ASSERT_TRUE(enregistreur.Enregistrer(UnePartie(5)));
    const auto avant = VerrousDuProcessus(chemin);
    ASSERT_FALSE(avant.empty()) << "SQLite ne tient pas le fichier en WAL";
    for (int i = 0; i < 3; ++i) {
        Historique seconde(chemin);
        Historique lecteur(chemin, Acces::Lecture);
        EXPECT_TRUE(seconde.Ouverte()) << seconde.Erreur();
        EXPECT_EQ(seconde.MisDeCote(), "");
        EXPECT_EQ(lecteur.NombreParties(5), 1);
    }
    EXPECT_EQ(VerrousDuProcessus(chemin), avant);
    EXPECT_TRUE(enregistreur.Enregistrer(UnePartie(6)));
}

// The reader's opening makes nothing, checks nothing, moves nothing, and never writes.
TEST_F(Verrous, LOuvertureDeLecteurNeCreeNiNeChangeRien)
{
    {
        Historique absent(chemin, Acces::Lecture);
        EXPECT_FALSE(absent.Ouverte());
        EXPECT_EQ(absent.Erreur(), "");
        EXPECT_TRUE(Contenu().empty()) << "un lecteur a créé un fichier";
    }
    Ecrire(chemin, "pas une base de données");
    {
        Historique illisible(chemin, Acces::Lecture);
        EXPECT_FALSE(illisible.Ouverte());
        EXPECT_NE(illisible.Erreur(), "");
        EXPECT_EQ(illisible.MisDeCote(), "");
        EXPECT_EQ(Lire(chemin), "pas une base de données");
    }
    std::filesystem::remove(chemin);
    {
        Historique base(chemin);
        ASSERT_TRUE(base.Enregistrer(UnePartie(9)));
    }
    Historique lecteur(chemin, Acces::Lecture);
    ASSERT_TRUE(lecteur.Ouverte()) << lecteur.Erreur();
    EXPECT_EQ(lecteur.NombreParties(9), 1);
    EXPECT_FALSE(lecteur.Enregistrer(UnePartie(10)));
    EXPECT_NE(lecteur.Erreur(), "");
    EXPECT_FALSE(lecteur.Occupee());
    EXPECT_EQ(lecteur.NombreParties(10), 0);
}

// Another program holding the write lock: the call fails as "occupied", the caller keeps
// its connection, and the same connection writes once the lock is gone.
TEST_F(Verrous, UnVerrouDAutruiSeDitOccupe)
{
    Historique base(chemin);
    ASSERT_TRUE(base.Enregistrer(UnePartie(1)));
    base.DelaiOccupation(std::chrono::milliseconds(50));
    sqlite3* autre = nullptr;
    ASSERT_EQ(sqlite3_open_v2(chemin.c_str(), &autre, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(autre, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(base.Enregistrer(UnePartie(2)));
    EXPECT_TRUE(base.Occupee()) << base.Erreur();
    sqlite3_exec(autre, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(autre);
    EXPECT_TRUE(base.Enregistrer(UnePartie(2))) << base.Erreur();
    EXPECT_FALSE(base.Occupee());
    // any other failure is not: a folder in the file's place
    std::filesystem::create_directory(Chemin("dossier.sqlite"));
    Historique dossierALaPlace(Chemin("dossier.sqlite"));
    EXPECT_FALSE(dossierALaPlace.Enregistrer(UnePartie(3)));
    EXPECT_FALSE(dossierALaPlace.Occupee());
}

} // namespace
} // namespace vz::historique
