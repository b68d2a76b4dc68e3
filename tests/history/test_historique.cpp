// The store: what a game's record holds through its life, the per-deal answers, the best
// found, the schema's migration, and games of programs that stopped.
#include "dossier_historique.h"
#include "fuseau_horaire.h"

#include "history/historique.h"

#include <csignal>
#include <set>
#include <map>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace vz::historique {
namespace {

using test::DossierHistorique;

TEST(CheminHistorique, SuitLesReglesDuDossierDesReglages)
{
    struct Cas {
        FaitsDonnees faits;
        std::string attendu;
    };
    const Cas cas[] = {
        // a build tree or portable copy keeps it beside Voriko.ini
        {{"/opt/vz", true, "/x", "/home/a"}, "/opt/vz/parties.sqlite"},
        {{"/usr/games", false, "/data", "/home/a"}, "/data/voriko-zentap/parties.sqlite"},
        {{"/usr/games", false, "/data//", "/home/a"}, "/data/voriko-zentap/parties.sqlite"},
        {{"/usr/games", false, "", "/home/a"}, "/home/a/.local/share/voriko-zentap/parties.sqlite"},
        {{"/usr/games", false, "", "/home/a/"}, "/home/a/.local/share/voriko-zentap/parties.sqlite"},
        // a relative XDG_DATA_HOME is ignored, as the base-directory convention asks
        {{"/usr/games", false, "donnees", "/home/a"}, "/home/a/.local/share/voriko-zentap/parties.sqlite"},
        {{"/usr/games", false, "donnees", "maison"}, "/usr/games/parties.sqlite"},
        {{"/usr/games", false, "", ""}, "/usr/games/parties.sqlite"},
        {{"/usr/games", false, "/", ""}, "/voriko-zentap/parties.sqlite"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(CheminHistorique(c.faits), c.attendu) << c.faits.xdgDataHome << " | " << c.faits.home;
}

TEST(NouvelleCle, NeSeRepetePas)
{
    std::set<std::string> cles;
    for (int i = 0; i < 1000; ++i)
        EXPECT_TRUE(cles.insert(NouvelleCle()).second);
}

class Base : public DossierHistorique {};

// A game as the window writes it: each removal, an undo, then its end. One row whatever
// the number of writes, and the last state wins (a second row per write would list the
// game once per move).
TEST_F(Base, UnePartieSuitSesEcrituresJusquASaFin)
{
    Historique base(chemin);
    ASSERT_TRUE(base.Ouverte()) << base.Erreur();
    Partie partie = UnePartie(7, 1);
    ASSERT_TRUE(base.Enregistrer(partie));
    partie = [&] { auto p = UnePartie(7, 2); p.cle = partie.cle; p.debut = partie.debut; return p; }();
    ASSERT_TRUE(base.Enregistrer(partie));
    // F4 takes the last move back; the total keeps its points, the undo is counted.
    partie.coups = "1,1";
    partie.annulations = 1;
    ASSERT_TRUE(base.Enregistrer(partie));
    partie.etat = Etat::Terminee;
    partie.fin = MaintenantIso();
    partie.score = 1234;
    partie.restantes = 0;
    ASSERT_TRUE(base.Enregistrer(partie));
    Partie laissee = UnePartie(8, 3);
    laissee.etat = Etat::Abandonnee;
    laissee.fin = MaintenantIso();
    laissee.indice = true;
    laissee.duJour = true;
    ASSERT_TRUE(base.Enregistrer(laissee));
    EXPECT_EQ(base.Erreur(), "");

    Historique relue(chemin);
    const auto parties = relue.Parties();
    ASSERT_EQ(parties.size(), 2u);
    std::map<std::string, Partie> parCle;
    for (const auto& p : parties)
        parCle[p.cle] = p;
    const Partie& finie = parCle.at(partie.cle);
    EXPECT_EQ(finie.donne, 7u);
    EXPECT_EQ(finie.coups, "1,1");
    EXPECT_EQ(finie.annulations, 1);
    EXPECT_EQ(finie.score, 1234);
    EXPECT_EQ(finie.restantes, 0);
    EXPECT_EQ(finie.etat, Etat::Terminee);
    EXPECT_EQ(finie.debut, partie.debut);
    EXPECT_EQ(finie.fin, partie.fin);
    EXPECT_FALSE(finie.indice);
    const Partie& autre = parCle.at(laissee.cle);
    EXPECT_EQ(autre.etat, Etat::Abandonnee);
    EXPECT_EQ(autre.coups, laissee.coups);
    EXPECT_TRUE(autre.indice);
    EXPECT_TRUE(autre.duJour);
}

// A game begun in Kiritimati (fourteen hours ahead of Greenwich) is older than one begun
// ten seconds later in a zone twelve hours behind: the times are instants, each written
// in UTC whatever the zone of the machine that played.
TEST_F(Base, LOrdreEstCeluiDesInstantsQuelQueSoitLeFuseau)
{
    const std::time_t instant = 1797176707; // 2026-12-13T15:45:07Z
    Historique base(chemin);
    Partie avant = UnePartie(1), apres = UnePartie(2);
    {
        const test::FuseauHoraire fuseau("Pacific/Kiritimati");
        avant.debut = DateIso(instant);
    }
    {
        const test::FuseauHoraire fuseau("Etc/GMT+12");
        apres.debut = DateIso(instant + 10);
    }
    EXPECT_EQ(avant.debut, "2026-12-13T15:45:07Z");
    EXPECT_EQ(apres.debut, "2026-12-13T15:45:17Z");
    ASSERT_TRUE(base.Enregistrer(apres));
    ASSERT_TRUE(base.Enregistrer(avant));
    const auto parties = base.Parties();
    ASSERT_EQ(parties.size(), 2u);
    EXPECT_EQ(parties[0].donne, 2u);
    EXPECT_EQ(parties[1].donne, 1u);
    EXPECT_EQ(MaintenantIso().back(), 'Z');
}

// A time an earlier version wrote, local and without an offset (a game it kept waiting
// for the store), goes in as the instant it was on this machine; a text that is no such
// time goes in as it is, for the list to show as unknown.
TEST_F(Base, UneHeureLocaleDUneVersionPrecedenteEntreEnUtc)
{
    const test::FuseauHoraire fuseau("Pacific/Kiritimati");
    Historique base(chemin);
    Partie partie = UnePartie(3);
    partie.debut = "2026-12-14T05:45:07";
    partie.fin = "";
    ASSERT_TRUE(base.Enregistrer(partie));
    Partie autre = UnePartie(4);
    autre.debut = "2026-12-14T25:45:07";
    autre.fin = "hier";
    ASSERT_TRUE(base.Enregistrer(autre));
    ASSERT_TRUE(base.EnregistrerMeilleure({3, 100, "1,1", 1, "2026-12-14T06:00:00"}));
    EXPECT_EQ(Sql("SELECT debut || '|' || fin FROM parties ORDER BY donne"),
              "2026-12-13T15:45:07Z|\n2026-12-14T25:45:07|hier");
    EXPECT_EQ(base.Meilleure(3)->date, "2026-12-13T16:00:00Z");
}

TEST_F(Base, LesPlusRecentesDAbord)
{
    Historique base(chemin);
    for (const char* debut : {"2026-01-02T10:00:00Z", "2026-03-01T09:00:00Z", "2025-12-31T23:59:59Z"}) {
        Partie p = UnePartie(1);
        p.debut = debut;
        ASSERT_TRUE(base.Enregistrer(p));
    }
    const auto parties = base.Parties();
    ASSERT_EQ(parties.size(), 3u);
    EXPECT_EQ(parties[0].debut, "2026-03-01T09:00:00Z");
    EXPECT_EQ(parties[2].debut, "2025-12-31T23:59:59Z");
}

// The best-game window's line: finished games without a hint only; every game counts in
// how many times the deal was played.
TEST_F(Base, MeilleurScoreEtNombreDeParties)
{
    Historique base(chemin);
    EXPECT_EQ(base.MeilleurScore(3), std::nullopt);
    EXPECT_EQ(base.NombreParties(3), 0);
    struct Cas {
        std::uint32_t donne;
        int score;
        Etat etat;
        bool indice;
    };
    for (const Cas& c : {Cas{3, 500, Etat::Terminee, false}, Cas{3, 900, Etat::Terminee, true},
                         Cas{3, 800, Etat::Abandonnee, false}, Cas{3, 700, Etat::Interrompue, false},
                         Cas{3, 650, Etat::Terminee, false}, Cas{4, 2000, Etat::Terminee, false}}) {
        Partie p = UnePartie(c.donne);
        p.score = c.score;
        p.etat = c.etat;
        p.indice = c.indice;
        ASSERT_TRUE(base.Enregistrer(p));
    }
    EXPECT_EQ(base.MeilleurScore(3), 650);
    EXPECT_EQ(base.NombreParties(3), 5);
    EXPECT_EQ(base.MeilleurScore(4), 2000);
    EXPECT_EQ(base.MeilleurScore(4294967295u), std::nullopt);
}

TEST_F(Base, LaMeilleureTrouveeGardeLaMeilleureDeToutesLesRecherches)
{
    {
        Historique base(chemin);
        EXPECT_EQ(base.Meilleure(9), std::nullopt);
        EXPECT_TRUE(base.EnregistrerMeilleure({9, 1500, "1,1 2,2", 1, "2026-12-13T10:00:00Z"}));
        EXPECT_FALSE(base.EnregistrerMeilleure({9, 1400, "3,3", 1, ""})); // worse: kept out
        EXPECT_FALSE(base.EnregistrerMeilleure({9, 1500, "4,4", 2, ""})); // equal: the first stays
        EXPECT_EQ(base.Erreur(), "");
        EXPECT_TRUE(base.EnregistrerMeilleure({10, 10, "5,5", 1, ""}));
    }
    Historique base(chemin);
    auto meilleure = base.Meilleure(9);
    ASSERT_TRUE(meilleure);
    EXPECT_EQ(meilleure->score, 1500);
    EXPECT_EQ(meilleure->coups, "1,1 2,2");
    EXPECT_EQ(meilleure->date, "2026-12-13T10:00:00Z");
    EXPECT_TRUE(base.EnregistrerMeilleure({9, 1600, "6,6", 2, ""}));
    meilleure = base.Meilleure(9);
    EXPECT_EQ(meilleure->score, 1600);
    EXPECT_EQ(meilleure->version, 2);
    EXPECT_FALSE(meilleure->date.empty());
}

// A file of the first version (games only) gains the best-found table and keeps its games.
TEST_F(Base, MigreDepuisLaVersion1)
{
    sqlite3* ancienne = nullptr;
    ASSERT_EQ(sqlite3_open(chemin.c_str(), &ancienne), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(ancienne, R"(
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
            VALUES ('ancienne', 42, '2026-01-01T12:00:00', '2026-01-01T12:05:00', '12,1 12,2', 1100, 0, 1);
        PRAGMA user_version=1;)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(ancienne);

    {
        Historique base(chemin);
        ASSERT_TRUE(base.Ouverte()) << base.Erreur();
        EXPECT_EQ(base.MisDeCote(), "");
        const auto parties = base.Parties();
        ASSERT_EQ(parties.size(), 1u);
        EXPECT_EQ(parties[0].cle, "ancienne");
        EXPECT_EQ(parties[0].coups, "12,1 12,2");
        EXPECT_EQ(parties[0].etat, Etat::Terminee);
        EXPECT_EQ(base.MeilleurScore(42), 1100);
        EXPECT_TRUE(base.EnregistrerMeilleure({42, 1500, "1,1", 1, ""}));
        EXPECT_TRUE(base.Enregistrer(UnePartie(42)));
    }
    EXPECT_EQ(Sql("PRAGMA user_version"), "5");
    EXPECT_EQ(Sql("SELECT score FROM meilleures WHERE donne = 42"), "1500");
    EXPECT_EQ(Sql("PRAGMA integrity_check"), "ok");
}

// A file written by a newer program is read, never rewritten to our schema.
TEST_F(Base, UneVersionPlusRecenteEstLueSansLaToucher)
{
    { Historique base(chemin); ASSERT_TRUE(base.Enregistrer(UnePartie(5))); }
    Sql("PRAGMA user_version=9");
    Historique base(chemin);
    ASSERT_TRUE(base.Ouverte());
    EXPECT_EQ(base.Parties().size(), 1u);
    EXPECT_EQ(Sql("PRAGMA user_version"), "9");
}

// A pipe to hear from a child process, one line at a time.
struct Tube {
    int fd[2] = {-1, -1};
    Tube() { EXPECT_EQ(::pipe(fd), 0); }
    ~Tube() { FermerLecture(); FermerEcriture(); }
    void FermerLecture() { if (fd[0] >= 0) ::close(fd[0]); fd[0] = -1; }
    void FermerEcriture() { if (fd[1] >= 0) ::close(fd[1]); fd[1] = -1; }
    void Dire(const std::string& ligne) const
    {
        const std::string texte = ligne + "\n";
        [[maybe_unused]] auto n = ::write(fd[1], texte.data(), texte.size());
    }
    // The next line, "" at the end.
    std::string Ecouter()
    {
        std::string ligne;
        char c;
        while (::read(fd[0], &c, 1) == 1) {
            if (c == '\n')
                return ligne;
            ligne += c;
        }
        return ligne;
    }
};

int Attendre(pid_t pid)
{
    int statut = 0;
    ::waitpid(pid, &statut, 0);
    return WIFEXITED(statut) ? WEXITSTATUS(statut) : 128 + WTERMSIG(statut);
}

// Whether the open game `cle` is still open after another opening.
Etat EtatDe(const std::string& chemin, const std::string& cle)
{
    Historique base(chemin);
    for (const auto& p : base.Parties())
        if (p.cle == cle)
            return p.etat;
    ADD_FAILURE() << "partie " << cle << " absente";
    return Etat::EnCours;
}

// A game left open by a program that stopped ends as interrupted at the next opening; a
// second copy still running keeps its own open game (closing it would lose its moves).
TEST_F(Base, UnePartieOuverteDUnProgrammeArreteEstInterrompue)
{
    Tube ordres, reponses;
    const pid_t vivant = ::fork();
    ASSERT_GE(vivant, 0);
    if (vivant == 0) {
        Historique base(chemin);
        Partie p = UnePartie(11);
        p.cle = "vivante";
        reponses.Dire(base.Enregistrer(p) ? "ok" : base.Erreur());
        ordres.FermerEcriture();
        ordres.Ecouter(); // until the parent closes its end
        ::_exit(0);
    }
    ordres.FermerLecture();
    ASSERT_EQ(reponses.Ecouter(), "ok");

    const pid_t arrete = ::fork();
    ASSERT_GE(arrete, 0);
    if (arrete == 0) {
        Historique base(chemin);
        Partie p = UnePartie(12);
        p.cle = "arretee";
        ::_exit(base.Enregistrer(p) ? 0 : 1);
    }
    ASSERT_EQ(Attendre(arrete), 0);

    // Our own open game, and one whose pid now names another program (the same pid, not
    // the same start).
    {
        Historique base(chemin);
        Partie p = UnePartie(13);
        p.cle = "la-notre";
        ASSERT_TRUE(base.Enregistrer(p));
        p.cle = "pid-repris";
        ASSERT_TRUE(base.Enregistrer(p));
    }
    Sql("UPDATE parties SET lancement = 'autre-demarrage/1' WHERE cle = 'pid-repris'");

    EXPECT_EQ(EtatDe(chemin, "arretee"), Etat::Interrompue);
    EXPECT_EQ(EtatDe(chemin, "pid-repris"), Etat::Interrompue);
    EXPECT_EQ(EtatDe(chemin, "vivante"), Etat::EnCours);
    EXPECT_EQ(EtatDe(chemin, "la-notre"), Etat::EnCours);

    ordres.FermerEcriture();
    ASSERT_EQ(Attendre(vivant), 0);
    EXPECT_EQ(EtatDe(chemin, "vivante"), Etat::Interrompue);
}

// Two running copies record at once: the busy timeout makes each wait its turn, and no
// write of either fails or is lost.
TEST_F(Base, DeuxCopiesEnregistrentEnMemeTemps)
{
    { Historique base(chemin); ASSERT_TRUE(base.Ouverte()); }
    constexpr int parties = 60;
    constexpr int coups = 5;
    std::vector<pid_t> copies;
    for (int copie = 0; copie < 2; ++copie) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Historique base(chemin);
            int echecs = base.Ouverte() ? 0 : 100;
            for (int i = 0; i < parties; ++i) {
                Partie p = UnePartie(static_cast<std::uint32_t>(100 + copie));
                for (int n = 1; n <= coups; ++n) {
                    p.score = n;
                    echecs += base.Enregistrer(p) ? 0 : 1;
                }
            }
            ::_exit(echecs > 100 ? 100 : echecs);
        }
        copies.push_back(pid);
    }
    for (pid_t pid : copies)
        EXPECT_EQ(Attendre(pid), 0) << "écritures perdues";
    Historique base(chemin);
    EXPECT_EQ(base.NombreParties(100), parties);
    EXPECT_EQ(base.NombreParties(101), parties);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM parties WHERE score = " + std::to_string(coups)), std::to_string(2 * parties));
}

// kill -9 in the middle of many writes: the file stays whole and every write that had
// committed is there; the one being made may be lost, nothing else.
TEST_F(Base, UnArretBrutalNePerdQueLEcritureEnCours)
{
    Tube reponses;
    const pid_t enfant = ::fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
        reponses.FermerLecture();
        Historique base(chemin);
        for (int i = 0;; ++i) {
            Partie p = UnePartie(static_cast<std::uint32_t>(i));
            for (int n = 1; n <= 3; ++n) {
                p.score = n;
                if (!base.Enregistrer(p))
                    ::_exit(1);
                reponses.Dire(p.cle + " " + std::to_string(n));
            }
        }
    }
    reponses.FermerEcriture();
    std::map<std::string, int> confirmees;
    for (int lues = 0; lues < 600; ++lues) {
        std::istringstream ligne(reponses.Ecouter());
        std::string cle;
        int score = 0;
        ASSERT_TRUE(ligne >> cle >> score);
        confirmees[cle] = score;
    }
    ::kill(enfant, SIGKILL);
    for (;;) { // what it confirmed before the signal landed
        std::istringstream ligne(reponses.Ecouter());
        std::string cle;
        int score = 0;
        if (!(ligne >> cle >> score))
            break;
        confirmees[cle] = score;
    }
    EXPECT_EQ(Attendre(enfant), 128 + SIGKILL);

    Historique base(chemin);
    ASSERT_TRUE(base.Ouverte()) << base.Erreur();
    EXPECT_EQ(base.MisDeCote(), "");
    EXPECT_EQ(Sql("PRAGMA integrity_check"), "ok");
    std::map<std::string, Partie> enregistrees;
    for (const auto& p : base.Parties())
        enregistrees[p.cle] = p;
    for (const auto& [cle, score] : confirmees) {
        ASSERT_TRUE(enregistrees.count(cle)) << cle << " perdue";
        EXPECT_GE(enregistrees[cle].score, score) << cle;
        EXPECT_EQ(enregistrees[cle].etat, Etat::Interrompue) << cle;
    }
    EXPECT_LE(enregistrees.size(), confirmees.size() + 1);
}

} // namespace
} // namespace vz::historique
