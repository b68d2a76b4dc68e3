// The frames of a WAL journal, read from its bytes with SQLite's file format.
#include "journal_wal.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vz::historique::journal {

namespace {

// Counts the committed frames of a WAL journal from its raw bytes, tells from fcntl lock queries
// whether another process holds the database, and copies a journal aside before SQLite opens it.
// TramesValidees reads through a Lecteur callback, so ExaminerEtCopier hands it preads on the same
// descriptor it then copies from. A journal starts with a 32-byte header; each frame is a 24-byte
// header and one page.
constexpr std::size_t EnTeteJournal = 32;
constexpr std::size_t EnTeteTrame = 24;

std::uint32_t Grand(const std::string& octets, std::size_t place)
{
    const auto o = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(octets[place + i])); };
    return o(0) << 24 | o(1) << 16 | o(2) << 8 | o(3);
}

// SQLite's checksum of the header's first 24 bytes, in the byte order its magic names.
bool SommeJuste(const std::string& octets, bool grandBoutiste)
{
    std::uint32_t s0 = 0, s1 = 0;
    // Three pairs of words cover bytes 0 to 23, each sum feeding the other; the results must equal
    // the big-endian words at 24 and 28.
    for (std::size_t i = 0; i < 24; i += 8) {
        std::uint32_t x0, x1;
        if (grandBoutiste) {
            x0 = Grand(octets, i);
            x1 = Grand(octets, i + 4);
        } else {
            std::memcpy(&x0, octets.data() + i, 4);
            std::memcpy(&x1, octets.data() + i + 4, 4);
        }
        s0 += x0 + s1;
        s1 += x1 + s0;
    }
    return s0 == Grand(octets, 24) && s1 == Grand(octets, 28);
}

bool TaillePage(std::uint32_t taille)
{
    // (taille & (taille - 1)) clears the lowest set bit, so it is 0 only for a power of two: 4096
    // & 4095 is 0, 3072 & 3071 is 2048.
    return taille >= 512 && taille <= 65536 && (taille & (taille - 1)) == 0;
}

} // namespace

long TramesValidees(const Lecteur& lire, std::uint64_t taille, const std::string& debutBase)
{
    std::string enTete;
    if (taille < EnTeteJournal || !lire(0, EnTeteJournal, enTete))
        return 0;
    const std::uint32_t magie = Grand(enTete, 0);
    std::uint32_t page = Grand(enTete, 8);
    if (page == 1)
        page = 65536;
    // The magic's low bit picks the checksum's byte order; 3007000 is the WAL format version.
    const bool enTeteSain = (magie == 0x377f0682 || magie == 0x377f0683) && Grand(enTete, 4) == 3007000 &&
                            TaillePage(page) && SommeJuste(enTete, magie & 1);
    // A damaged header's page size is not believed: the database header's big-endian 16-bit field
    // at offset 16 is used instead, and with fewer than 18 bytes of it or an invalid size nothing
    // counts.
    if (!enTeteSain) {
        page = 0;
        if (debutBase.size() >= 18) {
            page = static_cast<std::uint32_t>(static_cast<unsigned char>(debutBase[16])) << 8 |
                   static_cast<unsigned char>(debutBase[17]);
            if (page == 1)
                page = 65536;
        }
        if (!TaillePage(page))
            return 0;
    }
    const std::uint64_t trame = EnTeteTrame + page;
    // The division drops a trailing partial frame: with 4096-byte pages a frame is 4120 bytes, and
    // a 12492-byte journal holds (12492 - 32) / 4120 = 3 whole frames.
    const std::uint64_t trames = (taille - EnTeteJournal) / trame;
    if (trames == 0)
        return 0;
    // The salts every frame of the current log carries: the header's, else frame 0's.
    std::uint32_t sel1 = Grand(enTete, 16), sel2 = Grand(enTete, 20);
    std::string tete;
    if (!enTeteSain) {
        if (!lire(EnTeteJournal, EnTeteTrame, tete))
            return 0;
        sel1 = Grand(tete, 8);
        sel2 = Grand(tete, 12);
    }
    long derniere = 0;
    for (std::uint64_t i = 0; i < trames; ++i) {
        if (!lire(EnTeteJournal + i * trame, EnTeteTrame, tete))
            break;
        // Frame checksums are not checked: a frame commits when its page number and commit size
        // are nonzero and its salts match, and derniere keeps the last one, so with commits in the
        // 2nd and 5th of 7 frames the result is 5.
        if (Grand(tete, 0) != 0 && Grand(tete, 4) != 0 && Grand(tete, 8) == sel1 && Grand(tete, 12) == sel2)
            derniere = static_cast<long>(i + 1);
    }
    return derniere;
}

