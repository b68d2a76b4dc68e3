// What Mes parties reads of the store: texts cut to what the game writes, the order and
// the filters worked out over the indexes of the schema's third step, and that step's
// migration from the files of earlier versions.
#include "dossier_historique.h"
#include "fuseau_horaire.h"

#include "history/liste_parties.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace vz::historique {
namespace {

using test::DossierHistorique;

// Only what the game itself writes comes through; anything else reads "?".
TEST(TextesLus, SontCeQueLeJeuEcrit)
{
    struct Cas {
        std::string texte;
        std::string date, coups;
    };
    const std::string longue = std::string(131, ' ');
    std::string coups132, coups133;
    for (int i = 0; i < 133; ++i)
        (i < 132 ? coups132 : coups133) += std::string(i ? " " : "") + "12,11";
    coups133 = coups132 + " 1,1";
    const Cas cas[] = {
        {"2026-12-13T16:45:07Z", "2026-12-13T16:45:07Z", "?"},
        {"2026-12-13T16:45:07", "?", "?"},
        {"2026-12-13T16:45:07+01", "?", "?"},
        {"2026-12-13 16:45:07", "?", "?"},
        {"2026-12-13T16:45", "?", "?"},
        {"", "?", ""},
        {"12,1 1,11 3,4", "?", "12,1 1,11 3,4"},
        {"13,1", "?", "?"},
        {"1,12", "?", "?"},
        {"0,1", "?", "?"},
        {"1,1  2,2", "?", "?"},
        {" 1,1", "?", "?"},
        {"1,1 ", "?", "?"},
        {"1;1", "?", "?"},
        {"001,1", "?", "?"},
        {coups132, "?", coups132},
        {coups133, "?", "?"},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(DateLue(c.texte), c.date) << c.texte;
        EXPECT_EQ(CoupsLus(c.texte), c.coups) << c.texte;
    }
    EXPECT_EQ(DateLue("", true), "");
}

class Liste : public DossierHistorique {
protected:
    Partie Jeu(const std::string& cle, std::uint32_t donne, const std::string& debut, int score, Etat etat)
    {
        Partie p = UnePartie(donne, 2);
        p.cle = cle;
        p.debut = debut;
        p.score = score;
        p.etat = etat;
        return p;
    }
};

// A row of megabytes (edited by hand, or damaged) reads as "?", and costs the program
// what a real row does: SQLite cuts it before it comes out.
TEST_F(Liste, UneLigneHostileEstCoupeeALaLecture)
{
    {
        Historique base(chemin);
        ASSERT_TRUE(base.Enregistrer(Jeu("bonne", 7, "2026-12-13T10:00:00Z", 500, Etat::Terminee)));
        ASSERT_TRUE(base.Enregistrer(Jeu("hostile", 8, "2026-12-13T11:00:00Z", 600, Etat::Terminee)));
    }
    const std::string enorme(4 << 20, '9');
    Sql("UPDATE parties SET debut = '2026-12-13T12:00:00' || '" + enorme + "', fin = '" + enorme +
        "', coups = coups || ' " + enorme + "', cle = '" + enorme + "' WHERE cle = 'hostile'");

    ListeParties liste(chemin);
    ASSERT_TRUE(liste.Ouverte()) << liste.Erreur();
    const auto ids = liste.Ordre(Filtre::Toutes, 0, Tri::Date, false);
    ASSERT_TRUE(ids) << liste.Erreur();
    ASSERT_EQ(ids->size(), 2u);
    const auto hostile = liste.Lire(ids->front()); // its date sorts after the other's
    ASSERT_TRUE(hostile);
    EXPECT_EQ(hostile->partie.debut, "?");
    EXPECT_EQ(hostile->partie.fin, "?");
    EXPECT_EQ(hostile->partie.coups, "?");
    EXPECT_LE(hostile->partie.cle.size(), kLongueurCle);
    EXPECT_EQ(hostile->partie.score, 600);
    const auto points = liste.Progression(Filtre::Toutes, 0, 10);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1].debut, "?");
    const auto bonne = liste.Lire((*ids)[1]);
    ASSERT_TRUE(bonne);
    EXPECT_EQ(bonne->partie.debut, "2026-12-13T10:00:00Z");
    EXPECT_EQ(bonne->partie.coups, "1,1 2,2");
}

