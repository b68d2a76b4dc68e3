// The record of every game played and of the best game found for each deal: an SQLite
// database beside the settings, reached only through this interface. Plain C++, no Qt.
#pragma once

#include "positions.h"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace vz::historique {

// How a recorded game stands.
enum class Etat {
    EnCours,     // open: the program playing it still runs, or was killed
    Terminee,    // played to its end
    Abandonnee,  // left for another deal (F2, F5, F6, F7, the panel's new game) or by quitting
    Interrompue, // found open at a later start: the program stopped with it on the board
};

// One game as recorded.
struct Partie {
    // A key the recording program gives the game before its first write, unique across
    // running copies (see NouvelleCle); the store's own row number is kept out of sight.
    std::string cle;
    std::uint32_t donne = 0;
    bool duJour = false;       // dealt as the deal of the day
    std::string debut;         // a UTC instant, ISO 8601: "2026-12-13T15:45:07Z"
    std::string fin;           // "" while open
    std::string coups;         // the moves that stand, "r,c r,c …" (EcrireCoups)
    int score = 0;             // the total shown, bonus included once over
    int restantes = 132;       // figures left
    int annulations = 0;       // undos made: the total keeps an undone removal's points
    Etat etat = Etat::EnCours;
    bool indice = false;       // a hint was asked, so the game is left out of the statistics
};

// The best game the search found for a deal.
struct MeilleureTrouvee {
    std::uint32_t donne = 0;
    int score = 0;
    std::string coups;   // "r,c r,c …"
    int version = 0;     // of the search that found it
    std::string date;    // a UTC instant, ISO 8601
};

// Where parties.sqlite lives: beside Voriko.ini when the program's folder is the
// executable's (a portable copy, a build tree); otherwise $XDG_DATA_HOME/voriko-zentap,
// by default $HOME/.local/share/voriko-zentap, created when missing. A relative
// $XDG_DATA_HOME is ignored; with no usable variable, the executable's folder.
struct FaitsDonnees {
    std::string dossierExecutable;
    bool executableModifiable = false;
    std::string xdgDataHome; // "" when unset
    std::string home;        // "" when unset
};
std::string CheminHistorique(const FaitsDonnees& faits);
// The facts of this run, read from the environment.
FaitsDonnees FaitsDonneesDuSysteme(const std::string& dossierExecutable, bool executableModifiable);

// A fresh key for a game: process, clock and a counter, so that two copies never meet.
std::string NouvelleCle();
// An instant as ISO 8601 in UTC ("2026-12-13T15:45:07Z"): the order of these texts is the
// order of the instants, whatever time zone each game was played in. Shown in local time.
std::string DateIso(std::time_t instant);
std::string MaintenantIso();
// A local time without offset ("2026-12-14T05:45:07", as earlier versions wrote) as the
// UTC instant it was on this machine; any other text as it is. The store writes each
// time through it, so a game kept waiting by an earlier version joins in the right order.
std::string DateEnUtc(const std::string& date);

// How a connection is meant: the recorder writes; Mes parties and the best game's window
// only read. A tool writes as the recorder does, but a file it cannot trust is refused
// as it stands (never put aside nor its journal copied) and games left open stay so.
enum class Acces { Ecriture, Lecture, Outil };

// One connection to the database. Every call is one transaction; none throws. A call
// that fails keeps what the file held and says why in Erreur(), in French.
class Historique {
public:
    // Ecriture opens or creates the database at `chemin`. A file that is not a database,
    // is cut, fails integrity_check or is not the game's (another program's tables, a view
    // where a table should be) is renamed aside ("parties.sqlite.illisible-AAAAMMJJ-HHMMSS",
    // never deleted) and a fresh one started: MisDeCote() then names it. A journal left by
    // a stopped program that SQLite cannot wholly replay is copied aside first. A folder
    // where the file should be, or a symbolic link, is not opened: Ouverte() is false.
    // Games left open by a program no longer running are closed as Interrompue. The file's
    // checks run at the first opening of the process only, so opening again is cheap.
    //
    // Lecture opens an existing file and nothing more: nothing is created, checked, moved
    // or changed, so it is cheap on any history; every write fails. Only a journal left by
    // a stopped program, found by the first connection of the process, is copied aside as
    // above: SQLite replays it for a reader as well.
    explicit Historique(std::string chemin, Acces acces = Acces::Ecriture);
    // A writing connection checkpoints its journal into the file before closing.
    ~Historique();
    Historique(const Historique&) = delete;
    Historique& operator=(const Historique&) = delete;

