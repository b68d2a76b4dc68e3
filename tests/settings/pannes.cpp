// Faults of the file system on demand, behind the linker's --wrap for open, stat, fsync and close.
#include "pannes.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <map>
#include <set>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>

namespace vz::test {

namespace {

struct Panne {
    std::string chemin;
    int erreur = 0;
    int fois = 0;
};

struct Etat {
    Panne pannes[4];
    std::map<int, std::string> ouverts; // descriptor -> the path open() was given
    std::set<int> liberes;              // released by a failed close(), not reopened since
    int fermeturesRepetees = 0;
};

// Made on first use and never destroyed: opens and closes run before main() and after
// the globals are gone.
Etat& E()
{
    static Etat* etat = new Etat;
    return *etat;
}

Panne& De(Appel appel) { return E().pannes[static_cast<int>(appel)]; }

// True, with errno set, when this call is one that must fail. `prefixe`: the call's
// file may be any whose name begins with the armed path.
bool Echoue(Appel appel, const char* chemin, bool prefixe)
{
    Panne& p = De(appel);
    if (p.fois <= 0 || chemin == nullptr)
        return false;
    const std::string_view nom(chemin);
    if (prefixe ? !nom.starts_with(p.chemin) : nom != p.chemin)
        return false;
    --p.fois;
    errno = p.erreur;
    return true;
}

bool EchoueDescripteur(Appel appel, int fd)
{
    const auto ouvert = E().ouverts.find(fd);
    return ouvert != E().ouverts.end() && Echoue(appel, ouvert->second.c_str(), true);
}

// The wrappers below reach the state through these.
void Ouvert(int fd, const char* chemin)
{
    E().ouverts[fd] = chemin;
    E().liberes.erase(fd);
}

// Forgets fd, and tells whether a failed close() had released it already.
bool Ferme(int fd)
{
    E().ouverts.erase(fd);
    return E().liberes.erase(fd) != 0;
}

void Libere(int fd) { E().liberes.insert(fd); }

void CompterFermetureRepetee() { ++E().fermeturesRepetees; }

} // namespace

void FaireEchouer(Appel appel, const std::string& chemin, int erreur, int fois)
{
    De(appel) = Panne{chemin, erreur, fois};
}

int EchecsRestants(Appel appel) { return De(appel).fois; }

int FermeturesRepetees() { return E().fermeturesRepetees; }

int OuvertsSur(const std::string& chemin)
{
    int n = 0;
    for (const auto& [fd, nom] : E().ouverts)
        n += std::string_view(nom).starts_with(chemin) ? 1 : 0;
    return n;
}

void ToutRetablir()
{
    for (Panne& p : E().pannes)
        p = Panne{};
    E().liberes.clear();
    E().fermeturesRepetees = 0;
}

} // namespace vz::test

extern "C" {

int __real_open(const char* chemin, int drapeaux, ...);
int __real_stat(const char* chemin, struct stat* etat);
int __real_fsync(int fd);
int __real_close(int fd);

int __wrap_open(const char* chemin, int drapeaux, ...)
{
    mode_t mode = 0;
    if ((drapeaux & O_CREAT) != 0 || (drapeaux & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, drapeaux);
        mode = static_cast<mode_t>(va_arg(arguments, int));
        va_end(arguments);
    }
    if (vz::test::Echoue(vz::test::Appel::Ouverture, chemin, false))
        return -1;
    const int fd = __real_open(chemin, drapeaux, mode);
    if (fd >= 0 && chemin != nullptr)
        vz::test::Ouvert(fd, chemin);
    return fd;
}

int __wrap_stat(const char* chemin, struct stat* etat)
{
    if (vz::test::Echoue(vz::test::Appel::Existence, chemin, false))
        return -1;
    return __real_stat(chemin, etat);
}

int __wrap_fsync(int fd)
{
    if (vz::test::EchoueDescripteur(vz::test::Appel::Synchronisation, fd))
        return -1;
    return __real_fsync(fd);
}

int __wrap_close(int fd)
{
    const bool echoue = vz::test::EchoueDescripteur(vz::test::Appel::Fermeture, fd);
    const int erreur = errno;
    if (vz::test::Ferme(fd))
        vz::test::CompterFermetureRepetee();
    const int resultat = __real_close(fd);
    if (!echoue)
        return resultat;
    // Linux releases the descriptor whatever close() reports, EINTR included.
    vz::test::Libere(fd);
    errno = erreur;
    return -1;
}

} // extern "C"
