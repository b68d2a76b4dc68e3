// Faults of the file system on demand, behind the linker's --wrap=open and --wrap=stat.
#include "pannes.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>

namespace vz::test {

namespace {

struct Panne {
    std::string chemin;
    int erreur = 0;
    int fois = 0;
};

Panne g_pannes[2];

Panne& De(Appel appel) { return g_pannes[appel == Appel::Ouverture ? 0 : 1]; }

// True, with errno set, when this call is one that must fail.
bool Echoue(Appel appel, const char* chemin)
{
    Panne& p = De(appel);
    if (p.fois <= 0 || chemin == nullptr || p.chemin != chemin)
        return false;
    --p.fois;
    errno = p.erreur;
    return true;
}

} // namespace

void FaireEchouer(Appel appel, const std::string& chemin, int erreur, int fois)
{
    De(appel) = Panne{chemin, erreur, fois};
}

int EchecsRestants(Appel appel) { return De(appel).fois; }

} // namespace vz::test

extern "C" {

int __real_open(const char* chemin, int drapeaux, ...);
int __real_stat(const char* chemin, struct stat* etat);

int __wrap_open(const char* chemin, int drapeaux, ...)
{
    mode_t mode = 0;
    if ((drapeaux & O_CREAT) != 0 || (drapeaux & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, drapeaux);
        mode = static_cast<mode_t>(va_arg(arguments, int));
        va_end(arguments);
    }
    if (vz::test::Echoue(vz::test::Appel::Ouverture, chemin))
        return -1;
    return __real_open(chemin, drapeaux, mode);
}

int __wrap_stat(const char* chemin, struct stat* etat)
{
    if (vz::test::Echoue(vz::test::Appel::Existence, chemin))
        return -1;
    return __real_stat(chemin, etat);
}

} // extern "C"
