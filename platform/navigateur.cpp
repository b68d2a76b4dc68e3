// The desktop's opener looked up on the PATH and started without a shell; link-safe temporary files.
#include "navigateur.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vz {

namespace {

constexpr std::string_view kOuvreur = "xdg-open";

bool EstFichierRegulier(const std::string& chemin)
{
    struct stat etat {};
    return ::stat(chemin.c_str(), &etat) == 0 && S_ISREG(etat.st_mode);
}

bool EstExecutable(const std::string& chemin)
{
    return EstFichierRegulier(chemin) && ::access(chemin.c_str(), X_OK) == 0;
}

// The PATH as the environment gives it, or the system's default search path when it is unset.
std::string CheminDeRecherche()
{
    if (const char* path = std::getenv("PATH"))
        return path;
    const std::size_t taille = ::confstr(_CS_PATH, nullptr, 0);
    if (taille == 0)
        return "/usr/bin:/bin";
    std::string defaut(taille, '\0');
    ::confstr(_CS_PATH, defaut.data(), taille);
    defaut.resize(taille - 1);
    return defaut;
}

} // namespace

int TrouverExecutable(const std::string& fichier, std::string& resultat)
{
    resultat.clear();
    if (!EstFichierRegulier(fichier))
        return kShellFichierIntrouvable;

    const std::string path = CheminDeRecherche();
    std::size_t debut = 0;
    while (debut <= path.size()) {
        std::size_t fin = path.find(':', debut);
        if (fin == std::string::npos)
            fin = path.size();
        std::string dossier = path.substr(debut, fin - debut);
        debut = fin + 1;
        // Empty and relative entries would make the answer depend on the current folder;
        // only absolute folders can name the opener.
        if (dossier.empty() || dossier.front() != '/')
            continue;
        if (dossier.back() != '/')
            dossier += '/';
        std::string candidat = dossier + std::string(kOuvreur);
        if (EstExecutable(candidat)) {
            resultat = std::move(candidat);
            return kShellSucces;
        }
    }
    return kShellPasDAssociation;
}

int LancerProgramme(const std::string& programme, const std::string& parametre)
{
    // A bare name would be looked up on the PATH again; only a full path is started.
    if (programme.empty() || programme.front() != '/')
        return kShellFichierIntrouvable;
    const bool lance = QProcess::startDetached(QFile::decodeName(programme.c_str()),
                                               QStringList{QString::fromStdString(parametre)});
    return lance ? kShellSucces : kShellFichierIntrouvable;
}

bool CreerFichierNeuf(const std::string& chemin, std::string_view contenu)
{
    if (::unlink(chemin.c_str()) != 0 && errno != ENOENT)
        return false;
    const int fd = ::open(chemin.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    std::size_t ecrit = 0;
    bool ok = true;
    while (ecrit < contenu.size()) {
        const ssize_t n = ::write(fd, contenu.data() + ecrit, contenu.size() - ecrit);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        ecrit += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0)
        ok = false;
    return ok;
}

void SupprimerFichier(const std::string& chemin)
{
    ::unlink(chemin.c_str());
}

} // namespace vz
