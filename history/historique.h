// The record of every game played and of the best game found for each deal: an SQLite
// database beside the settings, reached only through this interface. Plain C++, no Qt.
#pragma once

#include <cstdint>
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
    std::string debut;         // local time, ISO 8601: "2026-12-13T16:45:07"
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
    std::string date;    // local time, ISO 8601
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
// Local time now as ISO 8601 ("2026-12-13T16:45:07").
std::string MaintenantIso();

// One connection to the database. Every call is one transaction; none throws. A call
// that fails keeps what the file held and says why in Erreur(), in French.
class Historique {
public:
    // Opens or creates the database at `chemin`. A file that is not a database, is cut,
    // or fails integrity_check is renamed aside ("parties.sqlite.illisible-AAAAMMJJ-HHMMSS",
    // never deleted) and a fresh one started: MisDeCote() then names it. A folder where
    // the file should be, or a symbolic link, is not opened: Ouverte() is false. Games left
    // open by a program no longer running are closed as Interrompue.
    explicit Historique(std::string chemin);
    ~Historique();
    Historique(const Historique&) = delete;
    Historique& operator=(const Historique&) = delete;

    bool Ouverte() const;
    const std::string& Chemin() const { return chemin_; }
    // The unreadable file put aside at this opening, "" when none.
    const std::string& MisDeCote() const { return misDeCote_; }
    // Why the last call failed, in French; "" after a call that succeeded.
    const std::string& Erreur() const { return erreur_; }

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

private:
    void Ouvrir();
    int OuvrirBase();
    int Version() const;
    int MettreAJour();
    bool MettreDeCote();
    void FermerInterrompues();
    void Fermer();
    bool Echec(int code) const;

    std::string chemin_;
    std::string misDeCote_;
    mutable std::string erreur_;
    std::string lancement_; // this process's start, stored with its games
    sqlite3* base_ = nullptr;
};

// The text of an Etat for the screen: "terminée", "abandonnée", "interrompue", "en cours".
const char* TexteEtat(Etat etat);

} // namespace vz::historique
