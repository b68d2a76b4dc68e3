// The history as "Mes parties" reads it.
#include "liste_parties.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

namespace vz::historique {

namespace {

// What the program reads of a row; SQLite cuts each text (substr) before it reaches us, so
// a hand-edited row of megabytes costs what a real one does.
constexpr const char* kColonnesLues = R"(
    p.id, substr(p.cle, 1, 64), p.donne, p.du_jour, substr(p.debut, 1, 20), substr(p.fin, 1, 20),
    substr(p.coups, 1, 792), p.score, p.restantes, p.annulations, p.etat, p.indice, m.score)";
// The same for a row of the table, which shows neither the end nor the moves.
constexpr const char* kColonnesMontrees = R"(
    p.id, substr(p.cle, 1, 64), p.donne, p.du_jour, substr(p.debut, 1, 20), '',
    '', p.score, p.restantes, p.annulations, p.etat, p.indice, m.score)";
// A row with a text too long to load (see kLongueurLue): its numbers, its texts read alone.
constexpr const char* kColonnesSansTextes = R"(
    p.id, '', p.donne, p.du_jour, '', '', '', p.score, p.restantes, p.annulations, p.etat, p.indice, m.score)";

// A game's texts are a few hundred bytes; SQLite loads a text whole before substr cuts it,
// so a longer one is refused (SQLITE_TOOBIG) rather than loaded, and the row read without.
constexpr int kLongueurLue = 1 << 16;

const char* Condition(Filtre filtre)
{
    switch (filtre) {
    case Filtre::Toutes:
        return "";
    case Filtre::Terminees:
        // "+" keeps SQLite off the index on the state alone, which would make it read
        // every finished row to sort them: the sort's own index holds the state too.
        return " WHERE +p.etat = 1";
    case Filtre::CetteDonne:
        return " WHERE p.donne = ?1";
    }
    return "";
}

// The key of each sort, as the table shows its column: the end's text in the order of
// its words ("abandonnée" < "en cours" < "interrompue" < "terminée"), an unknown share
// of the best below every known one.
const char* Cle(Tri tri)
{
    switch (tri) {
    case Tri::Date:
        return "substr(p.debut, 1, 20)"; // as its index holds it
    case Tri::Donne:
        return "p.donne";
    case Tri::Score:
        return "p.score";
    case Tri::Restantes:
        return "p.restantes";
    case Tri::Fin:
        return "CASE p.etat WHEN 2 THEN 0 WHEN 0 THEN 1 WHEN 1 THEN 3 ELSE 2 END";
    case Tri::Indice:
        return "p.indice";
    case Tri::PourcentMeilleur:
        // As PourcentDuMeilleur: a game not finished has none.
        return "CASE p.etat WHEN 1 THEN coalesce(round(100.0 * p.score / "
               "(SELECT m.score FROM meilleures m WHERE m.donne = p.donne AND m.score > 0)), -1) ELSE -1 END";
    }
    return "substr(p.debut, 1, 20)";
}

std::string Colonne(sqlite3_stmt* requete, int colonne)
{
    const unsigned char* texte = sqlite3_column_text(requete, colonne);
    return texte ? std::string(reinterpret_cast<const char*>(texte),
                               static_cast<std::size_t>(sqlite3_column_bytes(requete, colonne)))
                 : std::string();
}

bool Chiffres(const std::string& texte, std::size_t debut, std::size_t n)
{
    for (std::size_t i = debut; i < debut + n; ++i)
        if (!std::isdigit(static_cast<unsigned char>(texte[i])))
            return false;
    return true;
}

} // namespace

std::string DateLue(const std::string& texte, bool vide)
{
    if (vide && texte.empty())
        return texte;
    // "AAAA-MM-JJTHH:MM:SSZ"
    const bool bonne = texte.size() == kLongueurDate && Chiffres(texte, 0, 4) && texte[4] == '-' &&
                       Chiffres(texte, 5, 2) && texte[7] == '-' && Chiffres(texte, 8, 2) && texte[10] == 'T' &&
                       Chiffres(texte, 11, 2) && texte[13] == ':' && Chiffres(texte, 14, 2) && texte[16] == ':' &&
                       Chiffres(texte, 17, 2) && texte[19] == 'Z';
    return bonne ? texte : "?";
}

std::string CoupsLus(const std::string& texte)
{
    if (texte.size() > kLongueurCoups)
        return "?";
    // Pairs "r,c" (rows 1..12, columns 1..11) between single blanks, 132 at most.
    int coups = 0;
    std::size_t i = 0;
    const auto nombre = [&](int max) {
        int n = 0;
        const std::size_t debut = i;
        while (i < texte.size() && i - debut < 2 && std::isdigit(static_cast<unsigned char>(texte[i])))
            n = 10 * n + (texte[i++] - '0');
        return i > debut && n >= 1 && n <= max;
    };
    while (i < texte.size()) {
        if (coups > 0 && texte[i++] != ' ')
            return "?";
        if (!nombre(12) || i >= texte.size() || texte[i++] != ',' || !nombre(11))
            return "?";
        if (++coups > 132)
            return "?";
    }
    return texte;
}