    bool Ouverte() const;
    const std::string& Chemin() const { return chemin_; }
    // The unreadable file put aside at this opening, "" when none.
    const std::string& MisDeCote() const { return misDeCote_; }
    // What this opening found that the player is to be told once, in one French sentence:
    // a file put aside, a damaged journal kept aside, a folder or a link in the file's
    // place, a newer version's history only read. "" when nothing.
    const std::string& Avis() const { return avis_; }
    // Why the last call failed, in French; "" after a call that succeeded.
    const std::string& Erreur() const { return erreur_; }
    // The last failure was another program holding the file (SQLITE_BUSY or LOCKED): keep
    // the connection and try later. After any other failure, open again.
    bool Occupee() const { return occupee_; }
    // How long a call waits for another program's lock (2 s unless set).
    void DelaiOccupation(std::chrono::milliseconds delai);
    // The file is a newer version's of the game: it is read, never written nor put aside.
    bool LectureSeule() const { return lectureSeule_; }

    // Writes the journal's pages into the file, so that parties.sqlite alone holds every
    // game (PASSIVE; at `fermeture`, TRUNCATE after a short wait for readers). True when
    // the whole journal went in.
    bool Consolider(bool fermeture);

    // Writes the game's state as it now stands, inserting it at its first write (its key).
    bool Enregistrer(const Partie& partie);

    // Every game, newest first (by start).
    std::vector<Partie> Parties() const;
    // The player's best finished score on a deal (games without a hint), and how many
    // games of it were recorded.
    std::optional<int> MeilleurScore(std::uint32_t donne) const;
    int NombreParties(std::uint32_t donne) const;

    // Keeps `trouvee` for its deal unless a better one is stored; true when stored.
    bool EnregistrerMeilleure(const MeilleureTrouvee& trouvee);
    std::optional<MeilleureTrouvee> Meilleure(std::uint32_t donne) const;

    // Keeps what analysis found from each position, never lowering one (see positions.h);
    // beyond PositionsMax() positions, the oldest of deals played once go.
    bool EnregistrerPositions(const std::vector<PositionConnue>& positions);
    std::optional<PositionConnue> Position(const std::string& position) const;
    void PositionsMax(std::size_t maximum) { positionsMax_ = maximum; }

private:
    enum class Forme { Neuve, DuJeu, Etrangere, PlusRecente };
    struct CopieJournal {
        std::string chemin; // "" when no copy was made
        long trames = 0;    // commit frames the journal held
    };

    void Ouvrir();
    void OuvrirLecture();
    int Connecter(int drapeaux);
    int LireForme(Forme& forme);
    int Controler();
    int PasserEnWal();
    int Version() const;
    int MettreAJour();
    bool MettreDeCote(bool etranger);
    CopieJournal CopierJournal();
    void JugerJournal(CopieJournal& copie, bool misDeCote);
    void Aviser(const std::string& phrase);
    void FermerInterrompues();
    void Fermer();
    bool Echec(int code) const;
    void Reussi() const;
    bool Ecrivable() const;

    std::string chemin_;
    Acces acces_;
    std::string misDeCote_;
    std::string avis_;
    mutable std::string erreur_;
    mutable bool occupee_ = false;
    bool lectureSeule_ = false;
    std::string lancement_; // this process's start, stored with its games
    std::string identite_;  // the file counted as held by this connection
    int delai_ = 2000;
    std::size_t positionsMax_ = kPositionsMax;
    sqlite3* base_ = nullptr;
};

// The text of an Etat for the screen: "terminée", "abandonnée", "interrompue", "en cours".
const char* TexteEtat(Etat etat);

} // namespace vz::historique
