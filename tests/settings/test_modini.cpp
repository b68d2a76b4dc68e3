// The settings file: lookups, appends, the whole-file save, the loading of the store and
// the statistics read back.
#include "dossier_temporaire.h"
#include "pannes.h"

#include "settings/modini.h"
#include "settings/texte_ini.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vz::test {
namespace {

using namespace std::string_literals;

std::string Lignes(int de, int a, const std::string& prefixe)
{
    std::string texte;
    for (int k = de; k <= a; ++k)
        texte += prefixe + std::to_string(k) + "=" + std::to_string(k) + "\r\n";
    return texte;
}

// ---- LireIni ----

class LireIni_ : public DossierTemporaire {};

TEST_F(LireIni_, FileContentsAndKeys)
{
    struct Cas {
        const char* nom;
        std::string contenu;
        std::string cle;
        std::string attendu;
    };
    // The longest line a save writes, and one byte more.
    const std::string plusLongue = "Perso1=" + std::string(kLigneIniMax - 7, 'a');
    std::string deuxCentsLongues;
    for (int k = 1; k <= 200; ++k) {
        const std::string cle = "Cle" + std::to_string(k) + "=";
        deuxCentsLongues += cle + std::string(kLigneIniMax - cle.size(), 'v') + "\r\n";
    }
    const Cas cas[] = {
        {"absent key, short file", "Cumul=1\r\nBest=2\r\n", "Fond", ""},
        {"absent key, long file", Lignes(1, 300, "Cle"), "Fond", ""},
        {"key on line 201 is found", Lignes(1, 200, "Cle") + "Fond=x\r\n", "Fond", "x"},
        {"key first on line 202 is not", Lignes(1, 201, "Cle") + "Fond=x\r\n", "Fond", ""},
        {"first of two lines wins", "Best=1\r\nBest=2\r\n", "Best", "1"},
        {"a line that begins with the key matches", "Bestx=7\r\n", "Best", "7"},
        {"a line without = yields itself", "Best\r\n", "Best", "Best"},
        {"keys are case-sensitive", "best=7\r\n", "Best", ""},
        {"a blank before the key", " Best=7\r\n", "Best", ""},
        {"blanks after = are kept", "Fond= 255\r\n", "Fond", " 255"},
        {"= inside a value", "Perso1=C:\\a=b.ico\r\n", "Perso1", "C:\\a=b.ico"},
        {"the empty key matches line 1", "Cumul=5\r\nBest=7\r\n", "", "5"},
        {"LF alone does not end a line", "Cumul=5\nBest=7\n", "Best", ""},
        {"LF alone belongs to the value", "Cumul=5\nBest=7\n", "Cumul", "5\nBest=7\n"},
        {"CR alone ends a line", "Cumul=5\rBest=7\r", "Best", "7"},
        {"CR CR LF: an empty line between", "A=1\r\r\nBest=7", "Best", "7"},
        {"last line without terminator", "A=1\r\nBest=7", "Best", "7"},
        {"empty value", "Figure=\r\n", "Figure", ""},
        {"empty file", "", "Best", ""},
        {"empty key, empty file", "", "", ""},
        {"NUL bytes do not stop the reading", "Cu\0mul=1\r\nBest=7\r\n"s, "Best", "7"},
        {"Windows-1252 value read as such", "Perso1=C:\\\xE9t\xE9\x80.ico\r\n", "Perso1",
         "C:\\\u00E9t\u00E9\u20AC.ico"},
        {"UTF-8 value kept", "Perso1=/home/l\u00E9a/\u00E9t\u00E9.png\r\n", "Perso1",
         "/home/l\u00E9a/\u00E9t\u00E9.png"},
        {"the longest line is whole", plusLongue + "\r\n", "Perso1", std::string(kLigneIniMax - 7, 'a')},
        {"a longer line's value reads as empty", plusLongue + "b\r\nBest=7\r\n", "Perso1", ""},
        {"lines after a long line are read", plusLongue + "b\r\nBest=7\r\n", "Best", "7"},
        {"line 201 is read after 200 of the longest", deuxCentsLongues + "Fond=x\r\n", "Fond", "x"},
        {"a key longer than the line does not match", "Bes\r\n", "Best", ""},
    };
    for (const Cas& c : cas) {
        Ecrire(Chemin("Voriko.ini"), c.contenu);
        EXPECT_EQ(LireIni(c.cle, Chemin("Voriko.ini")), c.attendu) << c.nom;
    }
}

TEST_F(LireIni_, ReadingIsBoundedOnHugeFilesWithoutCr)
{
    // Twenty MiB without a CR: only the first MiB is looked at, so the key after it is
    // not found, and the lookup stays cheap.
    Ecrire(Chemin("Voriko.ini"), std::string(20 << 20, 'x') + "\rBest=7\r\n");
    EXPECT_EQ(LireIni("Best", Chemin("Voriko.ini")), "");
    EXPECT_EQ(LireIni("x", Chemin("Voriko.ini")), "");
    std::string binaire(1 << 20, '\0');
    for (std::size_t k = 0; k < binaire.size(); ++k)
        binaire[k] = static_cast<char>((k * 7919) % 251);
    Ecrire(Chemin("Voriko.ini"), binaire);
    EXPECT_EQ(LireIni("Best", Chemin("Voriko.ini")), "");
}

TEST_F(LireIni_, WhatIsNoFileYieldsEmptyText)
{
    EXPECT_EQ(LireIni("Best", Chemin("absent.ini")), "");
    EXPECT_EQ(LireIni("Best", dossier), "");
    ASSERT_EQ(::mkfifo(Chemin("fifo").c_str(), 0644), 0);
    EXPECT_EQ(LireIni("Best", Chemin("fifo")), ""); // and does not wait for a writer
    EXPECT_EQ(LireIni("", "/dev/zero"), "");
}

// ---- EcrireIni ----

class EcrireIni_ : public DossierTemporaire {};

TEST_F(EcrireIni_, AppendsOneLineInCrLf)
{
    const std::string chemin = Chemin("Voriko.ini");
    EXPECT_TRUE(EcrireIni("Perso1", chemin, ""));
    EXPECT_TRUE(EcrireIni("Best", chemin, -5));
    EXPECT_TRUE(EcrireIni("Cumul", chemin, 0));
    EXPECT_TRUE(EcrireIni("Fond", chemin, "a=b \u00E9"));
    EXPECT_EQ(Lire(chemin), "Perso1=\r\nBest=-5\r\nCumul=0\r\nFond=a=b \u00E9\r\n");
}

TEST_F(EcrireIni_, FailsWhereNothingCanBeWritten)
{
    EXPECT_FALSE(EcrireIni("Best", Chemin("absent/Voriko.ini"), 1));
    EXPECT_FALSE(std::filesystem::exists(Chemin("absent")));

    // A link at the path is not followed: its target stays as it was.
    Ecrire(Chemin("cible"), "garder\r\n");
    ASSERT_EQ(::symlink(Chemin("cible").c_str(), Chemin("lien").c_str()), 0);
    EXPECT_FALSE(EcrireIni("Best", Chemin("lien"), 1));
    EXPECT_EQ(Lire(Chemin("cible")), "garder\r\n");

    ASSERT_EQ(::mkfifo(Chemin("fifo").c_str(), 0644), 0);
    EXPECT_FALSE(EcrireIni("Best", Chemin("fifo"), 1)); // and does not wait for a reader
}

// A write that fails once, as a busy or interrupted file system may, is made once more
// and the line reaches the file; without the second try the save would be lost. Two
// failures reach the caller, and there is no third try. A failed close counts as a
// failed write: its line may be in the file already, and the second try appends it
// again (lookups take the first).
TEST_F(EcrireIni_, OneFailureIsTriedOnceMore)
{
    struct Cas {
        const char* nom;
        Appel appel;
        const char* apresUnEchec;
        const char* apresDeuxEchecs;
    };
    const Cas cas[] = {
        {"open", Appel::Ouverture, "Best=7\r\n", "Best=7\r\n"},
        {"close", Appel::Fermeture, "Best=7\r\nBest=7\r\n", "Best=7\r\nBest=7\r\nCumul=1\r\nCumul=1\r\n"},
    };
    const std::string chemin = Chemin("Voriko.ini");
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        std::filesystem::remove(chemin);
        FaireEchouer(c.appel, chemin, EIO, 1);
        EXPECT_TRUE(EcrireIni("Best", chemin, 7));
        EXPECT_EQ(EchecsRestants(c.appel), 0) << "the fault was not met";
        EXPECT_EQ(Lire(chemin), c.apresUnEchec);

        FaireEchouer(c.appel, chemin, EIO, 3);
        EXPECT_FALSE(EcrireIni("Cumul", chemin, 1));
        EXPECT_EQ(EchecsRestants(c.appel), 1) << "two tries, not one or three";
        EXPECT_EQ(Lire(chemin), c.apresDeuxEchecs);
        EXPECT_EQ(FermeturesRepetees(), 0) << "a failed close was retried";
        EXPECT_EQ(OuvertsSur(chemin), 0);
        ToutRetablir();
    }
}