struct ListeParties::Requetes {
    std::map<std::string, sqlite3_stmt*> preparees;
    ~Requetes()
    {
        for (auto& [sql, requete] : preparees)
            sqlite3_finalize(requete);
    }
};

ListeParties::ListeParties(const std::string& chemin) : requetes_(std::make_unique<Requetes>())
{
    const int drapeaux = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(chemin.c_str(), &base_, drapeaux, nullptr) != SQLITE_OK) {
        erreur_ = "L'historique " + chemin + " ne peut pas être ouvert.";
        sqlite3_close_v2(base_);
        base_ = nullptr;
        return;
    }
    // A recorder writing at that moment holds the file for a few milliseconds at most.
    sqlite3_busy_timeout(base_, 1000);
}

ListeParties::~ListeParties()
{
    requetes_.reset(); // before the connection they belong to
    if (base_)
        sqlite3_close_v2(base_);
}

bool ListeParties::Echec()
{
    erreur_ = std::string("L'historique n'a pas pu être lu (") + sqlite3_errmsg(base_) + ").";
    return false;
}

// The statement of `sql`, prepared once and reset for another use; null on failure.
sqlite3_stmt* ListeParties::Preparee(const std::string& sql)
{
    if (!base_)
        return nullptr;
    auto place = requetes_->preparees.find(sql);
    if (place == requetes_->preparees.end()) {
        sqlite3_stmt* requete = nullptr;
        if (sqlite3_prepare_v3(base_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &requete, nullptr) != SQLITE_OK) {
            sqlite3_finalize(requete);
            Echec();
            return nullptr;
        }
        place = requetes_->preparees.emplace(sql, requete).first;
    }
    sqlite3_reset(place->second);
    sqlite3_clear_bindings(place->second);
    return place->second;
}

bool ListeParties::Vide()
{
    sqlite3_stmt* requete = Preparee("SELECT EXISTS (SELECT 1 FROM parties)");
    const bool vide = !requete || sqlite3_step(requete) != SQLITE_ROW || sqlite3_column_int(requete, 0) == 0;
    if (requete)
        sqlite3_reset(requete);
    return vide;
}

bool ListeParties::Change()
{
    sqlite3_stmt* requete = Preparee("PRAGMA data_version");
    if (!requete || sqlite3_step(requete) != SQLITE_ROW)
        return true;
    const std::int64_t version = sqlite3_column_int64(requete, 0);
    sqlite3_reset(requete);
    const bool change = version != versionDonnees_;
    versionDonnees_ = version;
    return change;
}

namespace {

std::string SqlOrdre(Filtre filtre, Tri tri, bool croissant)
{
    const char* sens = croissant ? " ASC" : " DESC";
    std::string sql = std::string("SELECT p.id FROM parties p") + Condition(filtre);
    return sql + " ORDER BY " + Cle(tri) + sens + ", p.id" + sens;
}

// The points in the index's order; their dates are read one by one after (see Progression).
// The games the statistics count: finished without a hint. The hint is read from the row,
// a few hundred of them for the chart's last points.
std::string SqlProgression(Filtre filtre)
{
    std::string sql = "SELECT p.id, p.score FROM parties p WHERE +p.etat = 1 AND +p.indice = 0";
    if (filtre == Filtre::CetteDonne)
        sql += " AND p.donne = ?1";
    return sql + " ORDER BY substr(p.debut, 1, 20) DESC, p.id DESC LIMIT ?2";
}

} // namespace

std::string ListeParties::Plan(std::optional<Tri> tri, Filtre filtre, bool croissant)
{
    sqlite3_stmt* requete =
        Preparee("EXPLAIN QUERY PLAN " + (tri ? SqlOrdre(filtre, *tri, croissant) : SqlProgression(filtre)));
    std::string plan;
    if (!requete)
        return plan;
    while (sqlite3_step(requete) == SQLITE_ROW)
        plan += Colonne(requete, 3) + "\n";
    sqlite3_reset(requete);
    return plan;
}

