// A fresh folder per test, and a look at the database with SQLite itself, beside the store.
#pragma once

#include "../settings/dossier_temporaire.h"
#include "history/historique.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace vz::test {

class DossierHistorique : public DossierTemporaire {
protected:
    DossierHistorique() { chemin = Chemin("parties.sqlite"); }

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

    std::string chemin;
};

} // namespace vz::test