// The orders and filters the table offers, worked out by SQLite; ties put the latest
// recorded first in a descending sort.
TEST_F(Liste, OrdonneEtFiltre)
{
    {
        Historique base(chemin);
        for (const Partie& p : {
                 Jeu("a", 10, "2026-12-01T09:00:00Z", 900, Etat::Terminee),
                 Jeu("b", 9, "2026-12-02T10:30:00Z", 400, Etat::Abandonnee),
                 Jeu("c", 10, "2026-12-03T11:00:00Z", 900, Etat::Terminee),
                 Jeu("d", 11, "2026-12-04T08:15:00Z", 700, Etat::EnCours),
                 Jeu("e", 10, "2026-12-05T09:45:00Z", 250, Etat::Interrompue),
             })
            ASSERT_TRUE(base.Enregistrer(p));
        ASSERT_TRUE(base.EnregistrerMeilleure({10, 1000, "1,1", 1, ""}));
    }
    ListeParties liste(chemin);
    std::map<std::int64_t, std::string> cles;
    for (const char* cle : {"a", "b", "c", "d", "e"})
        cles[*liste.IdDe(cle)] = cle;
    const auto ordre = [&](Filtre filtre, std::uint32_t donne, Tri tri, bool croissant) {
        std::string texte;
        const std::optional<std::vector<std::int64_t>> ids = liste.Ordre(filtre, donne, tri, croissant);
        for (const std::int64_t id : ids ? *ids : std::vector<std::int64_t>{-1})
            texte += cles[id];
        return texte;
    };
    EXPECT_EQ(ordre(Filtre::Toutes, 0, Tri::Date, false), "edcba");
    EXPECT_EQ(ordre(Filtre::Toutes, 0, Tri::Date, true), "abcde");
    EXPECT_EQ(ordre(Filtre::Toutes, 0, Tri::Score, false), "cadbe");
    EXPECT_EQ(ordre(Filtre::Toutes, 0, Tri::Donne, true), "baced");
    // "abandonnée" < "en cours" < "interrompue" < "terminée"
    EXPECT_EQ(ordre(Filtre::Toutes, 0, Tri::Fin, true), "bdeac");
    // 90 % twice, 25 %, then the games without a best
    EXPECT_EQ(ordre(Filtre::Toutes, 0, Tri::PourcentMeilleur, false), "caedb");
    EXPECT_EQ(ordre(Filtre::Terminees, 0, Tri::Date, false), "ca");
    EXPECT_EQ(ordre(Filtre::CetteDonne, 10, Tri::Score, true), "eac");
    EXPECT_EQ(ordre(Filtre::CetteDonne, 77, Tri::Date, false), "");

    // The chart: the last finished games asked for, oldest first, and how many in all.
    const auto points = liste.Progression(Filtre::Toutes, 0, 5);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(cles[points[0].id] + cles[points[1].id], "ac");
    EXPECT_EQ(points[1].debut, "2026-12-03T11:00:00Z");
    EXPECT_EQ(points[1].score, 900);
    const auto dernier = liste.Progression(Filtre::Toutes, 0, 1);
    ASSERT_EQ(dernier.size(), 1u);
    EXPECT_EQ(cles[dernier[0].id], "c");
    EXPECT_EQ(liste.Terminees(Filtre::Toutes, 0), 2);
    EXPECT_EQ(liste.Terminees(Filtre::CetteDonne, 9), 0);

    std::set<std::string> sans;
    for (const auto& [id, donne] : liste.SansMeilleur(Filtre::Toutes, 0))
        sans.insert(cles[id] + std::to_string(donne));
    EXPECT_EQ(sans, (std::set<std::string>{"b9", "d11"}));
    EXPECT_FALSE(liste.Vide());
}

// Another connection's write is seen, and only then is the order worth reading again.
TEST_F(Liste, DitQuandUneAutreConnexionAEcrit)
{
    Historique base(chemin);
    ASSERT_TRUE(base.Enregistrer(UnePartie(3)));
    ListeParties liste(chemin);
    EXPECT_TRUE(liste.Change());
    EXPECT_FALSE(liste.Change());
    ASSERT_TRUE(base.Enregistrer(UnePartie(4)));
    EXPECT_TRUE(liste.Change());
    EXPECT_FALSE(liste.Change());
}

