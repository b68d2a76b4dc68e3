// The journal beside the history: checkpointed so that parties.sqlite alone holds every
// game, and, when a stopped program left it damaged, copied aside before SQLite replays
// what it can and writes over the rest.
#include "dossier_historique.h"

#include "history/historique.h"

#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace vz::historique {
namespace {

using test::DossierHistorique;

class Journal : public DossierHistorique {
protected:
    // Copies a file in a child process: a descriptor closed there drops none of the locks
    // this process's connections hold.
    static bool CopierAPart(const std::string& source, const std::string& destination)
    {
        const pid_t pid = ::fork();
        if (pid == 0) {
            std::error_code erreur;
            std::filesystem::copy_file(source, destination, erreur);
            ::_exit(erreur ? 1 : 0);
        }
        int statut = 0;
        return pid > 0 && ::waitpid(pid, &statut, 0) == pid && WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
    }

    // The games a copy of parties.sqlite holds, read alone: no -wal beside it.
    int PartiesDansLaCopieSeule()
    {
        const std::string copie = Chemin("copie-" + std::to_string(++copies_) + ".sqlite");
        if (!CopierAPart(chemin, copie))
            return -1;
        sqlite3* base = nullptr;
        int n = -1;
        if (sqlite3_open_v2(copie.c_str(), &base, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* requete = nullptr;
            if (sqlite3_prepare_v2(base, "SELECT COUNT(*) FROM parties", -1, &requete, nullptr) == SQLITE_OK &&
                sqlite3_step(requete) == SQLITE_ROW)
                n = sqlite3_column_int(requete, 0);
            sqlite3_finalize(requete);
        }
        sqlite3_close(base);
        return n;
    }

    // A history whose games are all still in its journal, as a program killed mid-session
    // leaves it: its file and its -wal, each game written in several commits.
    std::pair<std::string, std::string> JournalDeParties(int parties)
    {
        const std::string source = Chemin("source.sqlite");
        { Historique base(source); } // the schema, checkpointed into the file
        sqlite3* base = nullptr;
        EXPECT_EQ(sqlite3_open(source.c_str(), &base), SQLITE_OK);
        sqlite3_wal_autocheckpoint(base, 0);
        for (int p = 0; p < parties; ++p) {
            const std::string cle = "'partie-" + std::to_string(p) + "'";
            std::string sql = "INSERT INTO parties (cle, donne, debut, pid) VALUES (" + cle + ", " + std::to_string(p) +
                              ", '2026-12-13T10:00:00', 0);";
            EXPECT_EQ(sqlite3_exec(base, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
            for (int coup = 1; coup <= 4; ++coup) {
                sql = "UPDATE parties SET coups = coups || ' " + std::to_string(coup) + ",1', score = " +
                      std::to_string(coup * 10) + ", etat = " + (coup == 4 ? "1" : "0") + " WHERE cle = " + cle + ";";
                EXPECT_EQ(sqlite3_exec(base, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
            }
        }
        auto octets = std::make_pair(Lire(source), Lire(source + "-wal"));
        sqlite3_close(base);
        return octets;
    }

    int copies_ = 0;
};

// Games recorded while a reader (Mes parties) keeps the file open: after a checkpoint, and
// after the writer closes, a copy of parties.sqlite alone holds every game.
TEST_F(Journal, LeFichierSeulTientToutesLesParties)
{
    auto ecrivain = std::make_unique<Historique>(chemin);
    ASSERT_TRUE(ecrivain->Enregistrer(UnePartie(1)));
    Historique lecteur(chemin, Acces::Lecture);
    ASSERT_TRUE(lecteur.Ouverte()) << lecteur.Erreur();
    for (int i = 2; i <= 4; ++i)
        ASSERT_TRUE(ecrivain->Enregistrer(UnePartie(static_cast<std::uint32_t>(i), 30)));
    EXPECT_TRUE(ecrivain->Consolider(false));
    EXPECT_EQ(PartiesDansLaCopieSeule(), 4);
    for (int i = 5; i <= 8; ++i)
        ASSERT_TRUE(ecrivain->Enregistrer(UnePartie(static_cast<std::uint32_t>(i), 30)));
    EXPECT_EQ(lecteur.Parties().size(), 8u);
    ecrivain.reset(); // at quit, Mes parties still open
    EXPECT_EQ(PartiesDansLaCopieSeule(), 8);
    EXPECT_EQ(lecteur.Parties().size(), 8u);
}

// "parties.sqlite-wal.illisible-AAAAMMJJ-HHMMSS"
bool NomDeCopie(const std::string& nom)
{
    const std::string debut = "parties.sqlite-wal.illisible-";
    if (nom.size() != debut.size() + 15 || nom.compare(0, debut.size(), debut) != 0)
        return false;
    for (std::size_t i = debut.size(); i < nom.size(); ++i)
        if (i == debut.size() + 8 ? nom[i] != '-' : !std::isdigit(static_cast<unsigned char>(nom[i])))
            return false;
    return true;
}

// A journal of seven games left by a program that stopped, damaged as a crash or a disk
// leaves them. What SQLite cannot replay is kept in a copy and the player told; when it
// replays everything the journal holds, no copy is left and nothing is said.
TEST_F(Journal, UnJournalAbimeEstGardeDeCote)
{
    const auto [base, journal] = JournalDeParties(7);
    ASSERT_GT(journal.size(), 20000u);
    struct Cas {
        const char* nom;
        std::function<std::string(std::string)> abimer;
        bool garde;
    };
    const Cas cas[] = {
        {"intact", [](std::string j) { return j; }, false},
        {"32 octets sur l'en-tête",
         [](std::string j) {
             for (int i = 0; i < 32; ++i)
                 j[static_cast<std::size_t>(i)] = static_cast<char>(0xA5 ^ i);
             return j;
         },
         true},
        {"64 octets au hasard au milieu",
         [](std::string j) {
             std::mt19937 hasard(27);
             for (std::size_t i = j.size() / 2; i < j.size() / 2 + 64; ++i)
                 j[i] = static_cast<char>(hasard());
             return j;
         },
         true},
        // What is past the cut is in no copy either: SQLite replays every whole frame,
        // so there is nothing more to keep.
        {"coupé en deux", [](std::string j) { return j.substr(0, j.size() / 2); }, false},
    };
    int numero = 0;
    // Whichever connection of the process comes first: the recorder's, or Mes parties'.
    for (const Acces acces : {Acces::Ecriture, Acces::Lecture})
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        SCOPED_TRACE(acces == Acces::Lecture ? "ouvert d'abord pour être lu" : "ouvert d'abord pour écrire");
        const std::string dossierCas = Chemin("cas" + std::to_string(++numero));
        std::filesystem::create_directory(dossierCas);
        chemin = dossierCas + "/parties.sqlite";
        const std::string abime = c.abimer(journal);
        Ecrire(chemin, base);
        Ecrire(chemin + "-wal", abime);

        Historique historique(chemin, acces);
        ASSERT_TRUE(historique.Ouverte()) << historique.Erreur();
        EXPECT_EQ(historique.MisDeCote(), "");
        std::vector<std::string> copies;
        for (const auto& nom : Noms(dossierCas))
            if (nom.find("-wal.illisible") != std::string::npos)
                copies.push_back(nom);
        const auto parties = historique.Parties();
        if (c.garde) {
            ASSERT_EQ(copies.size(), 1u);
            EXPECT_TRUE(NomDeCopie(copies[0])) << copies[0];
            EXPECT_EQ(Lire(dossierCas + "/" + copies[0]), abime) << "la copie doit garder le journal tel quel";
            EXPECT_NE(historique.Avis().find(dossierCas + "/" + copies[0]), std::string::npos) << historique.Avis();
            EXPECT_LT(parties.size(), 7u);
        } else {
            EXPECT_TRUE(copies.empty()) << copies.front();
            EXPECT_EQ(historique.Avis(), "");
            if (std::string(c.nom) == "intact") {
                EXPECT_EQ(parties.size(), 7u);
                for (const Partie& p : parties)
                    EXPECT_EQ(p.etat, Etat::Terminee) << p.cle;
            } else {
                EXPECT_GT(parties.size(), 0u);
            }
        }
        // A second opening in the same run does not look at the journal again.
        Historique encore(chemin);
        EXPECT_EQ(encore.Avis(), "");
    }
}

// The journal of a copy of the game still running is its live journal, not one left
// behind: it is neither copied nor judged, whatever its bytes.
TEST_F(Journal, LeJournalDUneAutreCopieEnCoursNEstPasTouche)
{
    const auto [base, journal] = JournalDeParties(3);
    std::string abime = journal;
    for (int i = 0; i < 32; ++i)
        abime[static_cast<std::size_t>(i)] = 'x'; // as it would be judged if it were left behind
    const std::string dossierCas = Chemin("tenu");
    std::filesystem::create_directory(dossierCas);
    chemin = dossierCas + "/parties.sqlite";
    Ecrire(chemin, base);
    Ecrire(chemin + "-wal", abime);

    int pret[2], fin[2];
    ASSERT_EQ(::pipe(pret), 0);
    ASSERT_EQ(::pipe(fin), 0);
    const pid_t autre = ::fork();
    ASSERT_GE(autre, 0);
    if (autre == 0) {
        // the other copy: opens the history, holds it until told
        sqlite3* connexion = nullptr;
        bool bon = sqlite3_open_v2(chemin.c_str(), &connexion, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                   sqlite3_exec(connexion, "SELECT COUNT(*) FROM parties", nullptr, nullptr, nullptr) == SQLITE_OK;
        char c = bon ? 'o' : 'n';
        if (::write(pret[1], &c, 1) != 1 || ::read(fin[0], &c, 1) != 1)
            bon = false;
        ::_exit(bon ? 0 : 1);
    }
    char reponse = 0;
    ASSERT_EQ(::read(pret[0], &reponse, 1), 1);
    EXPECT_EQ(reponse, 'o');
    {
        Historique historique(chemin, Acces::Lecture);
        EXPECT_TRUE(historique.Ouverte()) << historique.Erreur();
        EXPECT_EQ(historique.Avis(), "");
    }
    for (const auto& nom : Noms(dossierCas))
        EXPECT_EQ(nom.find("-wal.illisible"), std::string::npos) << nom;
    ASSERT_EQ(::write(fin[1], "f", 1), 1);
    int statut = 0;
    EXPECT_EQ(::waitpid(autre, &statut, 0), autre);
    EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
    for (int fd : {pret[0], pret[1], fin[0], fin[1]})
        ::close(fd);
}

} // namespace
} // namespace vz::historique
