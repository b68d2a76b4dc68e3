// The journal (-wal) that a stopped program left beside the history, looked at before SQLite
// opens it: SQLite replays only the frames up to the first damaged one and then writes its
// own over the rest, so what it would drop is copied aside first and counted here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vz::historique::journal {

// How many frames of a whole -wal end in a committed transaction, counted as SQLite would
// if nothing were damaged: frames that carry the header's salts (frame 0's when the header
// itself is damaged), up to the last that commits ("database size after commit" not 0).
// The page size comes from the header, else from `debutBase`, the first 100 bytes of the
// database. A file that ends inside a frame is cut there. `lire` gives `n` bytes at a place
// of the journal, `taille` long.
using Lecteur = std::function<bool(std::uint64_t place, std::size_t n, std::string& sortie)>;
long TramesValidees(const Lecteur& lire, std::uint64_t taille, const std::string& debutBase);

// The journal at `journal` counted, and copied to a new file `nomDeCopie` (or "-2", "-3"…
// after it when taken; never over another file nor through a link) when it holds any
// commit; read piece by piece, never whole in memory.
struct Examen {
    long trames = 0;
    std::string copie; // "" when none was made
};
Examen ExaminerEtCopier(const std::string& journal, const std::string& debutBase, const std::string& nomDeCopie);

// Whether another process holds the database open, from its lock bytes (F_GETLK on the
// database's and on the -shm's). Locks of this process are not seen: count those apart.
bool AutreProcessusSur(const std::string& chemin);

// The first `plafond` bytes of a regular file not followed through a link; false when unreadable.
bool Lire(const std::string& chemin, std::string& octets, std::size_t plafond = std::string::npos);

} // namespace vz::historique::journal
