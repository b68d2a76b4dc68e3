// Whether the program that opened a game still runs, from /proc.
#include "processus.h"

#include <cerrno>
#include <csignal>
#include <fstream>
#include <iterator>
#include <sstream>

namespace vz::historique {

namespace {

std::string Lire(const std::string& chemin)
{
    std::ifstream f(chemin);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Field `voulu` (3 to 22) of /proc/<pid>/stat. The command name in field 2 may hold
// blanks and parentheses, so count from its last ')'.
std::string ChampStat(int pid, int voulu)
{
    const std::string stat = Lire("/proc/" + std::to_string(pid) + "/stat");
    const auto parenthese = stat.rfind(')');
    if (parenthese == std::string::npos)
        return "";
    std::istringstream champs(stat.substr(parenthese + 1));
    std::string champ;
    for (int numero = 3; numero <= voulu && champs >> champ; ++numero)
        if (numero == voulu)
            return champ;
    return "";
}

// The start in clock ticks after boot.
std::string Depart(int pid)
{
    return ChampStat(pid, 22);
}

// A program killed but not yet reaped by its parent keeps its pid and its start: it runs
// no more, and its open game must be closed all the same.
bool Mort(int pid)
{
    const std::string etat = ChampStat(pid, 3);
    return etat == "Z" || etat == "X";
}

std::string Demarrage()
{
    std::string id = Lire("/proc/sys/kernel/random/boot_id");
    while (!id.empty() && (id.back() == '\n' || id.back() == ' '))
        id.pop_back();
    return id;
}

} // namespace

std::string LancementDe(int pid)
{
    const std::string depart = Depart(pid);
    const std::string demarrage = Demarrage();
    if (depart.empty() || demarrage.empty())
        return "";
    return demarrage + "/" + depart;
}

bool ProcessusVivant(int pid, const std::string& lancement)
{
    if (pid <= 0 || Mort(pid))
        return false;
    if (!lancement.empty()) {
        const std::string maintenant = LancementDe(pid);
        if (!maintenant.empty())
            return maintenant == lancement;
        // No such process now, or no /proc: the pid alone decides below.
        if (!Demarrage().empty() && lancement.rfind(Demarrage() + "/", 0) != 0)
            return false; // started before the last boot
    }
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

} // namespace vz::historique
