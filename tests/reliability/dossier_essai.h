// A fresh folder per test, emptied and removed afterwards, and small file helpers.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <stdlib.h>

namespace vz::test {

class DossierEssai : public ::testing::Test {
protected:
    DossierEssai()
    {
        std::string modele = (std::filesystem::temp_directory_path() / "vz-fiabilite-XXXXXX").string();
        if (::mkdtemp(modele.data()) == nullptr)
            throw std::runtime_error("mkdtemp");
        dossier = modele;
    }
    ~DossierEssai() override
    {
        std::error_code erreur;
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
    static std::vector<std::string> Noms(const std::string& dans)
    {
        std::vector<std::string> noms;
        std::error_code erreur;
        for (auto& entree : std::filesystem::directory_iterator(dans, erreur))
            noms.push_back(entree.path().filename().string());
        std::sort(noms.begin(), noms.end());
        return noms;
    }

    std::string dossier;
};

} // namespace vz::test
