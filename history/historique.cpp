// The record of games and of each deal's best found, in SQLite.
#include "historique.h"

#include "journal_wal.h"
#include "ouvertures.h"
#include "liste_parties.h"
#include "positions.h"
#include "processus.h"
#include "requete.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace vz::historique {

namespace {

// Version 1 held the games; version 2 added each deal's best found; version 3 the
// indexes Mes parties sorts and filters over; version 4 keeps times as UTC instants;
// version 5 keeps what analysis found from each position.
constexpr int VersionSchema = 5;

constexpr const char* PlusRecente = "L'historique vient d'une version plus récente du jeu et n'est que lu : "
                                   "les parties jouées ici n'y sont pas enregistrées.";

constexpr const char* SchemaParties = R"(
CREATE TABLE IF NOT EXISTS parties (
    id INTEGER PRIMARY KEY,
    cle TEXT NOT NULL UNIQUE,
    donne INTEGER NOT NULL,
    du_jour INTEGER NOT NULL DEFAULT 0,
    debut TEXT NOT NULL,
    fin TEXT NOT NULL DEFAULT '',
    coups TEXT NOT NULL DEFAULT '',
    score INTEGER NOT NULL DEFAULT 0,
    restantes INTEGER NOT NULL DEFAULT 132,
    annulations INTEGER NOT NULL DEFAULT 0,
    etat INTEGER NOT NULL DEFAULT 0,
    indice INTEGER NOT NULL DEFAULT 0,
    pid INTEGER NOT NULL DEFAULT 0,
    lancement TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS parties_donne ON parties (donne);
CREATE INDEX IF NOT EXISTS parties_etat ON parties (etat);
)";

constexpr const char* SchemaMeilleures = R"(
CREATE TABLE IF NOT EXISTS meilleures (
    donne INTEGER PRIMARY KEY,
    score INTEGER NOT NULL,
    coups TEXT NOT NULL,
    version INTEGER NOT NULL,
    date TEXT NOT NULL
);
)";

// The step to version 4: the times written before, local and without an offset, read as
// the local time of the machine that migrates (SQLite's 'utc' modifier), the only reading
// there is. A text that is not such a time stays as it was, for DateLue to refuse.
constexpr const char* kDatesEnUtc = R"(
UPDATE parties SET debut = coalesce(strftime('%Y-%m-%dT%H:%M:%SZ', debut, 'utc'), debut)
    WHERE debut GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]T[0-9][0-9]:[0-9][0-9]:[0-9][0-9]';
UPDATE parties SET fin = coalesce(strftime('%Y-%m-%dT%H:%M:%SZ', fin, 'utc'), fin)
    WHERE fin GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]T[0-9][0-9]:[0-9][0-9]:[0-9][0-9]';
UPDATE meilleures SET date = coalesce(strftime('%Y-%m-%dT%H:%M:%SZ', date, 'utc'), date)
    WHERE date GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]T[0-9][0-9]:[0-9][0-9]:[0-9][0-9]';
)";

// What the player reads when the history could not be written or read.
std::string Pourquoi(int code, const std::string& chemin)
{
    switch (code & 0xff) {
    case SQLITE_FULL:
        return "Le disque est plein : l'historique ne peut pas être écrit pour l'instant.";
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return "L'historique " + chemin + " est en lecture seule : il ne peut pas être écrit pour l'instant.";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "L'historique est occupé par un autre programme : il ne peut pas être écrit pour l'instant.";
    case SQLITE_CANTOPEN:
        return "L'historique " + chemin + " ne peut pas être ouvert.";
    case SQLITE_IOERR:
        return "Erreur d'écriture sur le disque : l'historique ne peut pas être écrit pour l'instant.";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return "L'historique " + chemin + " est endommagé.";
    default:
        return std::string("L'historique n'a pas pu être enregistré (") + sqlite3_errstr(code) + ").";
    }
}

