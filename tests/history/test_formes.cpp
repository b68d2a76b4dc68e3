// Files that are not the game's history: another program's tables, a view where a table
// should be, a newer version's history, a folder or a link in the file's place. What
// happens to the file, and what the player is told once.
#include "dossier_historique.h"

#include "history/historique.h"

namespace vz::historique {
namespace {

using test::DossierHistorique;

constexpr const char* TableDuJeu = R"(
CREATE TABLE parties (id INTEGER PRIMARY KEY, cle TEXT NOT NULL UNIQUE, donne INTEGER NOT NULL,
    du_jour INTEGER NOT NULL DEFAULT 0, debut TEXT NOT NULL, fin TEXT NOT NULL DEFAULT '',
    coups TEXT NOT NULL DEFAULT '', score INTEGER NOT NULL DEFAULT 0,
    restantes INTEGER NOT NULL DEFAULT 132, annulations INTEGER NOT NULL DEFAULT 0,
    etat INTEGER NOT NULL DEFAULT 0, indice INTEGER NOT NULL DEFAULT 0,
    pid INTEGER NOT NULL DEFAULT 0, lancement TEXT NOT NULL DEFAULT '');
INSERT INTO parties (cle, donne, debut, coups, score, etat) VALUES ('a', 42, '2026-01-01T10:00:00', '1,1', 10, 1);
)";
constexpr const char* MeilleuresDuJeu =
    "CREATE TABLE meilleures (donne INTEGER PRIMARY KEY, score INTEGER NOT NULL, coups TEXT NOT NULL, "
    "version INTEGER NOT NULL, date TEXT NOT NULL);";

class Formes : public DossierHistorique {
protected:
    // A database made by another program: rollback journal, as SQLite makes them by default.
    void Fabriquer(const std::string& sql)
    {
        sqlite3* base = nullptr;
        ASSERT_EQ(sqlite3_open(chemin.c_str(), &base), SQLITE_OK);
        char* erreur = nullptr;
        EXPECT_EQ(sqlite3_exec(base, sql.c_str(), nullptr, nullptr, &erreur), SQLITE_OK) << (erreur ? erreur : "");
        sqlite3_free(erreur);
        sqlite3_close(base);
    }
};

// Not the game's: put aside untouched (not even switched to WAL), a new history begun, the
// player told once with the name it now has.
TEST_F(Formes, UnFichierQuiNEstPasLHistoriqueDuJeuEstMisDeCote)
{
    struct Cas {
        const char* nom;
        std::string sql;
    };
    const Cas cas[] = {
        {"parties(nom, points)", "CREATE TABLE parties (nom TEXT, points INTEGER); INSERT INTO parties VALUES ('x', 3);"},
        {"parties(nom, points) en version 1",
         "CREATE TABLE parties (nom TEXT, points INTEGER); INSERT INTO parties VALUES ('x', 3); PRAGMA user_version=1;"},
        {"un autre programme en version 2", "CREATE TABLE notes (texte TEXT); INSERT INTO notes VALUES ('à garder'); "
                                            "PRAGMA user_version=2;"},
        {"parties est une vue",
         std::string("CREATE TABLE lignes (x); CREATE VIEW parties AS SELECT x AS cle FROM lignes; ") + MeilleuresDuJeu +
             " PRAGMA user_version=2;"},
        {"meilleures est une vue",
         std::string(TableDuJeu) + " CREATE VIEW meilleures AS SELECT 1 AS donne; PRAGMA user_version=2;"},
        {"version 0 avec les tables du jeu sans leur version", std::string(TableDuJeu) + MeilleuresDuJeu},
    };
    int numero = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        chemin = Chemin("cas" + std::to_string(++numero) + ".sqlite");
        Fabriquer(c.sql);
        const std::string octets = Lire(chemin);
        {
            Historique base(chemin);
            ASSERT_TRUE(base.Ouverte()) << base.Erreur();
            ASSERT_NE(base.MisDeCote(), "");
            EXPECT_EQ(Lire(base.MisDeCote()), octets) << "mis de côté tel qu'il était, sans passer en WAL";
            EXPECT_FALSE(std::filesystem::exists(base.MisDeCote() + "-wal"));
            EXPECT_NE(base.Avis().find(base.MisDeCote()), std::string::npos) << base.Avis();
            EXPECT_NE(base.Avis().find("n'était pas un historique de ce jeu"), std::string::npos) << base.Avis();
            EXPECT_FALSE(base.LectureSeule());
            EXPECT_TRUE(base.Enregistrer(UnePartie(1))) << base.Erreur();
            EXPECT_EQ(base.Parties().size(), 1u) << base.Erreur();
        }
        Historique encore(chemin); // told once
        EXPECT_EQ(encore.Avis(), "");
        EXPECT_EQ(encore.MisDeCote(), "");
        EXPECT_EQ(encore.Parties().size(), 1u);
    }
}

