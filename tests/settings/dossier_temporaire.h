// A fresh folder per test, removed with everything in it afterwards.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vz::test {

class DossierTemporaire : public ::testing::Test {
protected:
    DossierTemporaire()
    {
        std::string modele = (std::filesystem::temp_directory_path() / "vz-settings-XXXXXX").string();
        std::vector<char> tampon(modele.begin(), modele.end());
        tampon.push_back('\0');
        if (::mkdtemp(tampon.data()) == nullptr)
            throw std::runtime_error("mkdtemp");
        dossier = tampon.data();
    }
    ~DossierTemporaire() override
    {
        std::error_code erreur;
        // A test may have taken write permission away, from the folder itself too; give it
        // back to clean up.
        std::filesystem::permissions(dossier, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     erreur);
        for (auto& entree : std::filesystem::recursive_directory_iterator(dossier, erreur))
            std::filesystem::permissions(entree.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, erreur);
        std::filesystem::remove_all(dossier, erreur);
    }

    std::string Chemin(const std::string& nom) const { return dossier + "/" + nom; }

    static void Ecrire(const std::string& chemin, const std::string& octets)
    {
        std::ofstream f(chemin, std::ios::binary | std::ios::trunc);
        f << octets;
        ASSERT_TRUE(f.good()) << chemin;
    }
    static std::string Lire(const std::string& chemin)
    {
        std::ifstream f(chemin, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    // Names in a folder, sorted, to find leftovers of a failed save.
    static std::vector<std::string> Noms(const std::string& dans)
    {
        std::vector<std::string> noms;
        std::error_code erreur;
        for (auto& entree : std::filesystem::directory_iterator(dans, erreur))
            noms.push_back(entree.path().filename().string());
        std::sort(noms.begin(), noms.end());
        return noms;
    }
    std::vector<std::string> Contenu() const { return Noms(dossier); }

    std::string dossier;
};

} // namespace vz::test
