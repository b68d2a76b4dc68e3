// The file of what waits to be written, beside the history.
#include "en_attente.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vz::historique {

namespace {

constexpr std::string_view EnTete = "voriko-zentap en-attente 1";
constexpr std::string_view Milieu = ".en-attente-";
// Far more than a game's records: a file bigger than this was not written by us.
constexpr off_t TailleMaximale = 16 << 20;

bool Chiffres(std::string_view texte)
{
    if (texte.empty())
        return false;
    for (const char c : texte)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Only the characters the program itself writes in each text: a tab or a line break in
// one would break the line, anything else is not ours.
bool FaitDe(std::string_view texte, std::string_view permis, std::size_t longueur)
{
    if (texte.size() > longueur)
        return false;
    for (const char c : texte)
        if ((c < '0' || c > '9') && permis.find(c) == std::string_view::npos)
            return false;
    return true;
}
bool Cle(std::string_view t)
{
    if (t.empty() || t.size() > 80)
        return false;
    for (const char c : t)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_'))
            return false;
    return true;
}
bool Date(std::string_view t) { return FaitDe(t, "-T:Z", 32); }
bool Coups(std::string_view t) { return FaitDe(t, ", ", 2000); }

template <typename Entier>
bool Nombre(std::string_view texte, Entier& valeur, long long minimum, long long maximum)
{
    long long lu = 0;
    if (!Chiffres(texte) || texte.size() > 12)
        return false;
    const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), lu);
    if (erreur != std::errc() || fin != texte.data() + texte.size() || lu < minimum || lu > maximum)
        return false;
    valeur = static_cast<Entier>(lu);
    return true;
}
bool Drapeau(std::string_view texte, bool& valeur)
{
    if (texte != "0" && texte != "1")
        return false;
    valeur = texte == "1";
    return true;
}

std::vector<std::string_view> Champs(std::string_view ligne)
{
    std::vector<std::string_view> champs;
    for (;;) {
        const auto tab = ligne.find('\t');
        champs.push_back(ligne.substr(0, tab));
        if (tab == std::string_view::npos)
            return champs;
        ligne.remove_prefix(tab + 1);
    }
}

std::optional<Partie> LirePartie(const std::vector<std::string_view>& c)
{
    Partie p;
    int etat = 0;
    if (c.size() != 12 || c[0] != "partie" || !Cle(c[1]) || !Nombre(c[2], p.donne, 0, 0xffffffffLL) ||
        !Drapeau(c[3], p.duJour) || !Date(c[4]) || c[4].empty() || !Date(c[5]) || !Coups(c[6]) ||
        !Nombre(c[7], p.score, 0, 100'000'000) || !Nombre(c[8], p.restantes, 0, 132) ||
        !Nombre(c[9], p.annulations, 0, 100'000'000) || !Nombre(c[10], etat, 0, static_cast<int>(Etat::Interrompue)) ||
        !Drapeau(c[11], p.indice))
        return std::nullopt;
    p.cle = c[1];
    p.debut = c[4];
    p.fin = c[5];
    p.coups = c[6];
    p.etat = static_cast<Etat>(etat);
    // Its program has ended: the game is no longer open anywhere.
    if (p.etat == Etat::EnCours)
        p.etat = Etat::Interrompue;
    return p;
}

std::optional<MeilleureTrouvee> LireMeilleure(const std::vector<std::string_view>& c)
{
    MeilleureTrouvee m;
    if (c.size() != 6 || c[0] != "meilleure" || !Nombre(c[1], m.donne, 0, 0xffffffffLL) ||
        !Nombre(c[2], m.score, 0, 100'000'000) || !Coups(c[3]) || c[3].empty() || !Nombre(c[4], m.version, 0, 1'000'000) ||
        !Date(c[5]))
        return std::nullopt;
    m.coups = c[3];
    m.date = c[5];
    return m;
}

// A position's board: 132 cells, '0' for empty and '1' to '5'.
bool Position(std::string_view t) { return t.size() == 132 && t.find_first_not_of("012345") == std::string_view::npos; }

// The time spent kept in whole milliseconds: a text that reads back exactly.
std::optional<PositionConnue> LirePosition(const std::vector<std::string_view>& c)
{
    PositionConnue p;
    long long millisecondes = 0;
    if (c.size() != 8 || c[0] != "position" || !Position(c[1]) || !Nombre(c[2], p.donne, 0, 0xffffffffLL) ||
        !Nombre(c[3], p.points, 0, 100'000'000) || !Coups(c[4]) || c[4].empty() || !Drapeau(c[5], p.exacte) ||
        !Nombre(c[6], millisecondes, 0, 1'000'000'000'000LL) || !Date(c[7]))
        return std::nullopt;
    p.position = c[1];
    p.coups = c[4];
    p.secondes = static_cast<double>(millisecondes) / 1000;
    p.date = c[7];
    return p;
}

bool EcrireTout(int fd, const std::string& texte)
{
    std::size_t ecrits = 0;
    while (ecrits < texte.size()) {
        const ssize_t n = ::write(fd, texte.data() + ecrits, texte.size() - ecrits);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        ecrits += static_cast<std::size_t>(n);
    }
    return true;
}

std::string Dossier(const std::string& chemin)
{
    const auto barre = chemin.rfind('/');
    if (barre == std::string::npos)
        return ".";
    return barre == 0 ? "/" : chemin.substr(0, barre);
}

} // namespace

