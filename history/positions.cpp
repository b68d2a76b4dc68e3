// The positions' SQL: an upsert that never lowers a line, and the bound on their number.
#include "positions.h"

#include "historique.h"
#include "requete.h"

#include <sqlite3.h>

#include <algorithm>
#include <memory>

namespace vz::historique {

namespace {

// The connection's last error code, turned into SQLITE_ERROR when it reads SQLITE_OK, so a failed
// call never passes as success.
int Code(sqlite3* base)
{
    const int code = sqlite3_errcode(base);
    return code == SQLITE_OK ? SQLITE_ERROR : code;
}

} // namespace

// On equal points and equal exactness, `b` is kept. Example: a 40 not exact, b 40 exact gives b,
// exact. a 50 not exact, b 40 exact gives a, not exact, since the proof was for fewer points.
PositionConnue PositionFusionnee(const PositionConnue& a, const PositionConnue& b)
{
    const bool aPlus = a.points > b.points || (a.points == b.points && a.exacte && !b.exacte);
    PositionConnue m = aPlus ? a : b;
    m.exacte = m.exacte || (a.points == b.points && (a.exacte || b.exacte));
    m.secondes = std::max(a.secondes, b.secondes);
    m.date = std::max(a.date, b.date);
    return m;
}

int EcrirePositions(sqlite3* base, const std::vector<PositionConnue>& positions, std::size_t maximum)
{
    // A line is replaced only by one that makes more, or as much and proved best; the time
    // spent is the greater of the two, since a review starts from the time kept.
    Requete ecrire = Preparer(base, R"(
        INSERT INTO positions (position, donne, points, coups, exacte, secondes, date)
            VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)
        ON CONFLICT (position) DO UPDATE SET
            donne = excluded.donne,
            points = max(points, excluded.points),
            coups = CASE WHEN excluded.points > points THEN excluded.coups ELSE coups END,
            exacte = CASE WHEN excluded.points > points THEN excluded.exacte
                          WHEN excluded.points = points THEN max(exacte, excluded.exacte)
                          ELSE exacte END,
            secondes = max(secondes, excluded.secondes),
            date = excluded.date)");
    if (!ecrire)
        return Code(base);
    // One instant, taken once, for every position given without a date.
    const std::string maintenant = MaintenantIso();
    for (const PositionConnue& p : positions) {
        // Resetting before binding lets the one statement serve each position in turn.
        sqlite3_reset(ecrire.get());
        Lier(ecrire.get(), 1, p.position);
        // Bound as 64 bits so a deal above the signed 32-bit range stays positive.
        sqlite3_bind_int64(ecrire.get(), 2, p.donne);
        sqlite3_bind_int(ecrire.get(), 3, p.points);
        Lier(ecrire.get(), 4, p.coups);
        sqlite3_bind_int(ecrire.get(), 5, p.exacte ? 1 : 0);
        sqlite3_bind_double(ecrire.get(), 6, p.secondes);
        Lier(ecrire.get(), 7, p.date.empty() ? maintenant : p.date);
        // The first failure stops the loop; positions already written stay in the caller's
        // transaction for it to keep or roll back.
        if (sqlite3_step(ecrire.get()) != SQLITE_DONE)
            return Code(base);
    }
    Requete compter = Preparer(base, "SELECT count(*) FROM positions");
    if (!compter || sqlite3_step(compter.get()) != SQLITE_ROW)
        return Code(base);
    // Example: 100003 rows with a maximum of 100000 leaves 3 to remove below.
    const auto nombre = static_cast<std::size_t>(sqlite3_column_int64(compter.get(), 0));
    if (nombre <= maximum)
        return SQLITE_OK;
    // Over the bound: the deals played only once (or never) first, the oldest first among them.
    Requete retirer = Preparer(base, R"(
        DELETE FROM positions WHERE position IN (
            SELECT position FROM positions
            ORDER BY (SELECT count(*) > 1 FROM parties WHERE parties.donne = positions.donne), date
            LIMIT ?1))");
    // The sort key count(*) > 1 is 0 for deals with at most one game, so those rows come first,
    // and by date ascending among equals.
    if (!retirer)
        return Code(base);
    // Positive here, since `nombre` exceeds `maximum`.
    sqlite3_bind_int64(retirer.get(), 1, static_cast<sqlite3_int64>(nombre - maximum));
    return sqlite3_step(retirer.get()) == SQLITE_DONE ? SQLITE_OK : Code(base);
}

// Nothing both when the position is absent and when the read fails; the caller cannot tell the two
// apart.
std::optional<PositionConnue> LirePosition(sqlite3* base, const std::string& position)
{
    Requete lire = Preparer(base, "SELECT donne, points, coups, exacte, secondes, date FROM positions WHERE position = ?1");
    if (!lire)
        return std::nullopt;
    Lier(lire.get(), 1, position);
    if (sqlite3_step(lire.get()) != SQLITE_ROW)
        return std::nullopt;
    PositionConnue p;
    p.position = position;
    // Read back as 64 bits, matching how the deal was bound.
    p.donne = static_cast<std::uint32_t>(sqlite3_column_int64(lire.get(), 0));
    p.points = sqlite3_column_int(lire.get(), 1);
    p.coups = Colonne(lire.get(), 2);
    p.exacte = sqlite3_column_int(lire.get(), 3) != 0;
    p.secondes = sqlite3_column_double(lire.get(), 4);
    p.date = Colonne(lire.get(), 5);
    return p;
}

} // namespace vz::historique