// ---- SauveIni ----

class SauveIni_ : public DossierTemporaire {
protected:
    SauveIni_()
    {
        store.Cumul = 1234;
        store.Nparties = 7;
        store.Best = -3;
        store.Figure = "";
        store.Fond = "255";
        store.Perso = {"jamais", "/a/r\u00E9.png", "", "/b=c.ico", "", "/e.gif"};
        store.CheminIni = Chemin("Voriko.ini");
    }
    ~SauveIni_() override { ToutRetablir(); }
    static constexpr const char* kAncien = "Cumul=5\r\nNparties=1\r\nBest=5\r\n";
    static constexpr const char* kAttendu = "Cumul=1234\r\nNparties=7\r\nBest=-3\r\nFigure=\r\nFond=255\r\n"
                                            "Perso1=/a/r\u00E9.png\r\nPerso2=\r\nPerso3=/b=c.ico\r\n"
                                            "Perso4=\r\nPerso5=/e.gif\r\n";
    mode_t Mode(const std::string& chemin)
    {
        struct stat st {};
        EXPECT_EQ(::lstat(chemin.c_str(), &st), 0);
        return st.st_mode;
    }

    ModIni store;
};

TEST_F(SauveIni_, WritesExactlyTheTenLines)
{
    Ecrire(store.CheminIni, "Autre=1\r\nBest=9\r\nBest=8\r\n" + Lignes(1, 50, "X"));
    ASSERT_TRUE(SauveIni(store));
    EXPECT_EQ(Lire(store.CheminIni), kAttendu);
    EXPECT_EQ(Contenu(), std::vector<std::string>{"Voriko.ini"}); // no temporary left
}

