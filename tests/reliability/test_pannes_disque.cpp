// Faults of the file system under the settings file: a full disk, a read-only folder, a link loop.
//
// The file-level cases that need no mount (read-only file, missing folder, a folder at
// the path, a file-size limit) are in tests/settings; these need a real file system in
// the state the player's disk can be in.
#include "dossier_essai.h"
#include "montage.h"

#include "settings/dossier.h"
#include "settings/modini.h"

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vz::test {
namespace {

class PannesDisque : public DossierEssai {
protected:
    PannesDisque()
    {
        ancien.Cumul = 4321;
        ancien.Nparties = 12;
        ancien.Best = 1050;
        ancien.Figure = "3";
        ancien.Fond = "12648384";
        ancien.Perso = {"", "/home/joueur/a.ico", "", "", "", ""};
        nouveau = ancien;
        nouveau.Cumul = 5000;
        nouveau.Nparties = 13;
        // Three pages of text, so that a disk with one free page takes part of it.
        for (int k = 1; k <= 3; ++k)
            nouveau.Perso[k] = "/home/joueur/" + std::string(3000, static_cast<char>('a' + k)) + ".ico";
    }
    ~PannesDisque() override
    {
        if (monte)
            Demonter(disque);
    }

    // A tmpfs at disque, or false when this machine does not let the tests mount.
    bool Monter(std::size_t octets, const std::string& autres = {})
    {
        std::filesystem::create_directory(disque);
        monte = MonterTmpfs(disque, octets, autres);
        return monte;
    }

    // What a start-up would load from the folder now.
    ModIni Charge() const
    {
        ModIni s;
        ChargerIni(s, disque);
        return s;
    }

    static void AttendreMemes(const ModIni& a, const ModIni& b)
    {
        EXPECT_EQ(a.Cumul, b.Cumul);
        EXPECT_EQ(a.Nparties, b.Nparties);
        EXPECT_EQ(a.Best, b.Best);
        EXPECT_EQ(a.Figure, b.Figure);
        EXPECT_EQ(a.Fond, b.Fond);
        EXPECT_EQ(a.Perso, b.Perso);
    }

    std::string disque = Chemin("disque");
    bool monte = false;
    ModIni ancien;
    ModIni nouveau;
};

// A save on a full disk must fail, say so, and leave the last good file and nothing
// else: a file truncated at the first full page would lose every statistic.
TEST_F(PannesDisque, AFullDiskFailsTheSaveAndKeepsTheOldFileWhole)
{
    if (!MontagesPossibles()) {
        // No mounting here: a file-size limit stands in for the full disk.
        ancien.CheminIni = nouveau.CheminIni = Chemin("Voriko.ini");
        ASSERT_TRUE(SauveIni(ancien));
        const pid_t enfant = ::fork();
        ASSERT_GE(enfant, 0);
        if (enfant == 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            struct rlimit limite {4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &limite);
            ::_exit(SauveIni(nouveau) ? 1 : 0);
        }
        int etat = 0;
        ASSERT_EQ(::waitpid(enfant, &etat, 0), enfant);
        EXPECT_TRUE(WIFEXITED(etat) && WEXITSTATUS(etat) == 0) << "the save must report the failure";
        EXPECT_EQ(Lire(ancien.CheminIni), DixLignes(ancien));
        GTEST_SKIP() << "mounting is not allowed here: checked with a file-size limit instead";
    }

    struct Cas {
        const char* nom;
        int pagesLibres;
        const char* options;
    };
    const Cas cas[] = {
        {"no page left", 0, ""},
        {"room for the first page of the new file only", 1, ""},
        {"room for two pages", 2, ""},
        {"no inode left for the new file", 8, "nr_inodes=3"}, // root, the old file, the filler
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ASSERT_TRUE(Monter(256 * 1024, c.options));
        ancien.CheminIni = nouveau.CheminIni = disque + "/Voriko.ini";
        ASSERT_TRUE(SauveIni(ancien));
        const std::string bourre = disque + "/bourre";
        Remplir(bourre, c.pagesLibres);

        EXPECT_FALSE(SauveIni(nouveau));
        EXPECT_EQ(Lire(ancien.CheminIni), DixLignes(ancien));
        EXPECT_EQ(Noms(disque), (std::vector<std::string>{"Voriko.ini", "bourre"})) << "no temporary left";
        AttendreMemes(Charge(), ancien);

        // Room again: the next save goes through with everything the store holds.
        std::filesystem::remove(bourre);
        EXPECT_TRUE(SauveIni(nouveau));
        EXPECT_EQ(Lire(nouveau.CheminIni), DixLignes(nouveau));
        AttendreMemes(Charge(), nouveau);
        Demonter(disque);
        monte = false;
    }
}

// A folder that cannot be written (a read-only mount: permission bits do not stop
// root): loading works, every save fails and leaves the file, and the program's
// folder moves to the per-user folder, where saving works.
TEST_F(PannesDisque, AReadOnlyFolderLoadsAndKeepsItsFile)
{
    if (!MontagesPossibles()) {
        if (::geteuid() == 0)
            GTEST_SKIP() << "root writes into any folder and mounting is not allowed here";
        std::filesystem::create_directory(disque);
    } else {
        ASSERT_TRUE(Monter(64 * 1024));
    }
    ancien.CheminIni = nouveau.CheminIni = disque + "/Voriko.ini";
    ASSERT_TRUE(SauveIni(ancien));
    if (monte)
        ASSERT_TRUE(RemonterLectureSeule(disque, true));
    else
        std::filesystem::permissions(disque, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);

    AttendreMemes(Charge(), ancien);
    EXPECT_FALSE(SauveIni(nouveau));
    EXPECT_EQ(Lire(ancien.CheminIni), DixLignes(ancien));
    EXPECT_EQ(Noms(disque), std::vector<std::string>{"Voriko.ini"});
    EXPECT_FALSE(DossierModifiable(disque));

    FaitsDossier faits;
    faits.dossierExecutable = disque;
    faits.executableModifiable = DossierModifiable(disque);
    faits.xdgConfigHome = Chemin("config");
    const std::string dossierProgramme = DossierProgramme(faits);
    EXPECT_EQ(dossierProgramme, Chemin("config") + "/voriko-zentap");
    ModIni ailleurs = nouveau;
    ChargerIni(ailleurs, dossierProgramme);
    EXPECT_TRUE(SauveIni(ailleurs));

    if (monte) {
        ASSERT_TRUE(RemonterLectureSeule(disque, false));
        EXPECT_TRUE(SauveIni(nouveau));
        AttendreMemes(Charge(), nouveau);
    }
}

// A settings path that is a loop of links: nothing can be read, so the numbers keep
// their values and the texts read as empty, as for keys that are missing; the save
// replaces the link at the path and writes through no link.
TEST_F(PannesDisque, ALinkLoopLoadsNothingAndIsReplacedBySaving)
{
    std::filesystem::create_directory(disque);
    struct Cas {
        const char* nom;
        std::vector<std::pair<std::string, std::string>> liens; // name -> target
    };
    const Cas cas[] = {
        {"the file links to itself", {{"Voriko.ini", "Voriko.ini"}}},
        {"a loop of two behind the file", {{"Voriko.ini", "a"}, {"a", "b"}, {"b", "a"}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        for (const auto& nom : Noms(disque))
            std::filesystem::remove(disque + "/" + nom);
        for (const auto& [nom, cible] : c.liens)
            ASSERT_EQ(::symlink(cible.c_str(), (disque + "/" + nom).c_str()), 0);

        ModIni charge = ancien;
        ChargerIni(charge, disque);
        EXPECT_EQ(charge.CheminIni, disque + "/Voriko.ini");
        ModIni attendu = ancien;
        attendu.Figure = attendu.Fond = "";
        attendu.Perso = {};
        AttendreMemes(charge, attendu);

        ASSERT_TRUE(SauveIni(charge));
        struct stat st {};
        ASSERT_EQ(::lstat(charge.CheminIni.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(Lire(charge.CheminIni), DixLignes(attendu));
        for (const auto& [nom, cible] : c.liens) {
            if (nom != "Voriko.ini") {
                std::error_code erreur;
                EXPECT_TRUE(std::filesystem::is_symlink(disque + "/" + nom, erreur)) << nom;
            }
        }
    }
}

} // namespace
} // namespace vz::test
