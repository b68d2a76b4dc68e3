// The settings file: look up a key, append a line, rewrite it whole, load the store.
#include "modini.h"

#include "texte_ini.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace vz {

namespace {

constexpr int kLignesLues = 201;                 // lines 1..201 are looked at
constexpr std::size_t kLectureMax = 1024 * 1024; // bytes looked at in one file

// The bound on the file never cuts what the bound on a line lets through: the 201 lines
// looked at fit in it at their longest, CR LF included.
static_assert(kLignesLues * (kLigneIniMax + 2) <= kLectureMax);

// Closes a descriptor on every way out.
class Descripteur {
public:
    explicit Descripteur(int fd) : fd_(fd) {}
    ~Descripteur()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descripteur(const Descripteur&) = delete;
    Descripteur& operator=(const Descripteur&) = delete;
    int get() const { return fd_; }
    // Closes now and reports whether the close succeeded, which a write needs to know.
    // A failure is final, EINTR included: Linux has released the descriptor by then, and
    // a second close could close one that another open has been given since.
    bool Fermer()
    {
        int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

bool EcrireTout(int fd, std::string_view octets)
{
    while (!octets.empty()) {
        ssize_t n = ::write(fd, octets.data(), octets.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return false;
        octets.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Opens for reading without blocking on a FIFO and without reading a device or folder.
int OuvrirFichierLecture(const std::string& chemin)
{
    int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool AjouteLigne(const std::string& chemin, std::string_view ligne)
{
    // O_NONBLOCK: a FIFO without a reader fails at once instead of hanging the game.
    Descripteur fd(::open(chemin.c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK,
                          0644));
    if (fd.get() < 0)
        return false;
    struct stat st;
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    bool ok = EcrireTout(fd.get(), ligne);
    return fd.Fermer() && ok;
}

// Blanks around, an optional sign, at least one digit, within 32 bits.
bool Entier32(std::string_view texte, std::int32_t& valeur)
{
    auto blanc = [](char c) { return c == ' ' || c == '\t'; };
    while (!texte.empty() && blanc(texte.front()))
        texte.remove_prefix(1);
    while (!texte.empty() && blanc(texte.back()))
        texte.remove_suffix(1);
    bool negatif = false;
    if (!texte.empty() && (texte.front() == '+' || texte.front() == '-')) {
        negatif = texte.front() == '-';
        texte.remove_prefix(1);
    }
    if (texte.empty() || texte.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    std::int64_t n = 0;
    for (char c : texte) {
        n = n * 10 + (c - '0');
        if (n > std::int64_t{1} << 31)
            return false;
    }
    if (negatif)
        n = -n;
    if (n < INT32_MIN || n > INT32_MAX)
        return false;
    valeur = static_cast<std::int32_t>(n);
    return true;
}

std::string Contenu(const ModIni& s)
{
    const std::array<std::string, kClesIni.size()> valeurs{
        std::to_string(s.Cumul), std::to_string(s.Nparties), std::to_string(s.Best), s.Figure, s.Fond,
        s.Perso[1],              s.Perso[2],                  s.Perso[3],            s.Perso[4], s.Perso[5]};
    std::string texte;
    for (std::size_t k = 0; k < kClesIni.size(); ++k) {
        texte += kClesIni[k];
        texte += '=';
        // A CR would end the line early and let the rest pass for another key (a path
        // may hold one); it is left out so that every value stays on its own line.
        for (char c : valeurs[k])
            if (c != '\r')
                texte += c;
        texte += "\r\n";
    }
    return texte;
}

std::string Dossier(const std::string& chemin)
{
    auto barre = chemin.rfind('/');
    if (barre == std::string::npos)
        return ".";
    if (barre == 0)
        return "/";
    return chemin.substr(0, barre);
}

// Creates a file of a fresh name beside chemin; never opens an existing name or link.
int CreerTemporaire(const std::string& chemin, mode_t mode, std::string& nom)
{
    static unsigned compteur = 0;
    for (int essai = 0; essai < 100; ++essai) {
        char suffixe[64];
        std::snprintf(suffixe, sizeof suffixe, ".%ld.%u.%lx.tmp", static_cast<long>(::getpid()),
                      ++compteur, static_cast<unsigned long>(std::time(nullptr)));
        nom = chemin + suffixe;
        int fd = ::open(nom.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Removes what saves killed halfway left beside chemin: files named like ours whose
// process is gone. A file of a running game, or of any other name, is left alone.
void NettoyerTemporaires(const std::string& chemin)
{
    const std::string dossier = Dossier(chemin);
    const std::size_t barre = chemin.rfind('/');
    const std::string base = barre == std::string::npos ? chemin : chemin.substr(barre + 1);
    DIR* d = ::opendir(dossier.c_str());
    if (d == nullptr)
        return;
    while (const dirent* entree = ::readdir(d)) {
        const std::string_view nom(entree->d_name);
        if (nom.size() <= base.size() + 5 || nom.substr(0, base.size()) != base ||
            nom[base.size()] != '.' || nom.substr(nom.size() - 4) != ".tmp")
            continue;
        long pid = 0;
        const char* debut = nom.data() + base.size() + 1;
        const auto [fin, erreur] = std::from_chars(debut, nom.data() + nom.size(), pid);
        if (erreur != std::errc() || fin == debut || *fin != '.' || pid <= 0)
            continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        const std::string perdu = dossier + "/" + std::string(nom);
        struct stat st;
        if (::lstat(perdu.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            ::unlink(perdu.c_str());
    }
    ::closedir(d);
}

} // namespace

std::string LireIni(const std::string& cle, const std::string& chemin)
{
    const int fdLu = OuvrirFichierLecture(chemin);
    if (fdLu < 0)
        return {};
    Descripteur fd(fdLu);

    std::string ligne;
    bool tropLongue = false; // the line ran past kLigneIniMax: its value counts as empty
    bool ligneEnCours = false;
    bool apresCr = false;
    int numero = 0;
    std::size_t luTotal = 0;

    // The line is complete: the result when it begins with the key.
    auto examiner = [&](std::string& resultat) {
        ++numero;
        if (ligne.size() < cle.size() || ligne.compare(0, cle.size(), cle) != 0)
            return false;
        if (tropLongue) {
            resultat.clear();
        } else {
            auto egal = ligne.find('=');
            resultat = VersUtf8(egal == std::string::npos ? std::string_view(ligne)
                                                          : std::string_view(ligne).substr(egal + 1));
        }
        return true;
    };

    std::string resultat;
    char tampon[65536];
    while (luTotal < kLectureMax) {
        ssize_t n = ::read(fd.get(), tampon, std::min(sizeof tampon, kLectureMax - luTotal));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return {};
        if (n == 0) {
            // The last line may lack its terminator.
            if (ligneEnCours && examiner(resultat))
                return resultat;
            return {};
        }
        luTotal += static_cast<std::size_t>(n);
        for (ssize_t k = 0; k < n; ++k) {
            const char c = tampon[k];
            if (apresCr) {
                apresCr = false;
                if (c == '\n')
                    continue; // CR LF ends the line once
            }
            if (c == '\r') {
                if (examiner(resultat))
                    return resultat;
                if (numero == kLignesLues)
                    return {};
                ligne.clear();
                tropLongue = false;
                ligneEnCours = false;
                apresCr = true;
                continue;
            }
            ligneEnCours = true;
            if (ligne.size() < kLigneIniMax)
                ligne += c;
            else
                tropLongue = true;
        }
    }
    // A settings file is a few hundred bytes: past kLectureMax it is not one.
    return {};
}

bool EcrireIni(const std::string& cle, const std::string& chemin, const std::string& valeur)
{
    const std::string ligne = cle + "=" + valeur + "\r\n";
    if (AjouteLigne(chemin, ligne))
        return true;
    return AjouteLigne(chemin, ligne); // one retry, then the caller hears of it
}

bool EcrireIni(const std::string& cle, const std::string& chemin, std::int32_t valeur)
{
    return EcrireIni(cle, chemin, std::to_string(valeur));
}

bool SauveIni(const ModIni& store)
{
    const std::string& chemin = store.CheminIni;
    if (chemin.empty())
        return false;

    mode_t mode = 0644;
    struct stat st;
    if (::lstat(chemin.c_str(), &st) == 0) {
        if (S_ISREG(st.st_mode)) {
            // A file without write permission is read-only to the player: it stays as it
            // is, even for root, who could replace it.
            if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
                return false;
            mode = st.st_mode & 07777;
        } else if (!S_ISLNK(st.st_mode)) {
            return false; // a folder, FIFO or device is no settings file to replace
        }
        // A link is replaced by the new file; its target is never written.
    } else if (errno != ENOENT) {
        return false;
    }

    NettoyerTemporaires(chemin);
    std::string temporaire;
    Descripteur fd(CreerTemporaire(chemin, mode, temporaire));
    if (fd.get() < 0)
        return false;
    bool ok = EcrireTout(fd.get(), Contenu(store));
    ok = ok && ::fchmod(fd.get(), mode) == 0; // keep the old file's mode beyond the umask
    ok = ok && ::fsync(fd.get()) == 0;
    ok = fd.Fermer() && ok;
    ok = ok && ::rename(temporaire.c_str(), chemin.c_str()) == 0;
    if (!ok) {
        ::unlink(temporaire.c_str());
        return false;
    }
    // Make the rename itself durable; the new file is in place whatever this says.
    Descripteur dossier(::open(Dossier(chemin).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dossier.get() >= 0)
        ::fsync(dossier.get());
    return true;
}

void RelireStatistiques(ModIni& store)
{
    auto nombre = [&](const char* cle, std::int32_t& valeur) {
        std::int32_t lu;
        if (Entier32(LireIni(cle, store.CheminIni), lu))
            valeur = lu; // otherwise the value keeps what it had
    };
    nombre("Cumul", store.Cumul);
    nombre("Nparties", store.Nparties);
    nombre("Best", store.Best);
}

void ChargerIni(ModIni& store, const std::string& dossierProgramme)
{
    store.CheminIni = dossierProgramme;
    if (store.CheminIni.empty() || store.CheminIni.back() != '/')
        store.CheminIni += '/';
    store.CheminIni += "Voriko.ini";
    const std::string& chemin = store.CheminIni;

    // Only a file that is surely absent is skipped; when the test itself fails the
    // reads are tried all the same, and each yields "" if the file cannot be read.
    struct stat st;
    if (::stat(chemin.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR))
        return;

    RelireStatistiques(store);
    store.Figure = LireIni("Figure", chemin);
    store.Fond = LireIni("Fond", chemin);
    for (int k = 1; k <= 5; ++k)
        store.Perso[k] = LireIni("Perso" + std::to_string(k), chemin);
}

} // namespace vz
