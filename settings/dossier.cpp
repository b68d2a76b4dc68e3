// Where the settings file lives.
#include "dossier.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vz {

namespace {

// mkdir -p, new folders private to the user as the configuration folders are.
bool CreerDossiers(const std::string& chemin)
{
    for (std::size_t fin = 1; fin <= chemin.size(); ++fin) {
        if (fin != chemin.size() && chemin[fin] != '/')
            continue;
        const std::string partie = chemin.substr(0, fin);
        if (::mkdir(partie.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st;
    return ::stat(chemin.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

std::string DossierProgramme(const FaitsDossier& faits)
{
    if (faits.executableModifiable)
        return faits.dossierExecutable;
    std::string base;
    if (!faits.xdgConfigHome.empty() && faits.xdgConfigHome.front() == '/')
        base = faits.xdgConfigHome;
    else if (!faits.home.empty() && faits.home.front() == '/')
        base = faits.home + (faits.home.back() == '/' ? "" : "/") + ".config";
    else
        return faits.dossierExecutable;
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    const std::string dossier = (base == "/" ? "" : base) + "/voriko-zentap";
    // A folder that cannot be made still is the answer: each save then fails quietly.
    CreerDossiers(dossier);
    return dossier;
}

FaitsDossier FaitsDuSysteme(const std::string& dossierExecutable)
{
    auto variable = [](const char* nom) {
        const char* valeur = std::getenv(nom);
        return std::string(valeur ? valeur : "");
    };
    return {dossierExecutable, DossierModifiable(dossierExecutable), variable("XDG_CONFIG_HOME"),
            variable("HOME")};
}

bool DossierModifiable(const std::string& dossier)
{
    const std::string essai = dossier + "/.voriko-zentap." + std::to_string(::getpid()) + ".essai";
    int fd = ::open(essai.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == EEXIST; // a stale probe of ours: creating worked before
    ::close(fd);
    ::unlink(essai.c_str());
    return true;
}

} // namespace vz