// A save killed halfway leaves its temporary behind; without a clean-up they would pile
// up beside the settings file, one per crash.
TEST_F(SauveIni_, RemovesTemporariesOfDeadSavesOnly)
{
    const pid_t mort = ::fork();
    if (mort == 0)
        ::_exit(0);
    ASSERT_GT(mort, 0);
    ASSERT_EQ(::waitpid(mort, nullptr, 0), mort);
    const std::string vivant = std::to_string(::getpid());
    const std::vector<std::string> gardes = {
        "Voriko.ini." + vivant + ".1.0.tmp",              // a save of a running game
        "Voriko.ini.notes.tmp",                           // not one of ours
        "Autre.ini." + std::to_string(mort) + ".1.0.tmp", // another file's
    };
    for (const std::string& nom : gardes)
        Ecrire(Chemin(nom), "x");
    Ecrire(Chemin("Voriko.ini." + std::to_string(mort) + ".3.5f.tmp"), "Cumul=1\r\n");

    ASSERT_TRUE(SauveIni(store));
    std::vector<std::string> attendus = gardes;
    attendus.push_back("Voriko.ini");
    std::sort(attendus.begin(), attendus.end());
    EXPECT_EQ(Contenu(), attendus);
}

TEST_F(SauveIni_, ACarriageReturnInAValueCannotForgeALine)
{
    store.Perso[1] = "/a\rPerso2=/forged.png";
    ASSERT_TRUE(SauveIni(store));
    EXPECT_EQ(LireIni("Perso1", store.CheminIni), "/aPerso2=/forged.png");
    EXPECT_EQ(LireIni("Perso2", store.CheminIni), "");
}

