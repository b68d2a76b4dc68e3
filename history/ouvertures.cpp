// The process's count of connections per history file.
#include "ouvertures.h"

#include <map>
#include <set>
#include <fcntl.h>
#include <sys/stat.h>

namespace vz::historique::ouvertures {

namespace {

std::map<std::string, int>& Compte()
{
    static std::map<std::string, int> compte;
    return compte;
}

std::set<std::string>& Faits()
{
    static std::set<std::string> faits;
    return faits;
}

} // namespace

std::recursive_mutex& Verrou()
{
    static std::recursive_mutex verrou;
    return verrou;
}

std::string Identite(const std::string& chemin)
{
    // With its birth time where the file system keeps one: an inode number is given again
    // to the next file made once the old one is gone.
    struct statx st;
    if (::statx(AT_FDCWD, chemin.c_str(), 0, STATX_INO | STATX_BTIME, &st) != 0)
        return "";
    std::string identite = std::to_string(st.stx_dev_major) + "." + std::to_string(st.stx_dev_minor) + ":" +
                           std::to_string(st.stx_ino);
    if (st.stx_mask & STATX_BTIME)
        identite += ":" + std::to_string(st.stx_btime.tv_sec) + "." + std::to_string(st.stx_btime.tv_nsec);
    return identite;
}

int Connexions(const std::string& identite)
{
    if (identite.empty())
        return 0;
    const auto trouve = Compte().find(identite);
    return trouve == Compte().end() ? 0 : trouve->second;
}

void Compter(const std::string& identite)
{
    if (!identite.empty())
        ++Compte()[identite];
}

void Decompter(const std::string& identite)
{
    const auto trouve = Compte().find(identite);
    if (trouve != Compte().end() && --trouve->second <= 0)
        Compte().erase(trouve);
}

bool PremiereFois(const std::string& quoi)
{
    std::lock_guard garde(Verrou());
    return Faits().insert(quoi).second;
}

void Oublier(const std::string& quoi)
{
    std::lock_guard garde(Verrou());
    Faits().erase(quoi);
}

} // namespace vz::historique::ouvertures