std::optional<std::vector<std::int64_t>> ListeParties::Ordre(Filtre filtre, std::uint32_t donne, Tri tri,
                                                             bool croissant)
{
    sqlite3_stmt* requete = Preparee(SqlOrdre(filtre, tri, croissant));
    if (!requete)
        return std::nullopt;
    if (filtre == Filtre::CetteDonne)
        sqlite3_bind_int64(requete, 1, donne);
    std::vector<std::int64_t> ids;
    int code;
    while ((code = sqlite3_step(requete)) == SQLITE_ROW)
        ids.push_back(sqlite3_column_int64(requete, 0));
    sqlite3_reset(requete);
    if (code != SQLITE_DONE) {
        Echec();
        return std::nullopt;
    }
    erreur_.clear();
    return ids;
}

void ListeParties::Oublier(const std::string& sql)
{
    const auto place = requetes_->preparees.find(sql);
    if (place == requetes_->preparees.end())
        return;
    sqlite3_finalize(place->second);
    requetes_->preparees.erase(place);
}

std::optional<Listee> ListeParties::Lire(std::int64_t id, bool complete)
{
    const std::string sql = std::string("SELECT") + (complete ? kColonnesLues : kColonnesMontrees) +
                            " FROM parties p LEFT JOIN meilleures m ON m.donne = p.donne WHERE p.id = ?1";
    sqlite3_stmt* requete = Preparee(sql);
    if (!requete)
        return std::nullopt;
    sqlite3_bind_int64(requete, 1, id);
    const int limite = sqlite3_limit(base_, SQLITE_LIMIT_LENGTH, kLongueurLue);
    int code = sqlite3_step(requete);
    sqlite3_limit(base_, SQLITE_LIMIT_LENGTH, limite);
    // Each text of a row refused whole, read alone: "?" for the one too long.
    std::map<int, std::string> textes;
    if (code == SQLITE_TOOBIG) {
        sqlite3_reset(requete);
        const struct {
            int n;
            const char* sql;
        } seuls[] = {{1, "SELECT substr(cle, 1, 64) FROM parties WHERE id = ?1"},
                     {4, "SELECT substr(debut, 1, 20) FROM parties WHERE id = ?1"},
                     {5, "SELECT substr(fin, 1, 20) FROM parties WHERE id = ?1"},
                     {6, "SELECT substr(coups, 1, 792) FROM parties WHERE id = ?1"}};
        for (const auto& [n, sqlSeul] : seuls) {
            if (!complete && n > 4)
                break;
            sqlite3_stmt* seul = Preparee(sqlSeul);
            if (!seul)
                return std::nullopt;
            sqlite3_bind_int64(seul, 1, id);
            sqlite3_limit(base_, SQLITE_LIMIT_LENGTH, kLongueurLue);
            textes[n] = sqlite3_step(seul) == SQLITE_ROW ? Colonne(seul, 0) : (n == 1 ? "" : "?");
            sqlite3_limit(base_, SQLITE_LIMIT_LENGTH, limite);
            sqlite3_reset(seul);
        }
        requete = Preparee(std::string("SELECT") + kColonnesSansTextes +
                           " FROM parties p LEFT JOIN meilleures m ON m.donne = p.donne WHERE p.id = ?1");
        if (!requete)
            return std::nullopt;
        sqlite3_bind_int64(requete, 1, id);
        code = sqlite3_step(requete);
    }
    const auto texte = [&](int colonne) {
        const auto place = textes.find(colonne);
        return place != textes.end() ? place->second : Colonne(requete, colonne);
    };
    if (code != SQLITE_ROW) {
        if (code != SQLITE_DONE)
            Echec();
        sqlite3_reset(requete);
        return std::nullopt;
    }
    Listee l;
    l.id = sqlite3_column_int64(requete, 0);
    Partie& p = l.partie;
    p.cle = texte(1);
    p.donne = static_cast<std::uint32_t>(sqlite3_column_int64(requete, 2));
    p.duJour = sqlite3_column_int(requete, 3) != 0;
    const std::string debut = texte(4), fin = texte(5), coups = texte(6);
    p.debut = DateLue(debut);
    if (complete) {
        p.fin = DateLue(fin, true);
        p.coups = CoupsLus(coups);
    }
    // A text longer than the game writes was read whole before it was cut, into memory
    // the statement keeps for its next use: a hostile row's megabytes go with it.
    const bool demesure = debut.size() > kLongueurDate || fin.size() > kLongueurDate ||
                          coups.size() > kLongueurCoups || p.cle.size() >= kLongueurCle;
    p.score = sqlite3_column_int(requete, 7);
    p.restantes = sqlite3_column_int(requete, 8);
    p.annulations = sqlite3_column_int(requete, 9);
    const int etat = sqlite3_column_int(requete, 10);
    p.etat = etat >= 0 && etat <= static_cast<int>(Etat::Interrompue) ? static_cast<Etat>(etat) : Etat::Interrompue;
    p.indice = sqlite3_column_int(requete, 11) != 0;
    if (sqlite3_column_type(requete, 12) != SQLITE_NULL)
        l.meilleure = sqlite3_column_int(requete, 12);
    sqlite3_reset(requete);
    if (demesure)
        Oublier(sql);
    return l;
}