TEST_F(SauveIni_, CreatesAMissingFileAndKeepsTheModeOfAnOldOne)
{
    ASSERT_TRUE(SauveIni(store)); // first run, or the file deleted by hand
    EXPECT_EQ(Lire(store.CheminIni), kAttendu);
    const mode_t masque = ::umask(0);
    ::umask(masque);
    EXPECT_EQ(Mode(store.CheminIni) & 07777, 0644 & ~masque);

    ASSERT_EQ(::chmod(store.CheminIni.c_str(), 0600), 0);
    store.Best = 99;
    ASSERT_TRUE(SauveIni(store));
    EXPECT_EQ(Mode(store.CheminIni) & 07777, 0600u);
    EXPECT_EQ(LireIni("Best", store.CheminIni), "99");
}

TEST_F(SauveIni_, AReadOnlyFileIsNotReplaced)
{
    Ecrire(store.CheminIni, kAncien);
    ASSERT_EQ(::chmod(store.CheminIni.c_str(), 0444), 0);
    EXPECT_FALSE(SauveIni(store)); // even for root, who could write it
    EXPECT_EQ(Lire(store.CheminIni), kAncien);
    EXPECT_EQ(Contenu(), std::vector<std::string>{"Voriko.ini"});
}

TEST_F(SauveIni_, FailsWithoutTouchingAnythingWhereNoFileCanBe)
{
    store.CheminIni = Chemin("absent/Voriko.ini");
    EXPECT_FALSE(SauveIni(store));
    store.CheminIni = "";
    EXPECT_FALSE(SauveIni(store));
    ASSERT_TRUE(std::filesystem::create_directory(Chemin("dossier.ini")));
    store.CheminIni = Chemin("dossier.ini");
    EXPECT_FALSE(SauveIni(store));
    EXPECT_TRUE(std::filesystem::is_directory(Chemin("dossier.ini")));
    EXPECT_EQ(Contenu(), std::vector<std::string>{"dossier.ini"});
}

TEST_F(SauveIni_, ALinkIsReplacedAndItsTargetNeverWritten)
{
    Ecrire(Chemin("cible"), kAncien);
    ASSERT_EQ(::symlink(Chemin("cible").c_str(), store.CheminIni.c_str()), 0);
    ASSERT_TRUE(SauveIni(store));
    EXPECT_EQ(Lire(Chemin("cible")), kAncien);
    EXPECT_TRUE(S_ISREG(Mode(store.CheminIni)));
    EXPECT_EQ(Lire(store.CheminIni), kAttendu);
}

TEST_F(SauveIni_, AWriteFailingMidwayKeepsTheOldFileWhole)
{
    Ecrire(store.CheminIni, kAncien);
    store.Perso[1] = std::string(3000, 'p'); // the new content is larger than the limit
    const pid_t enfant = ::fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
        // A full disk, as far as this process can tell: writes past 1000 bytes fail
        // with EFBIG instead of killing the process.
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limite {1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limite);
        ::_exit(SauveIni(store) ? 1 : 0);
    }
    int etat = 0;
    ASSERT_EQ(::waitpid(enfant, &etat, 0), enfant);
    ASSERT_TRUE(WIFEXITED(etat));
    EXPECT_EQ(WEXITSTATUS(etat), 0) << "the save must report the failure";
    EXPECT_EQ(Lire(store.CheminIni), kAncien);
    EXPECT_EQ(Contenu(), std::vector<std::string>{"Voriko.ini"}) << "the partial file must go";
}