// The game's own older files are taken as they are: an empty database, version 1 without
// the best games' table.
TEST_F(Formes, LesFichiersDuJeuSontGardes)
{
    struct Cas {
        const char* nom;
        std::string sql;
        std::size_t parties;
    };
    const Cas cas[] = {
        {"base vide", "PRAGMA application_id=0;", 0},
        {"version 1", std::string(TableDuJeu) + " PRAGMA user_version=1;", 1},
        {"version 2 avec une colonne de plus",
         std::string(TableDuJeu) + " ALTER TABLE parties ADD COLUMN note TEXT; " + MeilleuresDuJeu +
             " PRAGMA user_version=2;",
         1},
    };
    int numero = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        chemin = Chemin("garde" + std::to_string(++numero) + ".sqlite");
        Fabriquer(c.sql);
        Historique base(chemin);
        ASSERT_TRUE(base.Ouverte()) << base.Erreur();
        EXPECT_EQ(base.MisDeCote(), "");
        EXPECT_EQ(base.Avis(), "");
        EXPECT_EQ(base.Parties().size(), c.parties) << base.Erreur();
        EXPECT_TRUE(base.EnregistrerMeilleure({42, 500, "1,1", 1, ""})) << base.Erreur();
        EXPECT_EQ(Sql("PRAGMA user_version"), "5");
    }
}

// A newer version of the game owns the file: read, never written, never put aside, never
// changed (not even to WAL); the player told once per opening that it is only read.
TEST_F(Formes, UnHistoriqueDUneVersionPlusRecenteNEstQueLu)
{
    Fabriquer(std::string(TableDuJeu) + MeilleuresDuJeu + " CREATE TABLE avenir (x); PRAGMA user_version=1000;");
    const std::string octets = Lire(chemin);
    for (const Acces acces : {Acces::Ecriture, Acces::Lecture}) {
        Historique base(chemin, acces);
        ASSERT_TRUE(base.Ouverte()) << base.Erreur();
        EXPECT_TRUE(base.LectureSeule());
        EXPECT_EQ(base.MisDeCote(), "");
        EXPECT_NE(base.Avis().find("version plus récente du jeu"), std::string::npos) << base.Avis();
        EXPECT_EQ(base.Parties().size(), 1u) << base.Erreur();
        EXPECT_EQ(base.MeilleurScore(42), 10);
        Partie partie = UnePartie(43);
        EXPECT_FALSE(base.Enregistrer(partie));
        EXPECT_NE(base.Erreur().find("version plus récente"), std::string::npos) << base.Erreur();
        EXPECT_FALSE(base.Occupee());
        EXPECT_FALSE(base.EnregistrerMeilleure({43, 10, "1,1", 1, ""}));
        EXPECT_FALSE(base.Consolider(true));
    }
    EXPECT_EQ(Lire(chemin), octets);
    EXPECT_EQ(Contenu(), std::vector<std::string>{"parties.sqlite"});
}

// A folder or a link where the file should be: not touched, and said in the notice as
// well as in the error.
TEST_F(Formes, UnDossierOuUnLienALaPlaceDuFichierEstDitDansLAvis)
{
    struct Cas {
        const char* nom;
        std::function<void()> preparer;
        const char* dit;
    };
    const Cas cas[] = {
        {"dossier", [&] { std::filesystem::create_directory(chemin); }, "dossier"},
        {"lien", [&] { std::filesystem::create_symlink(Chemin("ailleurs.sqlite"), chemin); }, "lien symbolique"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        std::filesystem::remove_all(chemin);
        c.preparer();
        for (const Acces acces : {Acces::Ecriture, Acces::Lecture}) {
            Historique base(chemin, acces);
            EXPECT_FALSE(base.Ouverte());
            EXPECT_NE(base.Avis().find(c.dit), std::string::npos) << base.Avis();
            EXPECT_NE(base.Avis().find(chemin), std::string::npos) << base.Avis();
        }
        EXPECT_FALSE(std::filesystem::exists(Chemin("ailleurs.sqlite")));
    }
}

} // namespace
} // namespace vz::historique