namespace {

// Whether another process holds a lock over [debut, debut + longueur) of the file.
bool Tenu(const std::string& chemin, off_t debut, off_t longueur)
{
    const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct flock verrou {};
    verrou.l_type = F_WRLCK;
    verrou.l_whence = SEEK_SET;
    verrou.l_start = debut;
    verrou.l_len = longueur;
    // F_GETLK reports any conflicting lock over the range; a lock of this process never conflicts
    // with its own query, so it is not seen. A file that does not open counts as unheld.
    const bool tenu = ::fcntl(fd, F_GETLK, &verrou) == 0 && verrou.l_type != F_UNLCK;
    ::close(fd);
    return tenu;
}

} // namespace

bool AutreProcessusSur(const std::string& chemin)
{
    // The database's lock bytes start at 1 GiB (PENDING, RESERVED, then SHARED's 510 bytes);
    // in the -shm, the WAL's locks take bytes 120 to 127 and the one every open
    // connection holds ("dead man switch") byte 128.
    return Tenu(chemin, 0x40000000, 512) || Tenu(chemin + "-shm", 120, 9);
}

bool Lire(const std::string& chemin, std::string& octets, std::size_t plafond)
{
    octets.clear();
    const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    char tampon[65536];
    bool bon = true;
    // Stops at end of file or at the cap; a read error returns false with the bytes read so far
    // kept.
    while (octets.size() < plafond) {
        const ssize_t lus = ::read(fd, tampon, sizeof tampon);
        if (lus < 0 && errno == EINTR)
            continue;
        if (lus <= 0) {
            bon = lus == 0;
            break;
        }
        octets.append(tampon, static_cast<std::size_t>(lus));
    }
    ::close(fd);
    if (octets.size() > plafond)
        octets.resize(plafond);
    return bon;
}

namespace {

bool EcrireTout(int fd, const char* octets, std::size_t n)
{
    while (n > 0) {
        const ssize_t ecrits = ::write(fd, octets, n);
        if (ecrits < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes counts as failure, so the loop cannot spin.
        if (ecrits <= 0)
            return false;
        octets += ecrits;
        n -= static_cast<std::size_t>(ecrits);
    }
    return true;
}

// A new file at `destination`, never over another nor through a link; -1 when it could not.
int CreerNeuf(const std::string& destination)
{
    // O_EXCL with O_CREAT fails with EEXIST when anything has the name, a link included; the copy
    // is readable by its owner only.
    return ::open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

bool Achever(int fd, bool bon, const std::string& destination)
{
    // fsync is skipped once bon is false; a failed sync or close removes the partial file, so a
    // name reported in copie is a whole, synced copy.
    bon = bon && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !bon) {
        ::unlink(destination.c_str());
        return false;
    }
    return true;
}

} // namespace

Examen ExaminerEtCopier(const std::string& journal, const std::string& debutBase, const std::string& nomDeCopie)
{
    Examen examen;
    const int source = ::open(journal.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (source < 0)
        return examen;
    struct stat st;
    // A journal that is not a regular file keeps 0 frames and so is never copied.
    if (::fstat(source, &st) == 0 && S_ISREG(st.st_mode))
        examen.trames = TramesValidees(
            [&](std::uint64_t place, std::size_t n, std::string& sortie) {
                sortie.resize(n);
                for (std::size_t lus = 0; lus < n;) {
                    const ssize_t r = ::pread(source, sortie.data() + lus, n - lus, static_cast<off_t>(place + lus));
                    if (r < 0 && errno == EINTR)
                        continue;
                    if (r <= 0)
                        return false;
                    lus += static_cast<std::size_t>(r);
                }
                return true;
            },
            static_cast<std::uint64_t>(st.st_size), debutBase);
    // Nothing committed in it could be lost: no copy.
    for (int n = 1; examen.trames > 0 && n < 100; ++n) {
        // Tries nomDeCopie, then nomDeCopie-2 to -99; only EEXIST moves on, and any other error
        // gives up.
        const std::string destination = n == 1 ? nomDeCopie : nomDeCopie + "-" + std::to_string(n);
        const int cible = CreerNeuf(destination);
        if (cible < 0) {
            if (errno == EEXIST)
                continue;
            break;
        }
        bool bon = true;
        char tampon[65536];
        for (off_t place = 0; bon;) {
            const ssize_t lus = ::pread(source, tampon, sizeof tampon, place);
            if (lus < 0 && errno == EINTR)
                continue;
            if (lus <= 0) {
                bon = lus == 0;
                break;
            }
            bon = EcrireTout(cible, tampon, static_cast<std::size_t>(lus));
            place += lus;
        }
        if (Achever(cible, bon, destination))
            examen.copie = destination;
        // At most one copy: the search ends after the first file created, whether its copy
        // succeeded or not.
        break;
    }
    ::close(source);
    return examen;
}

} // namespace vz::historique::journal