// The new content is on the disk only once fsync succeeded, and close may report a
// write that failed late (a full disk, a network file system): renaming such a file
// over the old one could leave a crash with an empty settings file and lose every
// statistic. Either failure is the save's failure, the old file stays as it was and no
// temporary is left behind. A close that failed is not retried, EINTR included: Linux
// has released the descriptor already.
TEST_F(SauveIni_, AFailedFsyncOrCloseKeepsTheOldFileAndReachesTheCaller)
{
    struct Cas {
        const char* nom;
        Appel appel;
        int erreur;
    };
    const Cas cas[] = {
        {"fsync, I/O error", Appel::Synchronisation, EIO},
        {"fsync, disk full", Appel::Synchronisation, ENOSPC},
        {"close, I/O error", Appel::Fermeture, EIO},
        {"close, interrupted", Appel::Fermeture, EINTR},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Ecrire(store.CheminIni, kAncien);
        // The temporary's name begins with the settings file's, so the fault meets it.
        FaireEchouer(c.appel, store.CheminIni, c.erreur, 1);
        EXPECT_FALSE(SauveIni(store));
        EXPECT_EQ(EchecsRestants(c.appel), 0) << "the fault was not met";
        EXPECT_EQ(Lire(store.CheminIni), kAncien);
        EXPECT_EQ(Contenu(), std::vector<std::string>{"Voriko.ini"}) << "the temporary must go";
        EXPECT_EQ(FermeturesRepetees(), 0) << "a failed close was retried";
        EXPECT_EQ(OuvertsSur(store.CheminIni), 0) << "a descriptor was left open";
        ToutRetablir();

        ASSERT_TRUE(SauveIni(store)); // nothing of the failure lingers
        EXPECT_EQ(Lire(store.CheminIni), kAttendu);
    }
}

// ---- ChargerIni ----

class ChargerIni_ : public DossierTemporaire {};

TEST_F(ChargerIni_, PathOfTheFileAndNoFile)
{
    struct Cas {
        std::string dossier;
        std::string chemin;
    };
    const Cas cas[] = {
        {dossier, dossier + "/Voriko.ini"},
        {dossier + "/", dossier + "/Voriko.ini"}, // no second separator
        {"/vz-absent-folder", "/vz-absent-folder/Voriko.ini"},
        {"/", "/Voriko.ini"},
    };
    for (const Cas& c : cas) {
        ModIni store;
        store.Best = 4;
        store.Figure = "3";
        ChargerIni(store, c.dossier);
        EXPECT_EQ(store.CheminIni, c.chemin);
        if (!std::filesystem::exists(c.chemin)) {
            EXPECT_EQ(store.Best, 4) << "no file: nothing read";
            EXPECT_EQ(store.Figure, "3");
        }
    }
}

TEST_F(ChargerIni_, LoadsTheTenKeysAndRoundTripsASave)
{
    ModIni ecrit;
    ecrit.Cumul = -2147483647 - 1;
    ecrit.Nparties = 2147483647;
    ecrit.Best = 702;
    ecrit.Figure = "6";
    ecrit.Fond = "16777215";
    ecrit.Perso = {"", "/p/\u00E9t\u00E9.png", "/q=r.ico", "", "/s t.gif", "/u.bmp"};
    ecrit.CheminIni = Chemin("Voriko.ini");
    ASSERT_TRUE(SauveIni(ecrit));

    ModIni lu;
    ChargerIni(lu, dossier);
    EXPECT_EQ(lu.CheminIni, Chemin("Voriko.ini"));
    EXPECT_EQ(lu.Cumul, ecrit.Cumul);
    EXPECT_EQ(lu.Nparties, ecrit.Nparties);
    EXPECT_EQ(lu.Best, ecrit.Best);
    EXPECT_EQ(lu.Figure, ecrit.Figure);
    EXPECT_EQ(lu.Fond, ecrit.Fond);
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(lu.Perso[k], ecrit.Perso[k]) << k;
    EXPECT_EQ(lu.Perso[0], "");
}