std::string EcrireEnAttente(const EnAttente& attente)
{
    std::string texte(EnTete);
    texte += '\n';
    const auto b = [](bool v) { return v ? "1" : "0"; };
    for (const Partie& p : attente.parties) {
        if (!Cle(p.cle) || !Date(p.debut) || p.debut.empty() || !Date(p.fin) || !Coups(p.coups))
            continue;
        texte += "partie\t" + p.cle + '\t' + std::to_string(p.donne) + '\t' + b(p.duJour) + '\t' + p.debut + '\t' +
                 p.fin + '\t' + p.coups + '\t' + std::to_string(p.score) + '\t' + std::to_string(p.restantes) + '\t' +
                 std::to_string(p.annulations) + '\t' + std::to_string(static_cast<int>(p.etat)) + '\t' +
                 b(p.indice) + '\n';
    }
    for (const MeilleureTrouvee& m : attente.meilleures) {
        if (!Coups(m.coups) || m.coups.empty() || !Date(m.date))
            continue;
        texte += "meilleure\t" + std::to_string(m.donne) + '\t' + std::to_string(m.score) + '\t' + m.coups + '\t' +
                 std::to_string(m.version) + '\t' + m.date + '\n';
    }
    for (const PositionConnue& p : attente.positions) {
        if (!Position(p.position) || !Coups(p.coups) || p.coups.empty() || !Date(p.date) || !(p.secondes >= 0))
            continue;
        texte += "position\t" + p.position + '\t' + std::to_string(p.donne) + '\t' + std::to_string(p.points) + '\t' +
                 p.coups + '\t' + b(p.exacte) + '\t' + std::to_string(std::llround(p.secondes * 1000)) + '\t' +
                 p.date + '\n';
    }
    return texte;
}

EnAttente LireEnAttente(std::string_view texte)
{
    EnAttente attente;
    // A line counts only with its end: the last one of a cut file does not.
    for (auto fin = texte.find('\n'); fin != std::string_view::npos; fin = texte.find('\n')) {
        const std::string_view ligne = texte.substr(0, fin);
        texte.remove_prefix(fin + 1);
        const auto champs = Champs(ligne);
        if (auto partie = LirePartie(champs))
            attente.parties.push_back(std::move(*partie));
        else if (auto meilleure = LireMeilleure(champs))
            attente.meilleures.push_back(std::move(*meilleure));
        else if (auto position = LirePosition(champs))
            attente.positions.push_back(std::move(*position));
    }
    return attente;
}

std::string DeposerEnAttente(const std::string& chemin, const EnAttente& attente)
{
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    const std::string unique = std::to_string(::getpid()) + "-" + std::to_string(ns);
    const std::string final = chemin + std::string(Milieu) + unique;
    // Not named as a finished one: a copy starting meanwhile never reads it half written.
    const std::string provisoire = chemin + ".ecriture-" + unique;
    const int fd = ::open(provisoire.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return "";
    const bool ecrit = EcrireTout(fd, EcrireEnAttente(attente)) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !ecrit || ::rename(provisoire.c_str(), final.c_str()) != 0) {
        ::unlink(provisoire.c_str());
        return "";
    }
    // The new name itself must outlive a power cut.
    const int dossier = ::open(Dossier(chemin).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dossier >= 0) {
        ::fsync(dossier);
        ::close(dossier);
    }
    return final;
}

std::vector<std::string> FichiersEnAttente(const std::string& chemin)
{
    std::vector<std::string> fichiers;
    const std::string dossier = Dossier(chemin);
    const auto barre = chemin.rfind('/');
    const std::string debut = (barre == std::string::npos ? chemin : chemin.substr(barre + 1)) + std::string(Milieu);
    DIR* d = ::opendir(dossier.c_str());
    if (!d)
        return fichiers;
    while (const dirent* entree = ::readdir(d)) {
        const std::string_view nom = entree->d_name;
        if (nom.size() > debut.size() && nom.substr(0, debut.size()) == debut)
            fichiers.push_back((dossier == "/" ? "" : dossier) + "/" + std::string(nom));
    }
    ::closedir(d);
    return fichiers;
}

std::optional<std::string> LireFichierEnAttente(const std::string& fichier)
{
    const int fd = ::open(fichier.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat st;
    std::optional<std::string> texte;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= TailleMaximale) {
        std::string lu(static_cast<std::size_t>(st.st_size), '\0');
        std::size_t total = 0;
        while (total < lu.size()) {
            const ssize_t n = ::read(fd, lu.data() + total, lu.size() - total);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            total += static_cast<std::size_t>(n);
        }
        lu.resize(total);
        texte = std::move(lu);
    }
    ::close(fd);
    return texte;
}

int NombreCoups(const std::string& coups)
{
    int n = 0;
    bool dans = false;
    for (const char c : coups) {
        if (c != ' ' && !dans)
            ++n;
        dans = c != ' ';
    }
    return n;
}

std::string TexteAttente(const Attente& a)
{
    if (a.Vide())
        return "";
    const auto nombre = [](int n, const char* un, const char* plusieurs) {
        return std::to_string(n) + " " + (n > 1 ? plusieurs : un);
    };
    std::string qui;
    if (a.parties > 0)
        qui = nombre(a.parties, "partie", "parties") + " (" + nombre(a.coups, "coup", "coups") + ")";
    if (a.meilleures > 0)
        qui += (qui.empty() ? "" : " et ") +
               nombre(a.meilleures, "meilleure partie trouvée", "meilleures parties trouvées");
    const bool une = a.parties + a.meilleures == 1;
    return qui + (une ? " attend d'être enregistrée : elle le sera" : " attendent d'être enregistrées : elles le seront") +
           " dès que l'historique pourra être écrit.";
}

} // namespace vz::historique