bool Executer(sqlite3* base, const char* sql)
{
    return sqlite3_exec(base, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A transaction that rolls back unless committed: a failed write leaves the file as it was.
class Transaction {
public:
    explicit Transaction(sqlite3* base) : base_(base)
    {
        // IMMEDIATE takes the write lock at once, so the busy timeout covers the whole
        // write instead of failing half way when a second copy writes too.
        ouverte_ = sqlite3_exec(base_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~Transaction()
    {
        if (ouverte_)
            sqlite3_exec(base_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    bool Ouverte() const { return ouverte_; }
    bool Valider()
    {
        if (sqlite3_exec(base_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
        ouverte_ = false;
        return true;
    }

private:
    sqlite3* base_;
    bool ouverte_ = false;
};

std::string Horodatage(const char* format)
{
    const std::time_t maintenant = std::time(nullptr);
    std::tm local{};
    localtime_r(&maintenant, &local);
    char tampon[32];
    std::strftime(tampon, sizeof tampon, format, &local);
    return tampon;
}

bool LienOuDossier(const std::string& chemin, std::string& erreur)
{
    struct stat st;
    if (::lstat(chemin.c_str(), &st) != 0)
        return false;
    if (S_ISLNK(st.st_mode)) {
        erreur = "L'historique " + chemin + " est un lien symbolique : il n'est pas suivi, rien n'y est enregistré.";
        return true;
    }
    if (!S_ISREG(st.st_mode)) {
        erreur = "Un dossier ou un fichier spécial occupe la place de l'historique " + chemin +
                 " : rien n'y est enregistré.";
        return true;
    }
    return false;
}

// Whether the first bytes say SQLite; a file shorter than a header but not empty is cut.
bool EnTeteSqlite(const std::string& chemin)
{
    const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return true; // unreadable for another reason: SQLite says which
    char tampon[16] = {};
    const ssize_t lus = ::read(fd, tampon, sizeof tampon);
    ::close(fd);
    if (lus == 0)
        return true; // an empty file is an empty database: nothing in it to keep
    return lus == 16 && std::memcmp(tampon, "SQLite format 3", 16) == 0;
}

} // namespace

std::string CheminHistorique(const FaitsDonnees& faits)
{
    constexpr const char* nom = "/parties.sqlite";
    if (faits.executableModifiable)
        return faits.dossierExecutable + nom;
    std::string base;
    if (!faits.xdgDataHome.empty() && faits.xdgDataHome.front() == '/')
        base = faits.xdgDataHome;
    else if (!faits.home.empty() && faits.home.front() == '/')
        base = faits.home + (faits.home.back() == '/' ? "" : "/") + ".local/share";
    else
        return faits.dossierExecutable + nom;
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return (base == "/" ? "" : base) + "/voriko-zentap" + nom;
}

FaitsDonnees FaitsDonneesDuSysteme(const std::string& dossierExecutable, bool executableModifiable)
{
    auto variable = [](const char* nom) {
        const char* valeur = std::getenv(nom);
        return std::string(valeur ? valeur : "");
    };
    return {dossierExecutable, executableModifiable, variable("XDG_DATA_HOME"), variable("HOME")};
}

std::string NouvelleCle()
{
    static std::atomic<unsigned> compteur{0};
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    return std::to_string(::getpid()) + "-" + std::to_string(ns) + "-" + std::to_string(++compteur);
}

std::string DateIso(std::time_t instant)
{
    std::tm utc{};
    gmtime_r(&instant, &utc);
    char tampon[32];
    std::strftime(tampon, sizeof tampon, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return tampon;
}

std::string MaintenantIso()
{
    return DateIso(std::time(nullptr));
}

std::string DateEnUtc(const std::string& date)
{
    // "AAAA-MM-JJTHH:MM:SS", as an earlier version wrote it in a file of games waiting to
    // be written: read as this machine's local time, as the migration reads the store's.
    if (date.size() != 19 || date[4] != '-' || date[7] != '-' || date[10] != 'T' || date[13] != ':' ||
        date[16] != ':')
        return date;
    std::tm local{};
    char reste = 0;
    if (std::sscanf(date.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &local.tm_year, &local.tm_mon, &local.tm_mday,
                    &local.tm_hour, &local.tm_min, &local.tm_sec, &reste) != 6 ||
        local.tm_mon < 1 || local.tm_mon > 12 || local.tm_mday < 1 || local.tm_mday > 31 || local.tm_hour > 23 ||
        local.tm_min > 59 || local.tm_sec > 60 || local.tm_hour < 0 || local.tm_min < 0 || local.tm_sec < 0)
        return date; // mktime would carry it into the next day

    local.tm_year -= 1900;
    local.tm_mon -= 1;
    local.tm_isdst = -1; // the machine's rule for that day
    const std::time_t instant = std::mktime(&local);
    return instant == static_cast<std::time_t>(-1) ? date : DateIso(instant);
}

Historique::Historique(std::string chemin, Acces acces)
    : chemin_(std::move(chemin)), acces_(acces), lancement_(LancementDe(::getpid()))
{
    if (acces_ == Acces::Lecture)
        OuvrirLecture();
    else
        Ouvrir();
}

Historique::~Historique()
{
    // What the journal holds goes into the file, so that parties.sqlite alone, copied or
    // backed up, has every game.
    if (base_ && acces_ == Acces::Ecriture && !lectureSeule_)
        Consolider(true);
    Fermer();
}

void Historique::Fermer()
{
    if (!base_ && identite_.empty())
        return;
    std::lock_guard garde(ouvertures::Verrou());
    if (base_) {
        sqlite3_close_v2(base_);
        base_ = nullptr;
    }
    ouvertures::Decompter(identite_);
    identite_.clear();
}

bool Historique::Ouverte() const
{
    return base_ != nullptr;
}

void Historique::DelaiOccupation(std::chrono::milliseconds delai)
{
    delai_ = static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, delai.count()));
    if (base_)
        sqlite3_busy_timeout(base_, delai_);
}

void Historique::Aviser(const std::string& phrase)
{
    avis_ += (avis_.empty() ? "" : " ") + phrase;
}

// Opens the connection and counts it, with ouvertures::Verrou() held: the file is open from
// here on, and plain file work on it must wait until it closes.
int Historique::Connecter(int drapeaux)
{
    const int code = sqlite3_open_v2(chemin_.c_str(), &base_, drapeaux, nullptr);
    identite_ = ouvertures::Identite(chemin_);
    ouvertures::Compter(identite_);
    if (code != SQLITE_OK)
        return code;
    sqlite3_extended_result_codes(base_, 0);
    // A second running copy waits its turn for a moment instead of failing.
    sqlite3_busy_timeout(base_, delai_);
    return SQLITE_OK;
}

void Historique::OuvrirLecture()
{
    erreur_.clear();
    if (LienOuDossier(chemin_, erreur_)) {
        Aviser(erreur_);
        return;
    }
    struct stat st;
    if (::lstat(chemin_.c_str(), &st) != 0)
        return; // no file yet, no game yet: a reader makes none
    std::lock_guard garde(ouvertures::Verrou());
    // A journal left by a stopped program is looked at before the first connection of the
    // process, whichever it is: a reader's replays it too, and the writer that comes after
    // finds the file held and trusts it.
    CopieJournal copie =
        ouvertures::Connexions(ouvertures::Identite(chemin_)) == 0 ? CopierJournal() : CopieJournal{};
    // Read-write without creation: a WAL reader may have to write the -shm.
    int code = Connecter(SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX);
    JugerJournal(copie, false);
    if (code == SQLITE_OK) {
        const int version = Version();
        if (version < 0)
            code = sqlite3_errcode(base_) == SQLITE_OK ? SQLITE_ERROR : sqlite3_errcode(base_);
        else if (version > VersionSchema) {
            lectureSeule_ = true;
            Aviser(PlusRecente);
        }
    }
    if (code != SQLITE_OK) {
        Echec(code);
        Fermer();
    }
}

void Historique::Ouvrir()
{
    erreur_.clear();
    if (LienOuDossier(chemin_, erreur_)) {
        Aviser(erreur_);
        return;
    }
    // The folder of an installed program's data is made when missing.
    const auto barre = chemin_.rfind('/');
    if (barre != std::string::npos && barre > 0) {
        const std::string dossier = chemin_.substr(0, barre);
        for (std::size_t fin = 1; fin <= dossier.size(); ++fin)
            if (fin == dossier.size() || dossier[fin] == '/')
                ::mkdir(dossier.substr(0, fin).c_str(), 0700);
    }

    constexpr int drapeaux = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX;
    Forme forme = Forme::Neuve;
    int code = SQLITE_OK;
    // A second turn only after the file was put aside: the new one is SQLite's own.
    for (bool premier = true;; premier = false) {
        std::unique_lock garde(ouvertures::Verrou());
        // Plain file work only while no connection of ours holds the file: closing its
        // descriptor would drop their locks. One that holds it was checked at its opening.
        const bool seul = ouvertures::Connexions(ouvertures::Identite(chemin_)) == 0;
        if (seul && !EnTeteSqlite(chemin_) && (acces_ == Acces::Outil || !MettreDeCote(false))) {
            if (acces_ == Acces::Outil)
                erreur_ = Pourquoi(SQLITE_NOTADB, chemin_);
            return;
        }
        CopieJournal copie = seul && premier && acces_ != Acces::Outil ? CopierJournal() : CopieJournal{};
        code = Connecter(drapeaux);
        // The schema is read before anything is written: a file found to be another
        // program's goes aside as it was, not switched to WAL.
        if (code == SQLITE_OK)
            code = LireForme(forme);
        const bool aMettreDeCote =
            code == SQLITE_CORRUPT || code == SQLITE_NOTADB || (code == SQLITE_OK && forme == Forme::Etrangere);
        if (aMettreDeCote) {
            Fermer();
            const bool mis = premier && acces_ != Acces::Outil && MettreDeCote(code == SQLITE_OK);
            JugerJournal(copie, mis);
            if (mis)
                continue;
            if (erreur_.empty())
                erreur_ = code == SQLITE_OK ? "Le fichier " + chemin_ + " n'est pas un historique de ce jeu."
                                            : Pourquoi(code, chemin_);
            return;
        }
        JugerJournal(copie, false);
        if (code != SQLITE_OK)
            break;
        garde.unlock();

        if (forme == Forme::PlusRecente) {
            // A newer version of the game owns it: read, never written, never put aside.
            lectureSeule_ = true;
            Aviser(PlusRecente);
            return;
        }
        code = Controler();
        if (code == SQLITE_CORRUPT && premier && acces_ != Acces::Outil) {
            garde.lock();
            Fermer();
            if (MettreDeCote(false))
                continue;
            return;
        }
        break;
    }
    if (code == SQLITE_OK)
        code = PasserEnWal();
    if (code == SQLITE_OK)
        code = MettreAJour();
    if (code != SQLITE_OK) {
        Echec(code);
        Fermer();
        return;
    }
    if (acces_ != Acces::Outil)
        FermerInterrompues();
}

// What the file holds: nothing yet, the game's tables, another program's, or a newer
// version's of the game.
int Historique::LireForme(Forme& forme)
{
    auto code = [this] { return sqlite3_errcode(base_) == SQLITE_OK ? SQLITE_ERROR : sqlite3_errcode(base_); };
    const int version = Version();
    if (version < 0)
        return code();
    if (version > VersionSchema) {
        forme = Forme::PlusRecente;
        return SQLITE_OK;
    }
    std::map<std::string, std::string> objets; // name -> type
    {
        Requete requete = Preparer(base_, "SELECT name, type FROM sqlite_master");
        if (!requete)
            return code();
        int pas;
        while ((pas = sqlite3_step(requete.get())) == SQLITE_ROW)
            objets[Colonne(requete.get(), 0)] = Colonne(requete.get(), 1);
        if (pas != SQLITE_DONE)
            return code();
    }
    if (version == 0) {
        forme = objets.empty() ? Forme::Neuve : Forme::Etrangere;
        return SQLITE_OK;
    }
    // A table of that name with at least the game's columns.
    auto conforme = [&](const char* table, std::initializer_list<const char*> colonnes, bool& oui) {
        oui = false;
        const auto objet = objets.find(table);
        if (objet == objets.end() || objet->second != "table")
            return SQLITE_OK;
        Requete requete = Preparer(base_, "SELECT name FROM pragma_table_info(?1)");
        if (!requete)
            return code();
        sqlite3_bind_text(requete.get(), 1, table, -1, SQLITE_STATIC);
        std::set<std::string> presentes;
        int pas;
        while ((pas = sqlite3_step(requete.get())) == SQLITE_ROW)
            presentes.insert(Colonne(requete.get(), 0));
        if (pas != SQLITE_DONE)
            return code();
        oui = std::all_of(colonnes.begin(), colonnes.end(), [&](const char* c) { return presentes.count(c) > 0; });
        return SQLITE_OK;
    };
    bool parties = false, meilleures = false;
    int resultat = conforme("parties",
                            {"id", "cle", "donne", "du_jour", "debut", "fin", "coups", "score", "restantes",
                             "annulations", "etat", "indice", "pid", "lancement"},
                            parties);
    if (resultat != SQLITE_OK)
        return resultat;
    if (version < 2 && objets.count("meilleures") == 0)
        meilleures = true; // made by the step to version 2
    else if ((resultat = conforme("meilleures", {"donne", "score", "coups", "version", "date"}, meilleures)) != SQLITE_OK)
        return resultat;
    forme = parties && meilleures ? Forme::DuJeu : Forme::Etrangere;
    return SQLITE_OK;
}

// integrity_check, once per file and process: the recorder opens again after a failure,
// and that must stay cheap. SQLITE_CORRUPT when the file must go aside.
int Historique::Controler()
{
    const std::string quoi = "intégrité " + chemin_ + " " + identite_;
    if (!ouvertures::PremiereFois(quoi))
        return SQLITE_OK;
    int code = SQLITE_OK;
    {
        Requete controle = Preparer(base_, "PRAGMA integrity_check(1)");
        if (!controle)
            code = sqlite3_errcode(base_) == SQLITE_OK ? SQLITE_ERROR : sqlite3_errcode(base_);
        else {
            const int pas = sqlite3_step(controle.get());
            if (pas != SQLITE_ROW)
                code = pas == SQLITE_DONE ? SQLITE_CORRUPT : pas;
            else if (Colonne(controle.get(), 0) != "ok")
                code = SQLITE_CORRUPT;
        }
    }
    if (code != SQLITE_OK)
        ouvertures::Oublier(quoi); // checked again at the next opening
    return code;
}

// WAL keeps the file whole through a crash; NORMAL syncs at checkpoints only, which loses
// at most the last removals on a power cut, never the file.
int Historique::PasserEnWal()
{
    Requete wal = Preparer(base_, "PRAGMA journal_mode=WAL");
    if (!wal)
        return sqlite3_errcode(base_);
    const int code = sqlite3_step(wal.get());
    if (code != SQLITE_ROW && code != SQLITE_DONE)
        return code;
    Executer(base_, "PRAGMA synchronous=NORMAL");
    return SQLITE_OK;
}

bool Historique::Consolider(bool fermeture)
{
    if (!base_ || acces_ == Acces::Lecture || lectureSeule_)
        return false;
    int journal = 0, copiees = 0;
    // At quit a reader may hold the journal: wait for it a moment, never long.
    if (fermeture)
        sqlite3_busy_timeout(base_, std::min(delai_, 200));
    const int code = sqlite3_wal_checkpoint_v2(
        base_, nullptr, fermeture ? SQLITE_CHECKPOINT_TRUNCATE : SQLITE_CHECKPOINT_PASSIVE, &journal, &copiees);
    if (fermeture)
        sqlite3_busy_timeout(base_, delai_);
    return code == SQLITE_OK && journal == copiees;
}

int Historique::Version() const
{
    Requete requete = Preparer(base_, "PRAGMA user_version");
    if (!requete || sqlite3_step(requete.get()) != SQLITE_ROW)
        return -1;
    return sqlite3_column_int(requete.get(), 0);
}

// Brings the schema to this program's version, one step at a time, in one transaction.
// A file already there needs no write: a read-only one still reads.
int Historique::MettreAJour()
{
    if (Version() >= VersionSchema)
        return SQLITE_OK;
    Transaction transaction(base_);
    if (!transaction.Ouverte())
        return sqlite3_errcode(base_) == SQLITE_OK ? SQLITE_ERROR : sqlite3_errcode(base_);
    const int version = Version(); // again, now that no other copy can migrate beside us
    if (version < 0)
        return sqlite3_errcode(base_);
    if (version >= VersionSchema)
        return SQLITE_OK;
    if (version < 1 && !Executer(base_, SchemaParties))
        return sqlite3_errcode(base_);
    if (version < 2 && !Executer(base_, SchemaMeilleures))
        return sqlite3_errcode(base_);
    if (version < 3 && !Executer(base_, kIndexListe))
        return sqlite3_errcode(base_);
    if (version < 4 && !Executer(base_, kDatesEnUtc))
        return sqlite3_errcode(base_);
    if (version < 5 && !Executer(base_, kSchemaPositions))
        return sqlite3_errcode(base_);
    const std::string pragma = "PRAGMA user_version=" + std::to_string(VersionSchema);
    if (!Executer(base_, pragma.c_str()) || !transaction.Valider())
        return sqlite3_errcode(base_);
    return SQLITE_OK;
}

// Renames the file aside with its journal, never deleting anything; not while another
// connection of this process holds it (its locks would go with a descriptor closed here,
// and a file some window still reads is not to be moved under it). `etranger`: readable,
// but another program's.
bool Historique::MettreDeCote(bool etranger)
{
    std::lock_guard garde(ouvertures::Verrou());
    if (ouvertures::Connexions(ouvertures::Identite(chemin_)) > 0) {
        erreur_ = "L'historique " + chemin_ + " est illisible, et le jeu le tient encore ouvert : il n'a pas été mis de côté.";
        return false;
    }
    const std::string aside = chemin_ + ".illisible-" + Horodatage("%Y%m%d-%H%M%S");
    std::string destination = aside;
    for (int n = 2; ::access(destination.c_str(), F_OK) == 0 && n < 100; ++n)
        destination = aside + "-" + std::to_string(n);
    if (::rename(chemin_.c_str(), destination.c_str()) != 0) {
        erreur_ = "L'historique " + chemin_ + " est illisible et n'a pas pu être mis de côté : rien n'y est enregistré.";
        return false;
    }
    // The journal belongs to the old file: left in place, SQLite would replay it into the fresh one.
    for (const char* suffixe : {"-wal", "-shm"})
        ::rename((chemin_ + suffixe).c_str(), (destination + suffixe).c_str());
    misDeCote_ = destination;
    Aviser(etranger ? "Le fichier " + chemin_ + " n'était pas un historique de ce jeu : il a été mis de côté sous le nom " +
                          destination + ", et un nouvel historique a été commencé."
                    : "L'historique " + chemin_ + " était illisible : il a été mis de côté sous le nom " + destination +
                          ", et un nouvel historique a été commencé.");
    return true;
}

// A journal left by a program that stopped, before the first connection of the process
// opens it: SQLite replays its frames up to the first damaged one and then writes over the
// rest, so the bytes are copied aside first, and their commit frames counted.
Historique::CopieJournal Historique::CopierJournal()
{
    CopieJournal copie;
    if (!ouvertures::PremiereFois("journal " + chemin_))
        return copie;
    const std::string wal = chemin_ + "-wal";
    struct stat st;
    if (::lstat(wal.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0)
        return copie;
    if (journal::AutreProcessusSur(chemin_))
        return copie; // the live journal of a running copy, not one left behind
    std::string debut;
    journal::Lire(chemin_, debut, 100);
    const journal::Examen examen =
        journal::ExaminerEtCopier(wal, debut, wal + ".illisible-" + Horodatage("%Y%m%d-%H%M%S"));
    copie.trames = examen.trames;
    copie.chemin = examen.copie;
    return copie;
}

// Right after the connection opened, before any write: as many frames as SQLite replayed,
// or fewer, when the copy is kept and the player told.
void Historique::JugerJournal(CopieJournal& copie, bool misDeCote)
{
    if (copie.chemin.empty())
        return;
    long relues = 0;
    struct stat st;
    if (misDeCote && ::lstat((misDeCote_ + "-wal").c_str(), &st) == 0)
        relues = copie.trames; // gone aside with its file, whole
    else if (!misDeCote && base_) {
        Requete point = Preparer(base_, "PRAGMA wal_checkpoint(PASSIVE)");
        if (point && sqlite3_step(point.get()) == SQLITE_ROW)
            relues = static_cast<long>(sqlite3_column_int64(point.get(), 1));
    }
    if (relues >= copie.trames)
        ::unlink(copie.chemin.c_str());
    else
        Aviser("Le journal de l'historique était abîmé, et des parties n'ont pas pu en être relues : il est gardé tel "
               "quel sous le nom " + copie.chemin + ".");
    copie = CopieJournal{};
}

// Games left open by a program that no longer runs end as interrupted; a copy still
// running keeps its own.
void Historique::FermerInterrompues()
{
    std::vector<std::pair<std::int64_t, std::string>> ouvertes;
    {
        Requete requete = Preparer(base_, "SELECT id, pid, lancement FROM parties WHERE etat = 0");
        if (!requete)
            return;
        while (sqlite3_step(requete.get()) == SQLITE_ROW) {
            const auto pid = sqlite3_column_int64(requete.get(), 1);
            const std::string lancement = Colonne(requete.get(), 2);
            if (!ProcessusVivant(static_cast<int>(pid), lancement))
                ouvertes.emplace_back(sqlite3_column_int64(requete.get(), 0), lancement);
        }
    }
    if (ouvertes.empty())
        return;
    Transaction transaction(base_);
    if (!transaction.Ouverte())
        return;
    Requete fermer = Preparer(base_, "UPDATE parties SET etat = ?1 WHERE id = ?2 AND etat = 0");
    if (!fermer)
        return;
    for (const auto& [id, lancement] : ouvertes) {
        sqlite3_bind_int(fermer.get(), 1, static_cast<int>(Etat::Interrompue));
        sqlite3_bind_int64(fermer.get(), 2, id);
        if (sqlite3_step(fermer.get()) != SQLITE_DONE)
            return;
        sqlite3_reset(fermer.get());
    }
    transaction.Valider();
}

bool Historique::Echec(int code) const
{
    erreur_ = Pourquoi(code == SQLITE_OK ? SQLITE_ERROR : code, chemin_);
    occupee_ = (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
    return false;
}

void Historique::Reussi() const
{
    erreur_.clear();
    occupee_ = false;
}

// Whether a write may go on; otherwise false, with why.
bool Historique::Ecrivable() const
{
    occupee_ = false;
    if (lectureSeule_) {
        erreur_ = "L'historique vient d'une version plus récente du jeu et n'est que lu : la partie n'y a pas été "
                  "enregistrée.";
        return false;
    }
    if (acces_ == Acces::Lecture) {
        erreur_ = "L'historique n'est ouvert ici que pour être lu : rien n'y est enregistré.";
        return false;
    }
    if (!base_) {
        if (erreur_.empty())
            erreur_ = Pourquoi(SQLITE_CANTOPEN, chemin_);
        return false;
    }
    return true;
}

bool Historique::Enregistrer(const Partie& partie)
{
    if (!Ecrivable())
        return false;
    Transaction transaction(base_);
    if (!transaction.Ouverte())
        return Echec(sqlite3_errcode(base_));
    Requete requete = Preparer(base_, R"(
        INSERT INTO parties (cle, donne, du_jour, debut, fin, coups, score, restantes, annulations,
                             etat, indice, pid, lancement)
        VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)
        ON CONFLICT (cle) DO UPDATE SET
            donne = excluded.donne, du_jour = excluded.du_jour, debut = excluded.debut,
            fin = excluded.fin, coups = excluded.coups, score = excluded.score,
            restantes = excluded.restantes, annulations = excluded.annulations,
            etat = excluded.etat, indice = excluded.indice)");
    if (!requete)
        return Echec(sqlite3_errcode(base_));
    Lier(requete.get(), 1, partie.cle);
    sqlite3_bind_int64(requete.get(), 2, partie.donne);
    sqlite3_bind_int(requete.get(), 3, partie.duJour ? 1 : 0);
    Lier(requete.get(), 4, DateEnUtc(partie.debut));
    Lier(requete.get(), 5, DateEnUtc(partie.fin));
    Lier(requete.get(), 6, partie.coups);
    sqlite3_bind_int(requete.get(), 7, partie.score);
    sqlite3_bind_int(requete.get(), 8, partie.restantes);
    sqlite3_bind_int(requete.get(), 9, partie.annulations);
    sqlite3_bind_int(requete.get(), 10, static_cast<int>(partie.etat));
    sqlite3_bind_int(requete.get(), 11, partie.indice ? 1 : 0);
    sqlite3_bind_int64(requete.get(), 12, ::getpid());
    Lier(requete.get(), 13, lancement_);
    if (sqlite3_step(requete.get()) != SQLITE_DONE)
        return Echec(sqlite3_errcode(base_));
    requete.reset();
    if (!transaction.Valider())
        return Echec(sqlite3_errcode(base_));
    Reussi();
    return true;
}

std::vector<Partie> Historique::Parties() const
{
    std::vector<Partie> parties;
    if (!base_)
        return parties;
    Requete requete = Preparer(base_, R"(
        SELECT cle, donne, du_jour, debut, fin, coups, score, restantes, annulations, etat, indice
        FROM parties ORDER BY debut DESC, id DESC)");
    if (!requete) {
        Echec(sqlite3_errcode(base_));
        return parties;
    }
    int code;
    while ((code = sqlite3_step(requete.get())) == SQLITE_ROW) {
        Partie partie;
        partie.cle = Colonne(requete.get(), 0);
        partie.donne = static_cast<std::uint32_t>(sqlite3_column_int64(requete.get(), 1));
        partie.duJour = sqlite3_column_int(requete.get(), 2) != 0;
        partie.debut = Colonne(requete.get(), 3);
        partie.fin = Colonne(requete.get(), 4);
        partie.coups = Colonne(requete.get(), 5);
        partie.score = sqlite3_column_int(requete.get(), 6);
        partie.restantes = sqlite3_column_int(requete.get(), 7);
        partie.annulations = sqlite3_column_int(requete.get(), 8);
        const int etat = sqlite3_column_int(requete.get(), 9);
        partie.etat = etat >= 0 && etat <= static_cast<int>(Etat::Interrompue) ? static_cast<Etat>(etat)
                                                                              : Etat::Interrompue;
        partie.indice = sqlite3_column_int(requete.get(), 10) != 0;
        parties.push_back(std::move(partie));
    }
    if (code != SQLITE_DONE)
        Echec(sqlite3_errcode(base_));
    else
        Reussi();
    return parties;
}

std::optional<int> Historique::MeilleurScore(std::uint32_t donne) const
{
    if (!base_)
        return std::nullopt;
    Requete requete = Preparer(base_, "SELECT MAX(score) FROM parties WHERE donne = ?1 AND etat = ?2 AND indice = 0");
    if (!requete)
        return std::nullopt;
    sqlite3_bind_int64(requete.get(), 1, donne);
    sqlite3_bind_int(requete.get(), 2, static_cast<int>(Etat::Terminee));
    if (sqlite3_step(requete.get()) != SQLITE_ROW || sqlite3_column_type(requete.get(), 0) == SQLITE_NULL)
        return std::nullopt;
    return sqlite3_column_int(requete.get(), 0);
}

int Historique::NombreParties(std::uint32_t donne) const
{
    if (!base_)
        return 0;
    Requete requete = Preparer(base_, "SELECT COUNT(*) FROM parties WHERE donne = ?1");
    if (!requete)
        return 0;
    sqlite3_bind_int64(requete.get(), 1, donne);
    if (sqlite3_step(requete.get()) != SQLITE_ROW)
        return 0;
    return sqlite3_column_int(requete.get(), 0);
}

bool Historique::EnregistrerMeilleure(const MeilleureTrouvee& trouvee)
{
    if (!Ecrivable())
        return false;
    Transaction transaction(base_);
    if (!transaction.Ouverte())
        return Echec(sqlite3_errcode(base_));
    Requete requete = Preparer(base_, R"(
        INSERT INTO meilleures (donne, score, coups, version, date) VALUES (?1, ?2, ?3, ?4, ?5)
        ON CONFLICT (donne) DO UPDATE SET
            score = excluded.score, coups = excluded.coups, version = excluded.version, date = excluded.date
        WHERE excluded.score > meilleures.score)");
    if (!requete)
        return Echec(sqlite3_errcode(base_));
    sqlite3_bind_int64(requete.get(), 1, trouvee.donne);
    sqlite3_bind_int(requete.get(), 2, trouvee.score);
    Lier(requete.get(), 3, trouvee.coups);
    sqlite3_bind_int(requete.get(), 4, trouvee.version);
    Lier(requete.get(), 5, trouvee.date.empty() ? MaintenantIso() : DateEnUtc(trouvee.date));
    if (sqlite3_step(requete.get()) != SQLITE_DONE)
        return Echec(sqlite3_errcode(base_));
    const bool gardee = sqlite3_changes(base_) > 0;
    requete.reset();
    if (!transaction.Valider())
        return Echec(sqlite3_errcode(base_));
    Reussi();
    return gardee;
}

bool Historique::EnregistrerPositions(const std::vector<PositionConnue>& positions)
{
    if (!Ecrivable())
        return false;
    Transaction transaction(base_);
    if (!transaction.Ouverte())
        return Echec(sqlite3_errcode(base_));
    if (const int code = EcrirePositions(base_, positions, positionsMax_); code != SQLITE_OK)
        return Echec(code);
    if (!transaction.Valider())
        return Echec(sqlite3_errcode(base_));
    Reussi();
    return true;
}

std::optional<PositionConnue> Historique::Position(const std::string& position) const
{
    if (!base_)
        return std::nullopt;
    return LirePosition(base_, position);
}

std::optional<MeilleureTrouvee> Historique::Meilleure(std::uint32_t donne) const
{
    if (!base_)
        return std::nullopt;
    Requete requete = Preparer(base_, "SELECT score, coups, version, date FROM meilleures WHERE donne = ?1");
    if (!requete)
        return std::nullopt;
    sqlite3_bind_int64(requete.get(), 1, donne);
    if (sqlite3_step(requete.get()) != SQLITE_ROW)
        return std::nullopt;
    MeilleureTrouvee trouvee;
    trouvee.donne = donne;
    trouvee.score = sqlite3_column_int(requete.get(), 0);
    trouvee.coups = Colonne(requete.get(), 1);
    trouvee.version = sqlite3_column_int(requete.get(), 2);
    trouvee.date = Colonne(requete.get(), 3);
    return trouvee;
}

const char* TexteEtat(Etat etat)
{
    switch (etat) {
    case Etat::EnCours:
        return "en cours";
    case Etat::Terminee:
        return "terminée";
    case Etat::Abandonnee:
        return "abandonnée";
    case Etat::Interrompue:
        return "interrompue";
    }
    return "";
}

} // namespace vz::historique