// A picture may lie at a path of PATH_MAX - 1 bytes, the longest Linux opens. Reading
// once kept 4096 bytes of a line, so "Perso1=" and such a path was saved, read back
// empty at the next start, and lost at the next save.
TEST_F(ChargerIni_, TheLongestPathsComeBackFromASave)
{
    // A real file at a path of exactly PATH_MAX - 1 bytes, through folders of 200.
    std::string chemin = dossier;
    while (PATH_MAX - 1 - chemin.size() - 1 > 255) {
        chemin += "/" + std::string(200, 'd');
        ASSERT_EQ(::mkdir(chemin.c_str(), 0700), 0) << chemin.size();
    }
    chemin += "/" + std::string(PATH_MAX - 1 - chemin.size() - 1, 'f');
    ASSERT_EQ(chemin.size(), std::size_t{PATH_MAX - 1});
    const int fd = ::open(chemin.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0) << "a path of this length opens";
    ::close(fd);

    ModIni ecrit;
    ecrit.Best = 5;
    // What a hand-edited file can hold and the next save writes again: a line of the
    // longest length under the shortest key.
    ecrit.Figure = std::string(kLigneIniMax - 7, '6');
    ecrit.Fond = std::string(kLigneIniMax - 5, '1');
    for (int k = 1; k <= 5; ++k)
        ecrit.Perso[k] = chemin;
    ecrit.CheminIni = Chemin("Voriko.ini");
    ASSERT_TRUE(SauveIni(ecrit));

    ModIni lu;
    ChargerIni(lu, dossier);
    EXPECT_EQ(lu.Best, 5);
    EXPECT_EQ(lu.Figure, ecrit.Figure);
    EXPECT_EQ(lu.Fond, ecrit.Fond);
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(lu.Perso[k], chemin) << k;

    // A line one byte longer than the longest a save of a real path writes, which no
    // picture can be read from: saved, read back as no path, and the other lines are
    // not disturbed.
    ecrit.Perso[3] = chemin + std::string(kLigneIniMax - 7 - chemin.size() + 1, 'x');
    ASSERT_TRUE(SauveIni(ecrit));
    ModIni relu;
    ChargerIni(relu, dossier);
    EXPECT_EQ(relu.Perso[3], "");
    EXPECT_EQ(relu.Perso[2], chemin);
    EXPECT_EQ(relu.Perso[4], chemin);
    EXPECT_EQ(relu.Best, 5);
}

// Only a file that is surely absent is skipped at start-up. When the existence test
// itself fails, the keys are read all the same: the file may well be readable, and
// skipping it would start the player from empty statistics and lose them at the next
// save. Where it cannot be read (a link loop), each key reads as "".
TEST_F(ChargerIni_, AFailedExistenceTestStillReads)
{
    const std::string chemin = Chemin("Voriko.ini");
    Ecrire(chemin, "Best=9\r\nFigure=2\r\n");
    FaireEchouer(Appel::Existence, chemin, EIO, 1);
    ModIni store;
    ChargerIni(store, dossier);
    EXPECT_EQ(EchecsRestants(Appel::Existence), 0) << "the fault was not met";
    EXPECT_EQ(store.Best, 9);
    EXPECT_EQ(store.Figure, "2");

    // A link to itself: the existence test fails with ELOOP, no root needed.
    ASSERT_EQ(::unlink(chemin.c_str()), 0);
    ASSERT_EQ(::symlink(chemin.c_str(), chemin.c_str()), 0);
    struct stat st;
    ASSERT_NE(::stat(chemin.c_str(), &st), 0);
    ASSERT_EQ(errno, ELOOP);
    ModIni boucle;
    boucle.Best = 4;
    boucle.Figure = "3";
    ChargerIni(boucle, dossier);
    EXPECT_EQ(boucle.Best, 4);     // "" converts to no number: the value stays
    EXPECT_EQ(boucle.Figure, "");  // the text as read
}

TEST_F(ChargerIni_, MissingOrBadValuesKeepWhatTheStoreHad)
{
    Ecrire(Chemin("Voriko.ini"), "Nparties=3\r\nFond=12\r\nNparties=9\r\nPerso2=/a.png\r\n");
    ModIni store;
    store.Cumul = 11;
    store.Figure = "avant";
    ChargerIni(store, dossier);
    EXPECT_EQ(store.Cumul, 11);     // key missing: the value stays
    EXPECT_EQ(store.Nparties, 3);   // the first of two lines
    EXPECT_EQ(store.Best, 0);
    EXPECT_EQ(store.Figure, "");    // texts take what the lookup gives, "" included
    EXPECT_EQ(store.Fond, "12");
    EXPECT_EQ(store.Perso[2], "/a.png");
}

