// Mounts of its own for the fault tests.
#include "montage.h"

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace vz::test {

namespace {
// Set only when both the unshare and the private remount below succeed; MonterTmpfs and
// MontagesPossibles read it, so no tmpfs is ever mounted into the shared tree.
bool g_prive = false;
}

bool EntrerEspaceMontagePrive()
{
    // Fails without the right to mount; g_prive then stays false and every later mount is refused.
    if (::unshare(CLONE_NEWNS) != 0)
        return false;
    // Without this, mounts made here would still travel back to the shared tree.
    g_prive = ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return g_prive;
}

bool MontagesPossibles() { return g_prive; }

bool MonterTmpfs(const std::string& dossier, std::size_t octets, const std::string& autres)
{
    std::string options = "size=" + std::to_string(octets) + ",mode=0755";
    if (!autres.empty())
        options += "," + autres;
    // The g_prive test comes first, so without a private namespace mount() is never called.
    return g_prive && ::mount("tmpfs", dossier.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

bool RemonterLectureSeule(const std::string& dossier, bool lectureSeule)
{
    const unsigned long drapeaux = MS_REMOUNT | MS_NOSUID | MS_NODEV | (lectureSeule ? MS_RDONLY : 0);
    return ::mount(nullptr, dossier.c_str(), nullptr, drapeaux, nullptr) == 0;
}

// MNT_DETACH detaches at once even while files on the mount are still open; the tmpfs goes when
// the last of them closes.
void Demonter(const std::string& dossier) { ::umount2(dossier.c_str(), MNT_DETACH); }

std::size_t Remplir(const std::string& bourre, int pagesRendues)
{
    const int fd = ::open(bourre.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return 0;
    const long page = ::sysconf(_SC_PAGESIZE);
    const std::vector<char> bloc(static_cast<std::size_t>(page), 'x');
    std::size_t taille = 0;
    for (;;) {
        const ssize_t n = ::write(fd, bloc.data(), bloc.size());
        // A write cut by a signal is retried; a zero count or any other error, such as ENOSPC,
        // ends the filling.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        taille += static_cast<std::size_t>(n);
    }
    // With 4096-byte pages, 200 pages written and pagesRendues 2: 819200 - 8192 = 811008, already
    // whole pages; ftruncate frees the two pages, and a failed ftruncate returns 0.
    const std::size_t rendu = static_cast<std::size_t>(pagesRendues) * static_cast<std::size_t>(page);
    taille = taille > rendu ? taille - rendu : 0;
    taille -= taille % static_cast<std::size_t>(page);
    if (::ftruncate(fd, static_cast<off_t>(taille)) != 0)
        taille = 0;
    ::close(fd);
    return taille;
}

} // namespace vz::test
