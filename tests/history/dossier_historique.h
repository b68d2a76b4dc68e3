// A fresh folder per test, and a look at the database with SQLite itself, beside the store.
#pragma once

#include "history/historique.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vz::test {

class DossierHistorique : public ::testing::Test {
protected:
    DossierHistorique()
    {
        std::string modele = (std::filesystem::temp_directory_path() / "vz-history-XXXXXX").string();
        std::vector<char> tampon(modele.begin(), modele.end());
        tampon.push_back('\0');
        if (::mkdtemp(tampon.data()) == nullptr)
            throw std::runtime_error("mkdtemp");
        dossier = tampon.data();
        chemin = dossier + "/parties.sqlite";
    }
    ~DossierHistorique() override
    {
        std::error_code erreur;
        std::filesystem::permissions(dossier, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     erreur);
        for (auto& entree : std::filesystem::recursive_directory_iterator(dossier, erreur))
            std::filesystem::permissions(entree.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, erreur);
        std::filesystem::remove_all(dossier, erreur);
    }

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
    std::vector<std::string> Contenu() const
    {
        std::vector<std::string> noms;
        for (auto& entree : std::filesystem::directory_iterator(dossier))
            noms.push_back(entree.path().filename().string());
        std::sort(noms.begin(), noms.end());
        return noms;
    }

    // A game as the window records it after `n` removals.
    static historique::Partie UnePartie(std::uint32_t donne, int n = 1)
    {
        historique::Partie partie;
        partie.cle = historique::NouvelleCle();
        partie.donne = donne;
        partie.debut = historique::MaintenantIso();
        for (int i = 0; i < n; ++i)
            partie.coups += (i ? " " : "") + std::to_string(1 + i % 12) + "," + std::to_string(1 + i % 11);
        partie.score = 10 * n;
        partie.restantes = 132 - 2 * n;
        return partie;
    }

    // One answer of SQLite itself, read with a connection of its own.
    std::string Sql(const std::string& requete) const
    {
        sqlite3* base = nullptr;
        std::string reponse;
        if (sqlite3_open_v2(chemin.c_str(), &base, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_exec(
                base, requete.c_str(),
                [](void* sortie, int colonnes, char** valeurs, char**) {
                    auto& texte = *static_cast<std::string*>(sortie);
                    for (int i = 0; i < colonnes; ++i)
                        texte += std::string(texte.empty() || i ? "" : "\n") + (i ? "|" : "") +
                                 (valeurs[i] ? valeurs[i] : "NULL");
                    return 0;
                },
                &reponse, nullptr);
        }
        sqlite3_close(base);
        return reponse;
    }

    std::string dossier;
    std::string chemin;
};

} // namespace vz::test