TEST_F(ChargerIni_, WholeNumbersAccepted)
{
    struct Cas {
        std::string texte;
        std::int32_t attendu; // 77: refused, the old value stays
    };
    const Cas cas[] = {
        {"12", 12},           {" 12 ", 12},        {"\t-3", -3},        {"+7", 7},
        {"0", 0},             {"-0", 0},           {"007", 7},          {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},          {"2147483648", 77},  {"-2147483649", 77},
        {"99999999999999999999", 77},              {"", 77},            {"abc", 77},
        {"12abc", 77},        {"1.5", 77},         {"1e3", 77},         {"0x10", 77},
        {"--1", 77},          {"+-1", 77},         {"-", 77},           {"1 2", 77},
        {"\u0661", 77}, // a digit of another script
    };
    for (const Cas& c : cas) {
        Ecrire(Chemin("Voriko.ini"), "Best=" + c.texte + "\r\n");
        ModIni store;
        store.Best = 77;
        ChargerIni(store, dossier);
        EXPECT_EQ(store.Best, c.attendu) << '"' << c.texte << '"';
    }
}

TEST_F(ChargerIni_, AReadOnlyFileLoads)
{
    Ecrire(Chemin("Voriko.ini"), "Best=5\r\nPerso1=C:\\\xE9.ico\r\n");
    ASSERT_EQ(::chmod(Chemin("Voriko.ini").c_str(), 0444), 0);
    ModIni store;
    ChargerIni(store, dossier);
    EXPECT_EQ(store.Best, 5);
    EXPECT_EQ(store.Perso[1], "C:\\\u00E9.ico");
    EXPECT_FALSE(SauveIni(store));
}

// ---- RelireStatistiques ----

class RelireStatistiques_ : public DossierTemporaire {};

// The three numbers come back from the file as another copy of the game left it; what
// does not read leaves the store's number, and nothing else of the store is touched.
TEST_F(RelireStatistiques_, TheFileReplacesTheNumbersItHolds)
{
    struct Cas {
        const char* nom;
        std::optional<std::string> contenu; // none: no file
        std::int32_t cumul, parties, best;
    };
    const Cas cas[] = {
        {"another copy's save", "Cumul=900\r\nNparties=9\r\nBest=150\r\nFigure=3\r\nFond=255\r\n", 900, 9, 150},
        {"no file", std::nullopt, 100, 1, 100},
        {"an empty file", "", 100, 1, 100},
        {"a hand-edited count", "Cumul=900\r\nNparties=neuf\r\nBest=150\r\n", 900, 1, 150},
        {"a best left out", "Cumul=900\r\nNparties=9\r\n", 900, 9, 100},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        std::filesystem::remove(Chemin("Voriko.ini"));
        if (c.contenu)
            Ecrire(Chemin("Voriko.ini"), *c.contenu);
        ModIni store;
        store.CheminIni = Chemin("Voriko.ini");
        store.Cumul = 100;
        store.Nparties = 1;
        store.Best = 100;
        store.Figure = "1";
        store.Perso[1] = "/a.png";
        RelireStatistiques(store);
        EXPECT_EQ(store.Cumul, c.cumul);
        EXPECT_EQ(store.Nparties, c.parties);
        EXPECT_EQ(store.Best, c.best);
        EXPECT_EQ(store.Figure, "1");
        EXPECT_EQ(store.Fond, "");
        EXPECT_EQ(store.Perso[1], "/a.png");
    }
}

// ---- Text ----

TEST(TexteIni, Utf8IsKeptAndAnythingElseReadAsWindows1252)
{
    struct Cas {
        std::string octets;
        std::string attendu;
    };
    const Cas cas[] = {
        {"abc", "abc"},
        {"\u00E9\u20AC\U0001F600", "\u00E9\u20AC\U0001F600"},
        {"\xE9", "\u00E9"},
        {"\x80\x8A\x9F", "\u20AC\u0160\u0178"},
        {"\x81\x8D", "\u0081\u008D"},                // the holes of the code page
        {"\xC3\xA9\xE9", "\u00C3\u00A9\u00E9"},      // one bad byte: the whole value
        {"\xC0\xAF", "\u00C0\u00AF"},                // overlong '/'
        {"\xED\xA0\x80", "\u00ED\u00A0\u20AC"},      // a surrogate
        {"\xF4\x90\x80\x80", "\u00F4\u0090\u20AC\u20AC"}, // past U+10FFFF
        {"\xE2\x82", "\u00E2\u201A"},                // cut short
    };
    for (const Cas& c : cas)
        EXPECT_EQ(VersUtf8(c.octets), c.attendu);
}

} // namespace
} // namespace vz::test
