// Fuzz target: the whole start-up loading from arbitrary file bytes, then a save and a reload.
//
// Input: the bytes of Voriko.ini. ChargerIni loads them into a store that starts with
// values of its own; what it loads must be what LireIni reads, and what SauveIni then
// writes must be the ten lines exactly and load back into the same store.
#include "cible.h"

#include "settings/modini.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::size_t kLigneMax = vz::kLigneIniMax; // the reader keeps lines up to this many bytes

// A folder of its own, on tmpfs when there is one, where SauveIni's flushes cost nothing;
// inside $VZ_FUZZ_DOSSIER when set, which scripts/fuzz removes, since libFuzzer may end
// the process without running the clean-up. Its name is never destroyed: the clean-up
// at exit runs after the static objects go.
const std::string& Dossier()
{
    static const std::string* const dossier = [] {
        std::error_code erreur;
        const char* donne = std::getenv("VZ_FUZZ_DOSSIER");
        std::filesystem::path base = donne && *donne ? std::filesystem::path(donne)
                                     : std::filesystem::is_directory("/dev/shm", erreur)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        auto* modele = new std::string((base / "vz-fuzz-ini-XXXXXX").string());
        if (::mkdtemp(modele->data()) == nullptr)
            vz::fuzz::Echec("mkdtemp", __FILE__, __LINE__);
        return modele;
    }();
    static const bool nettoyage = std::atexit([] {
        std::error_code erreur;
        std::filesystem::remove_all(*dossier, erreur);
    }) == 0;
    (void)nettoyage;
    return *dossier;
}

void Ecrire(const std::string& chemin, std::string_view octets)
{
    const int fd = ::open(chemin.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    VZ_VERIFIER(fd >= 0);
    VZ_VERIFIER(::write(fd, octets.data(), octets.size()) == static_cast<ssize_t>(octets.size()));
    ::close(fd);
}

std::string Lire(const std::string& chemin)
{
    std::string octets;
    const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
    VZ_VERIFIER(fd >= 0);
    char tampon[8192];
    for (ssize_t n; (n = ::read(fd, tampon, sizeof tampon)) > 0;)
        octets.append(tampon, static_cast<std::size_t>(n));
    ::close(fd);
    return octets;
}

// The start-up conversion: blanks or tabs around, an optional sign, digits, 32 bits.
bool Entier32(std::string_view t, std::int32_t& valeur)
{
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t'))
        t.remove_suffix(1);
    bool negatif = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negatif = t.front() == '-';
        t.remove_prefix(1);
    }
    if (t.empty() || t.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    // Leading zeros may make a long text a small number.
    const std::size_t chiffre = t.find_first_not_of('0');
    t = chiffre == std::string_view::npos ? std::string_view("0") : t.substr(chiffre);
    if (t.size() > 10)
        return false;
    long long n = std::stoll(std::string(t));
    if (negatif)
        n = -n;
    if (n < INT32_MIN || n > INT32_MAX)
        return false;
    valeur = static_cast<std::int32_t>(n);
    return true;
}

std::string DixLignes(const vz::ModIni& s)
{
    std::string t = "Cumul=" + std::to_string(s.Cumul) + "\r\nNparties=" + std::to_string(s.Nparties) +
                    "\r\nBest=" + std::to_string(s.Best) + "\r\nFigure=" + s.Figure + "\r\nFond=" + s.Fond +
                    "\r\n";
    for (int k = 1; k <= 5; ++k)
        t += "Perso" + std::to_string(k) + "=" + s.Perso[k] + "\r\n";
    return t;
}

// A value comes back from a save when its line fits the reader's line limit. A longer
// one (longer than any path Linux opens, once in UTF-8) reads back as empty, as it would
// from any file.
std::string Relu(const std::string& cle, const std::string& valeur)
{
    return cle.size() + 1 + valeur.size() <= kLigneMax ? valeur : std::string();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    const std::string& dossier = Dossier();
    const std::string chemin = dossier + "/Voriko.ini";
    Ecrire(chemin, std::string_view(reinterpret_cast<const char*>(donnees), taille));

    // A store that had values before: a number that does not convert keeps its value.
    vz::ModIni charge;
    charge.Cumul = 11;
    charge.Nparties = -22;
    charge.Best = 33;
    vz::ChargerIni(charge, dossier);
    VZ_VERIFIER(charge.CheminIni == chemin);

    const std::pair<const char*, std::int32_t*> nombres[] = {
        {"Cumul", &charge.Cumul}, {"Nparties", &charge.Nparties}, {"Best", &charge.Best}};
    const std::int32_t avant[] = {11, -22, 33};
    for (int n = 0; n < 3; ++n) {
        std::int32_t attendu = avant[n];
        Entier32(vz::LireIni(nombres[n].first, chemin), attendu);
        VZ_VERIFIER(*nombres[n].second == attendu);
    }
    VZ_VERIFIER(charge.Figure == vz::LireIni("Figure", chemin));
    VZ_VERIFIER(charge.Fond == vz::LireIni("Fond", chemin));
    for (int k = 1; k <= 5; ++k)
        VZ_VERIFIER(charge.Perso[k] == vz::LireIni("Perso" + std::to_string(k), chemin));

    // What was loaded is saved as the ten lines, and nothing beside them is left.
    VZ_VERIFIER(vz::SauveIni(charge));
    VZ_VERIFIER(Lire(chemin) == DixLignes(charge));
    int entrees = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dossier))
        ++entrees;
    VZ_VERIFIER(entrees == 1);

    // And loads back identically into a fresh store.
    vz::ModIni relu;
    vz::ChargerIni(relu, dossier);
    VZ_VERIFIER(relu.Cumul == charge.Cumul);
    VZ_VERIFIER(relu.Nparties == charge.Nparties);
    VZ_VERIFIER(relu.Best == charge.Best);
    VZ_VERIFIER(relu.Figure == Relu("Figure", charge.Figure));
    VZ_VERIFIER(relu.Fond == Relu("Fond", charge.Fond));
    for (int k = 1; k <= 5; ++k)
        VZ_VERIFIER(relu.Perso[k] == Relu("Perso" + std::to_string(k), charge.Perso[k]));
    return 0;
}
