// The choice of the folder that holds the settings file.
#include "dossier_temporaire.h"

#include "settings/dossier.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

namespace vz::test {
namespace {

class Dossier_ : public DossierTemporaire {};

TEST_F(Dossier_, TheExecutablesFolderWhileItCanBeWritten)
{
    // The executable's folder wins whenever it is marked writable, even with both variables set,
    // and nothing is created under them.
    FaitsDossier faits{"/opt/vz/bin", true, Chemin("xdg"), Chemin("home")};
    EXPECT_EQ(DossierProgramme(faits), "/opt/vz/bin");
    EXPECT_EQ(Contenu(), std::vector<std::string>{}) << "nothing created";
}

TEST_F(Dossier_, ThePerUserFolderOtherwiseCreated)
{
    struct Cas {
        const char* nom;
        std::string xdg, home, attendu;
    };
    // Each expected folder ends in a single separator, and a relative XDG_CONFIG_HOME falls
    // through to HOME as if unset.
    const Cas cas[] = {
        {"XDG_CONFIG_HOME set", Chemin("xdg"), Chemin("home"), Chemin("xdg") + "/voriko-zentap"},
        {"XDG_CONFIG_HOME with a trailing slash", Chemin("xdg2") + "/", Chemin("home"),
         Chemin("xdg2") + "/voriko-zentap"},
        {"XDG_CONFIG_HOME unset", "", Chemin("home"), Chemin("home") + "/.config/voriko-zentap"},
        {"a relative XDG_CONFIG_HOME is ignored", "rel/conf", Chemin("home2") + "/",
         Chemin("home2") + "/.config/voriko-zentap"},
    };
    for (const Cas& c : cas) {
        const std::string resultat = DossierProgramme({"/usr/bin", false, c.xdg, c.home});
        EXPECT_EQ(resultat, c.attendu) << c.nom;
        // The chosen folder must exist and be writable once DossierProgramme returns.
        EXPECT_TRUE(std::filesystem::is_directory(c.attendu)) << c.nom;
        EXPECT_TRUE(DossierModifiable(resultat)) << c.nom;
    }
    // The relative value is never made a folder, so nothing appears in the working directory.
    EXPECT_FALSE(std::filesystem::exists("rel/conf"));
}

TEST_F(Dossier_, WithoutAnyUsableVariableTheExecutablesFolderStays)
{
    // Empty or relative values are both unusable, so the executable's folder is kept even though
    // it is not writable.
    EXPECT_EQ(DossierProgramme({"/usr/bin", false, "", ""}), "/usr/bin");
    EXPECT_EQ(DossierProgramme({"/usr/bin", false, "x", "y"}), "/usr/bin");
}

TEST_F(Dossier_, AFolderThatCannotBeMadeIsStillTheAnswer)
{
    // A regular file stands where the parent folder should be, so the folder beneath it cannot be
    // made.
    Ecrire(Chemin("fichier"), "x");
    const std::string resultat = DossierProgramme({"/usr/bin", false, Chemin("fichier"), ""});
    EXPECT_EQ(resultat, Chemin("fichier") + "/voriko-zentap");
    EXPECT_FALSE(DossierModifiable(resultat));
}

// Puts an environment variable back as it was.
class VariableRestauree {
public:
    // existait_ tells an unset variable from one set to empty, so the destructor can unset rather
    // than set to "".
    explicit VariableRestauree(const char* nom) : nom_(nom)
    {
        const char* valeur = std::getenv(nom);
        existait_ = valeur != nullptr;
        if (existait_)
            ancienne_ = valeur;
    }
    // Runs at the end of each test, even after a failed expectation.
    ~VariableRestauree()
    {
        if (existait_)
            ::setenv(nom_, ancienne_.c_str(), 1);
        else
            ::unsetenv(nom_);
    }

private:
    const char* nom_;
    bool existait_;
    std::string ancienne_;
};

TEST_F(Dossier_, FactsComeFromTheEnvironment)
{
    // Built before any setenv, so the values captured are the ones from before the test.
    VariableRestauree xdg("XDG_CONFIG_HOME"), home("HOME");
    ::setenv("XDG_CONFIG_HOME", Chemin("xdg").c_str(), 1);
    ::setenv("HOME", Chemin("home").c_str(), 1);
    const FaitsDossier faits = FaitsDuSysteme(dossier);
    EXPECT_EQ(faits.dossierExecutable, dossier);
    EXPECT_TRUE(faits.executableModifiable);
    EXPECT_EQ(faits.xdgConfigHome, Chemin("xdg"));
    EXPECT_EQ(faits.home, Chemin("home"));
    ::unsetenv("XDG_CONFIG_HOME");
    // A folder that does not exist reports no XDG value once unset, and is not writable.
    EXPECT_EQ(FaitsDuSysteme(Chemin("absent")).xdgConfigHome, "");
    EXPECT_FALSE(FaitsDuSysteme(Chemin("absent")).executableModifiable);
}

TEST_F(Dossier_, DossierModifiableTriesForReal)
{
    EXPECT_TRUE(DossierModifiable(dossier));
    // The probe file it writes must be gone afterwards.
    EXPECT_EQ(Contenu(), std::vector<std::string>{}) << "the probe is removed";
    EXPECT_FALSE(DossierModifiable(Chemin("absent")));
    EXPECT_FALSE(DossierModifiable("/proc"));
}

} // namespace
} // namespace vz::test
