// Fuzz target: LireIni on arbitrary file bytes with an arbitrary key, against a plain model of the format.
//
// Input: one byte n, then a key of n % 33 bytes, then the file. The file lives in a
// memory file reached through /proc/self/fd, so a run touches no disk.
#include "cible.h"

#include "settings/modini.h"
#include "settings/texte_ini.h"

#include <string>
#include <string_view>

#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr int kLignesLues = 201;
constexpr std::size_t kLigneMax = vz::kLigneIniMax;
constexpr std::size_t kLectureMax = 1024 * 1024;

// The reader's rules written the slow and obvious way: split the bytes into lines (a CR
// ends a line, a LF right after it belongs to that end), look at lines 1 to 201, take
// the first that begins with the key. Only the first MiB counts, and an unended line at
// that limit is not looked at (the reader stops there without knowing whether the file
// ended); a line over kLigneMax bytes gives an empty value.
std::string Modele(std::string_view cle, std::string_view fichier)
{
    const bool coupe = fichier.size() >= kLectureMax;
    if (coupe)
        fichier = fichier.substr(0, kLectureMax);
    int numero = 0;
    std::size_t debut = 0;
    while (debut < fichier.size() && numero < kLignesLues) {
        const std::size_t cr = fichier.find('\r', debut);
        if (cr == std::string_view::npos && coupe)
            return {};
        const std::size_t fin = cr == std::string_view::npos ? fichier.size() : cr;
        const std::string_view ligne = fichier.substr(debut, fin - debut);
        ++numero;
        if (ligne.substr(0, cle.size()) == cle && ligne.size() >= cle.size()) {
            if (ligne.size() > kLigneMax)
                return {};
            const std::size_t egal = ligne.find('=');
            return vz::VersUtf8(egal == std::string_view::npos ? ligne : ligne.substr(egal + 1));
        }
        if (cr == std::string_view::npos)
            break;
        debut = cr + 1;
        if (debut < fichier.size() && fichier[debut] == '\n')
            ++debut;
    }
    return {};
}

int MemoireFichier()
{
    static const int fd = ::memfd_create("voriko-fuzz", MFD_CLOEXEC);
    return fd;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    if (taille == 0)
        return 0;
    const std::string_view tout(reinterpret_cast<const char*>(donnees), taille);
    const std::size_t longueurCle = std::min<std::size_t>(static_cast<std::uint8_t>(tout[0]) % 33, taille - 1);
    const std::string cle(tout.substr(1, longueurCle));
    const std::string_view fichier = tout.substr(1 + longueurCle);

    const int fd = MemoireFichier();
    VZ_VERIFIER(fd >= 0);
    VZ_VERIFIER(::ftruncate(fd, 0) == 0);
    VZ_VERIFIER(::pwrite(fd, fichier.data(), fichier.size(), 0) == static_cast<ssize_t>(fichier.size()));
    const std::string chemin = "/proc/self/fd/" + std::to_string(fd);

    const std::string lu = vz::LireIni(cle, chemin);
    VZ_VERIFIER(lu == Modele(cle, fichier));
    // What the store receives is text it can write back as one line.
    VZ_VERIFIER(vz::EstUtf8(lu));
    VZ_VERIFIER(lu.find('\r') == std::string::npos);
    VZ_VERIFIER(lu.size() <= 3 * kLigneMax);
    return 0;
}