// The sorts and the filters over every game or the finished ones read an index that
// holds what they need, never the rows and their moves: read row by row, 100,000 games
// take seconds.
TEST_F(Liste, LesTrisLisentUnIndex)
{
    { Historique base(chemin); ASSERT_TRUE(base.Enregistrer(UnePartie(3))); }
    ListeParties liste(chemin);
    for (const Filtre filtre : {Filtre::Toutes, Filtre::Terminees}) {
        for (const Tri tri : {Tri::Date, Tri::Donne, Tri::Score, Tri::Restantes, Tri::Fin, Tri::Indice,
                              Tri::PourcentMeilleur}) {
            for (const bool croissant : {false, true}) {
                // The date's index holds it cut, an expression SQLite 3.40 does not count as
                // covering: the rows it points to are still not read (the seek is deferred
                // until a column of the row is asked for, and none is).
                const std::string plan = liste.Plan(tri, filtre, croissant);
                EXPECT_TRUE(plan.find("USING COVERING INDEX") != std::string::npos ||
                            plan.find("USING INDEX parties_par_date") != std::string::npos)
                    << static_cast<int>(filtre) << " " << static_cast<int>(tri) << " " << croissant << "\n" << plan;
            }
        }
        const std::string plan = liste.Plan(std::nullopt, filtre);
        EXPECT_NE(plan.find("INDEX parties_par_date"), std::string::npos) << plan;
        EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << plan;
    }
    // The default order needs no sort at all.
    EXPECT_EQ(liste.Plan(Tri::Date, Filtre::Toutes).find("TEMP B-TREE"), std::string::npos);
}

