// The journal (-wal) that a stopped program left beside the history, looked at before SQLite
// opens it: SQLite replays only the frames up to the first damaged one and then writes its
// own over the rest, so what it would drop is copied aside first and counted here.
#pragma once

#include <string>

namespace vz::historique::journal {

// How many frames of `octets` (a whole -wal) end in a committed transaction, counted as
// SQLite would if nothing were damaged: frames that carry the header's salts (frame 0's when
// the header itself is damaged), up to the last that commits ("database size after commit"
// not 0). The page size comes from the header, else from `debutBase`, the first 100 bytes
// of the database. A file that ends inside a frame is cut there.
long TramesValidees(const std::string& octets, const std::string& debutBase);

// Whether another process holds the database open, from its lock bytes (F_GETLK on the
// database's and on the -shm's). Locks of this process are not seen: count those apart.
bool AutreProcessusSur(const std::string& chemin);

// The bytes of a regular file not followed through a link; false when unreadable.
bool Lire(const std::string& chemin, std::string& octets, std::size_t plafond = std::string::npos);

// Writes `octets` into a new file at `destination` (never over another, never through a
// link); false when it could not.
bool EcrireNeuf(const std::string& destination, const std::string& octets);

} // namespace vz::historique::journal
