// The choice of the folder that holds the settings file.
#include "dossier_temporaire.h"

#include "settings/dossier.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace vz::test {
namespace {

class Dossier_ : public DossierTemporaire {};

TEST_F(Dossier_, TheExecutablesFolderWhileItCanBeWritten)
{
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
        EXPECT_TRUE(std::filesystem::is_directory(c.attendu)) << c.nom;
        EXPECT_TRUE(DossierModifiable(resultat)) << c.nom;
    }
    EXPECT_FALSE(std::filesystem::exists("rel/conf"));
}

TEST_F(Dossier_, WithoutAnyUsableVariableTheExecutablesFolderStays)
{
    EXPECT_EQ(DossierProgramme({"/usr/bin", false, "", ""}), "/usr/bin");
    EXPECT_EQ(DossierProgramme({"/usr/bin", false, "x", "y"}), "/usr/bin");
}

TEST_F(Dossier_, AFolderThatCannotBeMadeIsStillTheAnswer)
{
    Ecrire(Chemin("fichier"), "x");
    const std::string resultat = DossierProgramme({"/usr/bin", false, Chemin("fichier"), ""});
    EXPECT_EQ(resultat, Chemin("fichier") + "/voriko-zentap");
    EXPECT_FALSE(DossierModifiable(resultat));
}

TEST_F(Dossier_, DossierModifiableTriesForReal)
{
    EXPECT_TRUE(DossierModifiable(dossier));
    EXPECT_EQ(Contenu(), std::vector<std::string>{}) << "the probe is removed";
    EXPECT_FALSE(DossierModifiable(Chemin("absent")));
    EXPECT_FALSE(DossierModifiable("/proc"));
}

} // namespace
} // namespace vz::test
