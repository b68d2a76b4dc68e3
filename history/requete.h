// The history's own SQLite statements: an owner that finalizes, and the few calls every
// query here makes. Internal to history/.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>

namespace vz::historique {

struct FinaliserRequete {
    void operator()(sqlite3_stmt* requete) const { sqlite3_finalize(requete); }
};
using Requete = std::unique_ptr<sqlite3_stmt, FinaliserRequete>;

// The statement, or null when SQLite refuses it (sqlite3_errcode says why).
inline Requete Preparer(sqlite3* base, const char* sql)
{
    sqlite3_stmt* requete = nullptr;
    if (sqlite3_prepare_v2(base, sql, -1, &requete, nullptr) != SQLITE_OK) {
        sqlite3_finalize(requete);
        return nullptr;
    }
    return Requete(requete);
}

// A text column, "" for NULL.
inline std::string Colonne(sqlite3_stmt* requete, int colonne)
{
    const unsigned char* texte = sqlite3_column_text(requete, colonne);
    return texte ? reinterpret_cast<const char*>(texte) : "";
}

inline void Lier(sqlite3_stmt* requete, int place, const std::string& texte)
{
    sqlite3_bind_text(requete, place, texte.c_str(), static_cast<int>(texte.size()), SQLITE_TRANSIENT);
}

} // namespace vz::historique