std::optional<std::int64_t> ListeParties::IdDe(const std::string& cle)
{
    sqlite3_stmt* requete = Preparee("SELECT id FROM parties WHERE cle = ?1");
    if (!requete)
        return std::nullopt;
    sqlite3_bind_text(requete, 1, cle.c_str(), static_cast<int>(cle.size()), SQLITE_TRANSIENT);
    std::optional<std::int64_t> id;
    if (sqlite3_step(requete) == SQLITE_ROW)
        id = sqlite3_column_int64(requete, 0);
    sqlite3_reset(requete);
    return id;
}

std::vector<Point> ListeParties::Progression(Filtre filtre, std::uint32_t donne, std::size_t dernieres)
{
    std::vector<Point> points;
    const std::string sql = SqlProgression(filtre);
    sqlite3_stmt* requete = Preparee(sql);
    if (!requete)
        return points;
    if (filtre == Filtre::CetteDonne)
        sqlite3_bind_int64(requete, 1, donne);
    sqlite3_bind_int64(requete, 2, static_cast<sqlite3_int64>(dernieres));
    int code;
    while ((code = sqlite3_step(requete)) == SQLITE_ROW)
        points.push_back({sqlite3_column_int64(requete, 0), "", sqlite3_column_int(requete, 1)});
    sqlite3_reset(requete);
    if (code != SQLITE_DONE)
        Echec();
    // Each date alone, a text too long refused rather than loaded (see Lire).
    sqlite3_stmt* date = Preparee("SELECT substr(debut, 1, 20) FROM parties WHERE id = ?1");
    const int limite = sqlite3_limit(base_, SQLITE_LIMIT_LENGTH, kLongueurLue);
    for (Point& point : points) {
        if (!date)
            break;
        sqlite3_bind_int64(date, 1, point.id);
        point.debut = DateLue(sqlite3_step(date) == SQLITE_ROW ? Colonne(date, 0) : std::string());
        sqlite3_reset(date);
    }
    sqlite3_limit(base_, SQLITE_LIMIT_LENGTH, limite);
    std::reverse(points.begin(), points.end());
    return points;
}

int ListeParties::Terminees(Filtre filtre, std::uint32_t donne, bool indice)
{
    // The deal's index holds the state and the hint: counted over it alone.
    sqlite3_stmt* requete =
        Preparee(filtre == Filtre::CetteDonne
                     ? "SELECT count(*) FROM parties p INDEXED BY parties_par_donne "
                       "WHERE +p.etat = 1 AND +p.indice = ?2 AND p.donne = ?1"
                     : "SELECT count(*) FROM parties p INDEXED BY parties_par_donne WHERE +p.etat = 1 AND +p.indice = ?2");
    if (!requete)
        return 0;
    if (filtre == Filtre::CetteDonne)
        sqlite3_bind_int64(requete, 1, donne);
    sqlite3_bind_int(requete, 2, indice ? 1 : 0);
    const int n = sqlite3_step(requete) == SQLITE_ROW ? sqlite3_column_int(requete, 0) : 0;
    sqlite3_reset(requete);
    return n;
}

std::optional<int> PourcentDuMeilleur(const Partie& partie, std::optional<int> meilleure)
{
    if (partie.etat != Etat::Terminee || !meilleure || *meilleure <= 0)
        return std::nullopt;
    return static_cast<int>(std::lround(100.0 * partie.score / *meilleure));
}

std::vector<std::pair<std::int64_t, std::uint32_t>> ListeParties::SansMeilleur(Filtre filtre, std::uint32_t donne)
{
    std::string sql = "SELECT p.id, p.donne FROM parties p";
    sql += Condition(filtre);
    sql += filtre == Filtre::Toutes ? " WHERE" : " AND";
    sql += " NOT EXISTS (SELECT 1 FROM meilleures m WHERE m.donne = p.donne)";
    std::vector<std::pair<std::int64_t, std::uint32_t>> parties;
    sqlite3_stmt* requete = Preparee(sql);
    if (!requete)
        return parties;
    if (filtre == Filtre::CetteDonne)
        sqlite3_bind_int64(requete, 1, donne);
    int code;
    while ((code = sqlite3_step(requete)) == SQLITE_ROW)
        parties.emplace_back(sqlite3_column_int64(requete, 0), static_cast<std::uint32_t>(sqlite3_column_int64(requete, 1)));
    sqlite3_reset(requete);
    if (code != SQLITE_DONE)
        Echec();
    return parties;
}

} // namespace vz::historique
