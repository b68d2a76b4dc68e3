// What "Mes parties" reads of the history: the games' order under a filter and a sort,
// worked out by SQLite over indexes, then only the rows shown, the chart's points and the
// export's lines, each text cut on reading to what the game itself writes. Plain C++.
#pragma once

#include "historique.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vz::historique {

// The schema's third step: the indexes the list sorts and filters over. Each ends in the
// row number (the last tie-break) and holds the filters' columns, so a sort or a filter
// reads the index alone, never the rows and their moves. The date's is cut as the game
// writes it: SQLite loads a key whole, and a row edited by hand could make it megabytes.
inline constexpr const char* kIndexListe = R"(
CREATE INDEX IF NOT EXISTS parties_par_date ON parties (substr(debut, 1, 20), id, etat, donne, score);
CREATE INDEX IF NOT EXISTS parties_par_score ON parties (score, id, etat, donne);
CREATE INDEX IF NOT EXISTS parties_par_restantes ON parties (restantes, id, etat, donne);
CREATE INDEX IF NOT EXISTS parties_par_donne ON parties (donne, id, etat, indice, score);
)";

// The longest texts the game writes: a UTC instant "AAAA-MM-JJTHH:MM:SSZ", and 132 removals
// of "rr,cc" with a blank between.
inline constexpr std::size_t kLongueurDate = 20;
inline constexpr std::size_t kLongueurCoups = 132 * 6 - 1;
inline constexpr std::size_t kLongueurCle = 64;

// A date as the game writes it, else "?". `vide` lets "" through (an open game's end).
std::string DateLue(const std::string& texte, bool vide = false);
// Moves as the game writes them (at most 132 removals on the board), else "?".
std::string CoupsLus(const std::string& texte);

enum class Filtre { Toutes, Terminees, CetteDonne };
enum class Tri { Date, Donne, Score, Restantes, Fin, Indice, PourcentMeilleur };

// A game's score as a share of its deal's best found, rounded to the whole percent; only for
// a finished game (an abandoned one's share says nothing), and a best above 0. The score is
// the total shown in play, which keeps an undone removal's points (Partie::annulations).
std::optional<int> PourcentDuMeilleur(const Partie& partie, std::optional<int> meilleure);

// A listed game: its row number in the store, the game with its texts cut, and its deal's
// best found as stored.
struct Listee {
    std::int64_t id = 0;
    Partie partie;
    std::optional<int> meilleure;
};

// A point of the progress chart: a finished game, its start (cut) and score.
struct Point {
    std::int64_t id = 0;
    std::string debut;
    int score = 0;
};

// A read-only connection of its own to the history; every call is one read and none
// throws. A call that fails says why in Erreur(), in French.
class ListeParties {
public:
    // Opens `chemin` for reading only; nothing is created.
    explicit ListeParties(const std::string& chemin);
    ~ListeParties();
    ListeParties(const ListeParties&) = delete;
    ListeParties& operator=(const ListeParties&) = delete;

    bool Ouverte() const { return base_ != nullptr; }
    const std::string& Erreur() const { return erreur_; }

    // Whether the history holds no game at all.
    bool Vide();
    // Whether another connection wrote since the last call (true at the first).
    bool Change();

    // The row numbers of the games the filter keeps, in the order asked (ties: the
    // latest recorded first in a descending sort, last in an ascending one). Nothing
    // when the read failed.
    std::optional<std::vector<std::int64_t>> Ordre(Filtre filtre, std::uint32_t donne, Tri tri, bool croissant);
    // One game by its row number; nothing when it is gone. `complete`: with its end and
    // its moves, which the table does not show (left "" otherwise).
    std::optional<Listee> Lire(std::int64_t id, bool complete = true);
    // The row number of the game with this key, or nothing.
    std::optional<std::int64_t> IdDe(const std::string& cle);
    // The last `dernieres` games the filter keeps that the statistics count (finished
    // without a hint), oldest first: what the chart draws; and how many finished games it
    // keeps in all, without a hint, or with one when `indice`.
    std::vector<Point> Progression(Filtre filtre, std::uint32_t donne, std::size_t dernieres);
    int Terminees(Filtre filtre, std::uint32_t donne, bool indice = false);
    // The deals of the games the filter keeps that have no best stored, with the row
    // number of one of their games each: the caller orders them by the table.
    std::vector<std::pair<std::int64_t, std::uint32_t>> SansMeilleur(Filtre filtre, std::uint32_t donne);

    // How SQLite reads for Ordre (or, without a sort, for Progression): its query plan,
    // one step a line, for the tests and the benchmark.
    std::string Plan(std::optional<Tri> tri, Filtre filtre, bool croissant = false);

private:
    sqlite3_stmt* Preparee(const std::string& sql);
    void Oublier(const std::string& sql);
    bool Echec();

    sqlite3* base_ = nullptr;
    std::string erreur_;
    std::int64_t versionDonnees_ = -1;
    struct Requetes;
    std::unique_ptr<Requetes> requetes_;
};

} // namespace vz::historique
