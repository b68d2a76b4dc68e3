// A full disk on demand, as a thin SQLite file system over the default one.
#include "panne_disque.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace vz::test {

namespace {

// Read on every write and set by DisquePlein; being atomic, it can be armed on one thread while
// SQLite writes on another without a data race.
std::atomic<bool> plein{false};
// The default file system, found on the first call to DisquePlein; while it is null the wrapper
// has not been registered yet.
sqlite3_vfs* reel = nullptr;
// A copy of the default file system with its own name, file size and xOpen; SQLite keeps a pointer
// to it once registered, so it needs static storage.
sqlite3_vfs enveloppe;

// SQLite gives each open file szOsFile bytes: this struct comes first and the real file's bytes
// follow, so `base` must stay the first member for the casts between sqlite3_file* and Fichier* to
// hold.
struct Fichier {
    sqlite3_file base;
    sqlite3_file* dessous; // the real file, allocated right after this one
};

sqlite3_file* Dessous(sqlite3_file* f) { return reinterpret_cast<Fichier*>(f)->dessous; }

// Each method passes straight to the real file; only EcrireF behaves differently.
int Fermer(sqlite3_file* f) { return Dessous(f)->pMethods->xClose(Dessous(f)); }
int LireF(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return Dessous(f)->pMethods->xRead(Dessous(f), b, n, o); }
int EcrireF(sqlite3_file* f, const void* b, int n, sqlite3_int64 o)
{
    // While armed, every write fails as a full disk would, and the file keeps its old bytes;
    // reads, truncations and syncs still reach it.
    if (plein)
        return SQLITE_FULL;
    return Dessous(f)->pMethods->xWrite(Dessous(f), b, n, o);
}
int Tronquer(sqlite3_file* f, sqlite3_int64 t) { return Dessous(f)->pMethods->xTruncate(Dessous(f), t); }
int Synchroniser(sqlite3_file* f, int d) { return Dessous(f)->pMethods->xSync(Dessous(f), d); }
int Taille(sqlite3_file* f, sqlite3_int64* t) { return Dessous(f)->pMethods->xFileSize(Dessous(f), t); }
int Verrouiller(sqlite3_file* f, int n) { return Dessous(f)->pMethods->xLock(Dessous(f), n); }
int Deverrouiller(sqlite3_file* f, int n) { return Dessous(f)->pMethods->xUnlock(Dessous(f), n); }
int Reserve(sqlite3_file* f, int* r) { return Dessous(f)->pMethods->xCheckReservedLock(Dessous(f), r); }
int Controle(sqlite3_file* f, int op, void* a) { return Dessous(f)->pMethods->xFileControl(Dessous(f), op, a); }
int Secteur(sqlite3_file* f) { return Dessous(f)->pMethods->xSectorSize(Dessous(f)); }
int Caracteristiques(sqlite3_file* f) { return Dessous(f)->pMethods->xDeviceCharacteristics(Dessous(f)); }
int ShmMap(sqlite3_file* f, int i, int t, int e, void volatile** p)
{
    return Dessous(f)->pMethods->xShmMap(Dessous(f), i, t, e, p);
}
int ShmLock(sqlite3_file* f, int o, int n, int d) { return Dessous(f)->pMethods->xShmLock(Dessous(f), o, n, d); }
void ShmBarrier(sqlite3_file* f) { Dessous(f)->pMethods->xShmBarrier(Dessous(f)); }
int ShmUnmap(sqlite3_file* f, int d) { return Dessous(f)->pMethods->xShmUnmap(Dessous(f), d); }
int Fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return Dessous(f)->pMethods->xFetch(Dessous(f), o, n, p); }
int Unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return Dessous(f)->pMethods->xUnfetch(Dessous(f), o, p); }

// Version 3, so SQLite also calls the shared-memory and fetch methods; the order follows the
// fields of sqlite3_io_methods.
const sqlite3_io_methods methodes = {3,        Fermer,        LireF,  EcrireF,          Tronquer, Synchroniser,
                                     Taille,   Verrouiller,   Deverrouiller, Reserve, Controle, Secteur,
                                     Caracteristiques, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch,
                                     Unfetch};

int Ouvrir(sqlite3_vfs*, const char* nom, sqlite3_file* f, int drapeaux, int* sortie)
{
    auto* fichier = reinterpret_cast<Fichier*>(f);
    // `fichier + 1` points just past our struct, into the room that szOsFile reserves for the real
    // file.
    fichier->dessous = reinterpret_cast<sqlite3_file*>(fichier + 1);
    const int code = reel->xOpen(reel, nom, fichier->dessous, drapeaux, sortie);
    // A real file that failed to open has no methods, and then neither has ours.
    fichier->base.pMethods = fichier->dessous->pMethods ? &methodes : nullptr;
    return code;
}

} // namespace

void DisquePlein(bool armer)
{
    if (!reel) {
        // The default file system can only be looked up once SQLite is initialised.
        sqlite3_initialize();
        reel = sqlite3_vfs_find(nullptr);
        // The copy keeps every other method of the default file system (delete, access, time and
        // so on); only the fields set below differ.
        enveloppe = *reel;
        enveloppe.zName = "vz-panne-disque";
        // Room for both our struct and the real file, as Ouvrir lays them out.
        enveloppe.szOsFile = static_cast<int>(sizeof(Fichier)) + reel->szOsFile;
        enveloppe.xOpen = Ouvrir;
        // The copied link belongs to the default's place in SQLite's list; registering sets it
        // again.
        enveloppe.pNext = nullptr;
        // The second argument makes the wrapper the default, so connections opened without naming
        // a file system, such as the store's, go through it.
        sqlite3_vfs_register(&enveloppe, 1);
    }
    // Set on every call: disarming leaves the wrapper in place as a plain pass-through.
    plein = armer;
}

} // namespace vz::test