// Files of the earlier versions gain the list's indexes at their first opening for
// writing, and keep their games, their times now UTC instants read as the local time of
// the machine that migrates (here fourteen hours ahead of Greenwich); a reading opening
// changes nothing.
TEST_F(Liste, LesVersionsPrecedentesGagnentLesIndexEtLesInstants)
{
    const test::FuseauHoraire fuseau("Pacific/Kiritimati");
    for (const int version : {1, 2, 3}) {
        SCOPED_TRACE(version);
        std::remove(chemin.c_str());
        sqlite3* ancienne = nullptr;
        ASSERT_EQ(sqlite3_open(chemin.c_str(), &ancienne), SQLITE_OK);
        std::string sql = R"(
            PRAGMA journal_mode=WAL;
            CREATE TABLE parties (
                id INTEGER PRIMARY KEY, cle TEXT NOT NULL UNIQUE, donne INTEGER NOT NULL,
                du_jour INTEGER NOT NULL DEFAULT 0, debut TEXT NOT NULL, fin TEXT NOT NULL DEFAULT '',
                coups TEXT NOT NULL DEFAULT '', score INTEGER NOT NULL DEFAULT 0,
                restantes INTEGER NOT NULL DEFAULT 132, annulations INTEGER NOT NULL DEFAULT 0,
                etat INTEGER NOT NULL DEFAULT 0, indice INTEGER NOT NULL DEFAULT 0,
                pid INTEGER NOT NULL DEFAULT 0, lancement TEXT NOT NULL DEFAULT '');
            CREATE INDEX parties_donne ON parties (donne);
            CREATE INDEX parties_etat ON parties (etat);
            INSERT INTO parties (cle, donne, debut, fin, coups, score, restantes, etat)
                VALUES ('ancienne', 42, '2026-01-01T12:00:00', '2026-01-01T12:05:00', '12,1 12,2', 1100, 0, 1);)";
        if (version >= 2)
            sql += "CREATE TABLE meilleures (donne INTEGER PRIMARY KEY, score INTEGER NOT NULL, coups TEXT NOT NULL, "
                   "version INTEGER NOT NULL, date TEXT NOT NULL);"
                   "INSERT INTO meilleures VALUES (42, 1200, '1,1', 1, '2026-01-02T00:00:00');";
        if (version == 3)
            sql += kIndexListe;
        sql += "PRAGMA user_version=" + std::to_string(version) + ";";
        ASSERT_EQ(sqlite3_exec(ancienne, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(ancienne);

        {
            Historique lecture(chemin, Acces::Lecture);
            ListeParties liste(chemin);
            const auto ids = liste.Ordre(Filtre::Toutes, 0, Tri::Score, false);
            EXPECT_EQ(ids ? ids->size() : 0u, 1u) << liste.Erreur();
        }
        EXPECT_EQ(Sql("PRAGMA user_version"), std::to_string(version));

        {
            Historique base(chemin);
            ASSERT_TRUE(base.Ouverte()) << base.Erreur();
            EXPECT_EQ(base.MisDeCote(), "");
        }
        EXPECT_EQ(Sql("PRAGMA user_version"), "5");
        EXPECT_EQ(Sql("SELECT debut || ' ' || fin FROM parties"), "2025-12-31T22:00:00Z 2025-12-31T22:05:00Z");
        if (version >= 2) {
            EXPECT_EQ(Sql("SELECT date FROM meilleures"), "2026-01-01T10:00:00Z");
        }
        EXPECT_EQ(Sql("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name LIKE 'parties_par_%'"), "4");
        EXPECT_EQ(Sql("SELECT cle || ' ' || score FROM parties"), "ancienne 1100");
        ListeParties liste(chemin);
        const auto ids = liste.Ordre(Filtre::Terminees, 0, Tri::PourcentMeilleur, false);
        ASSERT_TRUE(ids);
        ASSERT_EQ(ids->size(), 1u);
        const auto lue = liste.Lire(ids->front());
        ASSERT_TRUE(lue);
        EXPECT_EQ(lue->meilleure, version >= 2 ? std::optional<int>(1200) : std::nullopt);
        EXPECT_EQ(lue->partie.debut, "2025-12-31T22:00:00Z");
        EXPECT_EQ(Sql("PRAGMA integrity_check"), "ok");
    }
}

// The chart counts what Statistiques counts: finished games without a hint; the hinted
// ones are counted apart for its summary. A game not finished has no share of the best,
// in the sort as in the table.
TEST_F(Liste, LeGraphiqueEtLaPartCommeLesStatistiques)
{
    {
        Historique base(chemin);
        Partie indice = Jeu("indice", 10, "2026-12-02T10:00:00", 1200, Etat::Terminee);
        indice.indice = true;
        for (const Partie& p : {Jeu("a", 10, "2026-12-01T10:00:00", 500, Etat::Terminee), indice,
                                Jeu("laissee", 10, "2026-12-03T10:00:00", 900, Etat::Abandonnee),
                                Jeu("b", 10, "2026-12-04T10:00:00", 400, Etat::Terminee)})
            ASSERT_TRUE(base.Enregistrer(p));
        ASSERT_TRUE(base.EnregistrerMeilleure({10, 1000, "1,1", 1, ""}));
    }
    ListeParties liste(chemin);
    std::map<std::int64_t, std::string> cles;
    for (const char* cle : {"a", "indice", "laissee", "b"})
        cles[*liste.IdDe(cle)] = cle;
    for (const Filtre filtre : {Filtre::Toutes, Filtre::CetteDonne}) {
        std::string points;
        for (const Point& p : liste.Progression(filtre, 10, 10))
            points += cles[p.id] + " ";
        EXPECT_EQ(points, "a b ") << static_cast<int>(filtre);
        EXPECT_EQ(liste.Terminees(filtre, 10), 2);
        EXPECT_EQ(liste.Terminees(filtre, 10, true), 1);
    }
    const std::optional<std::vector<std::int64_t>> ids = liste.Ordre(Filtre::Toutes, 0, Tri::PourcentMeilleur, false);
    ASSERT_TRUE(ids) << liste.Erreur();
    std::string ordre;
    for (std::size_t i = 0; i < ids->size(); ++i)
        ordre += cles[(*ids)[i]] + " ";
    EXPECT_EQ(ordre, "indice a b laissee "); // 120 %, 50 %, 40 %, none

    Partie p = Jeu("x", 10, "", 900, Etat::Abandonnee);
    EXPECT_EQ(PourcentDuMeilleur(p, 1000), std::nullopt);
    p.etat = Etat::Terminee;
    EXPECT_EQ(PourcentDuMeilleur(p, 1000), 90);
    EXPECT_EQ(PourcentDuMeilleur(p, std::nullopt), std::nullopt);
    EXPECT_EQ(PourcentDuMeilleur(p, 0), std::nullopt);
}

} // namespace
} // namespace vz::historique
