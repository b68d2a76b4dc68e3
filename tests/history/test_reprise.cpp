// Faults that clear lose nothing: what the recorder could not write waits in memory and is
// written once writing works again, by itself, without a new write to prompt it; what still
// waits at quit is kept in a file beside the history, which the next start writes in.
#include "dossier_historique.h"
#include "panne_disque.h"

#include "history/en_attente.h"
#include "history/enregistreur.h"

#include <chrono>
#include <functional>
#include <sys/mount.h>
#include <thread>
#include <unistd.h>

namespace vz::historique {
namespace {

using namespace std::chrono_literals;
using test::DossierHistorique;

// Polls for up to a minute: the retry comes on its own, on a loaded machine late.
bool Attendre(const std::function<bool()>& fait)
{
    const auto limite = std::chrono::steady_clock::now() + 60s;
    while (!fait()) {
        if (std::chrono::steady_clock::now() > limite)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// Another program's hold on the file: a connection of its own in a write transaction.
class Verrou {
public:
    explicit Verrou(const std::string& chemin)
    {
        sqlite3_open_v2(chemin.c_str(), &base_, SQLITE_OPEN_READWRITE, nullptr);
        pris_ = sqlite3_exec(base_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~Verrou() { Lacher(); }
    bool Pris() const { return pris_; }
    void Lacher()
    {
        if (base_) {
            sqlite3_exec(base_, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(base_);
            base_ = nullptr;
        }
    }

private:
    sqlite3* base_ = nullptr;
    bool pris_ = false;
};

class Reprise : public DossierHistorique {
protected:
    // The game after its `n`-th removal.
    static Partie Apres(Partie partie, int n)
    {
        Partie suite = UnePartie(partie.donne, n);
        suite.cle = partie.cle;
        suite.debut = partie.debut;
        return suite;
    }
    std::string Ligne(const std::string& cle, const std::string& base = "")
    {
        std::string ancien = chemin;
        if (!base.empty())
            chemin = base;
        const std::string etat = Sql("SELECT etat, coups FROM parties WHERE cle = '" + cle + "'");
        chemin = ancien;
        return etat;
    }
    static std::string Attendu(historique::Etat etat, const Partie& partie)
    {
        return std::to_string(static_cast<int>(etat)) + "|" + partie.coups;
    }
    std::vector<std::string> FichiersLaisses() const { return FichiersEnAttente(chemin); }
};

// The disk fills during a game: its removals, its end, and a game left for another deal
// (F2) meanwhile wait; once there is room, they are written without any new write.
TEST_F(Reprise, DisquePleinPuisLibere)
{
    test::DisquePlein(false); // in front of SQLite's files before the first opening
    Enregistreur enregistreur(chemin);
    enregistreur.Reprise(100ms);
    Partie jouee = UnePartie(90, 1);
    enregistreur.Enregistrer(jouee);
    enregistreur.Vider();
    ASSERT_EQ(Ligne(jouee.cle), Attendu(Etat::EnCours, jouee));

    test::DisquePlein(true);
    for (int n = 2; n <= 4; ++n) {
        jouee = Apres(jouee, n);
        enregistreur.Enregistrer(jouee);
        enregistreur.Vider();
    }
    EXPECT_NE(enregistreur.Erreur().find("plein"), std::string::npos) << enregistreur.Erreur();
    const Attente pendant = enregistreur.EnAttente();
    EXPECT_EQ(pendant.parties, 1);
    EXPECT_EQ(pendant.coups, 4);
    jouee.etat = Etat::Terminee;
    jouee.fin = MaintenantIso();
    enregistreur.Enregistrer(jouee);
    Partie laissee = UnePartie(91, 2);
    enregistreur.Enregistrer(laissee);
    laissee.etat = Etat::Abandonnee; // F2 during the fault
    laissee.fin = MaintenantIso();
    enregistreur.Enregistrer(laissee);
    enregistreur.EnregistrerMeilleure({90, 5000, "1,1 2,2", 1, ""});
    enregistreur.Vider();
    const Attente avant = enregistreur.EnAttente();
    EXPECT_EQ(avant.parties, 2);
    EXPECT_EQ(avant.coups, 6);
    EXPECT_EQ(avant.meilleures, 1);
    EXPECT_EQ(Ligne(jouee.cle), Attendu(Etat::EnCours, UnePartie(90, 1))); // as it was before the fault

    test::DisquePlein(false);
    EXPECT_TRUE(Attendre([&] { return Ligne(laissee.cle) == Attendu(Etat::Abandonnee, laissee); }))
        << Ligne(laissee.cle);
    EXPECT_TRUE(Attendre([&] { return Sql("SELECT score FROM meilleures WHERE donne = 90") == "5000"; }));
    EXPECT_EQ(Ligne(jouee.cle), Attendu(Etat::Terminee, jouee));
    enregistreur.Vider();
    EXPECT_TRUE(enregistreur.EnAttente().Vide());
    EXPECT_EQ(enregistreur.Erreur(), "");
    EXPECT_EQ(Sql("PRAGMA integrity_check"), "ok");
}

// Another program holds the file's write lock: nothing is lost, and all is written once it
// lets go.
TEST_F(Reprise, VerrouDUnAutreProgrammePuisLache)
{
    Enregistreur enregistreur(chemin);
    enregistreur.Reprise(100ms);
    Partie partie = UnePartie(92, 1);
    enregistreur.Enregistrer(partie);
    enregistreur.Vider();
    Verrou verrou(chemin);
    ASSERT_TRUE(verrou.Pris());
    for (int n = 2; n <= 5; ++n) {
        partie = Apres(partie, n);
        enregistreur.Enregistrer(partie);
    }
    partie.etat = Etat::Abandonnee;
    enregistreur.Enregistrer(partie);
    enregistreur.Vider();
    EXPECT_NE(enregistreur.Erreur().find("occupé"), std::string::npos) << enregistreur.Erreur();
    EXPECT_EQ(enregistreur.EnAttente().coups, 5);

    verrou.Lacher();
    EXPECT_TRUE(Attendre([&] { return Ligne(partie.cle) == Attendu(Etat::Abandonnee, partie); })) << Ligne(partie.cle);
    enregistreur.Vider();
    EXPECT_EQ(enregistreur.Erreur(), "");
}

// A history that could not be opened at start (no folder where it should be, a file system
// mounted read-only), or opened only for reading, is opened again, and written, once it can be.
TEST_F(Reprise, UnHistoriqueQuiNePouvaitEtreEcritLEstPlusTard)
{
    struct Cas {
        const char* nom;
        std::function<bool(std::string& base)> panne; // false: the machine cannot do it
        std::function<void()> fin;
    };
    const std::string point = Chemin("montage");
    const auto monter = [this, point](bool avecBase) {
        std::filesystem::create_directory(point);
        if (::geteuid() != 0 || ::mount("tmpfs", point.c_str(), "tmpfs", 0, "size=1m") != 0)
            return false;
        if (avecBase) {
            // A history in use, with its journal and index beside it, as a running program
            // leaves them: SQLite then opens it read-only on the read-only mount, and its
            // writes fail until the mount is writable again.
            const std::string source = Chemin("source.sqlite");
            Historique base(source);
            if (!base.Enregistrer(UnePartie(1)))
                return false;
            for (const char* suffixe : {"", "-wal", "-shm"})
                std::filesystem::copy_file(source + suffixe, point + "/parties.sqlite" + suffixe);
        }
        return ::mount("tmpfs", point.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m") == 0;
    };
    const auto remonter = [point] { ::mount("tmpfs", point.c_str(), "tmpfs", MS_REMOUNT, "size=1m"); };
    const Cas cas[] = {
        {"un fichier à la place du dossier",
         [&](std::string& base) {
             Ecrire(Chemin("occupe"), "x");
             base = Chemin("occupe") + "/parties.sqlite";
             return true;
         },
         [&] { std::filesystem::remove(Chemin("occupe")); }},
        {"un montage en lecture seule, vide",
         [&](std::string& base) {
             base = point + "/parties.sqlite";
             return monter(false);
         },
         remonter},
        {"un historique sur un montage en lecture seule",
         [&](std::string& base) {
             base = point + "/parties.sqlite";
             return monter(true);
         },
         remonter},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        std::string base;
        if (!c.panne(base)) {
            std::cout << "[ SKIPPED  ] " << c.nom << " : monter un système de fichiers n'est pas permis ici\n";
            ::umount(point.c_str());
            continue;
        }
        {
            Enregistreur enregistreur(base);
            enregistreur.Reprise(100ms);
            enregistreur.Ouvrir();
            Partie partie = UnePartie(93, 3);
            enregistreur.Enregistrer(partie);
            enregistreur.Vider();
            EXPECT_NE(enregistreur.Erreur(), "");
            EXPECT_EQ(enregistreur.EnAttente().parties, 1);
            c.fin();
            EXPECT_TRUE(Attendre([&] { return Ligne(partie.cle, base) == Attendu(Etat::EnCours, partie); }))
                << Ligne(partie.cle, base) << " " << enregistreur.Erreur();
        }
        ::umount(point.c_str());
    }
}

// Quitting while the file is locked returns (with a short wait) and keeps what waits in a
// file beside the history; the next start writes it all in and removes that file.
TEST_F(Reprise, QuitterPendantUnVerrouGardeToutPourLeDemarrageSuivant)
{
    Partie ouverte = UnePartie(94, 2);
    Partie laissee = UnePartie(95, 4);
    {
        Enregistreur enregistreur(chemin);
        enregistreur.Enregistrer(UnePartie(96, 1)); // the file exists before the lock
        enregistreur.Vider();
        Verrou verrou(chemin);
        ASSERT_TRUE(verrou.Pris());
        enregistreur.Enregistrer(ouverte);
        laissee.etat = Etat::Abandonnee;
        enregistreur.Enregistrer(laissee);
        enregistreur.EnregistrerMeilleure({94, 4321, "3,3", 2, "2026-12-13T18:00:00Z"});
        enregistreur.EnregistrerPositions({{std::string(132, '4'), 94, 777, "1,1 2,2", false, 3, ""}});
        enregistreur.Quitter();
        EXPECT_NE(enregistreur.FichierEnAttente(), "");
        EXPECT_EQ(FichiersLaisses(), std::vector<std::string>{enregistreur.FichierEnAttente()});
    }
    EXPECT_EQ(Ligne(ouverte.cle), "");
    {
        Enregistreur enregistreur(chemin);
        enregistreur.Ouvrir();
        enregistreur.Vider();
        EXPECT_EQ(enregistreur.Erreur(), "");
    }
    EXPECT_EQ(Ligne(ouverte.cle), Attendu(Etat::Interrompue, ouverte));
    EXPECT_EQ(Ligne(laissee.cle), Attendu(Etat::Abandonnee, laissee));
    EXPECT_EQ(Sql("SELECT score, coups FROM meilleures WHERE donne = 94"), "4321|3,3");
    EXPECT_EQ(Sql("SELECT points, coups, secondes FROM positions"), "777|1,1 2,2|3.0");
    EXPECT_TRUE(FichiersLaisses().empty());
}

// Two files left by earlier runs, one cut and edited by hand, one not a file at all: what
// reads is written, nothing else, and the files go.
TEST_F(Reprise, UnFichierEnAttenteAbimeSeLitSansDommage)
{
    EnAttente une;
    Partie bonne = UnePartie(97, 3);
    bonne.etat = Etat::Terminee;
    une.parties.push_back(bonne);
    une.meilleures.push_back({97, 800, "1,1", 1, "2026-12-13T18:00:00Z"});
    const std::string texte = EcrireEnAttente(une);
    Ecrire(chemin + ".en-attente-1-1", texte + "n'importe quoi\npartie\t\t\t\n\x01\x02\xff\n" + texte.substr(0, 60));
    Ecrire(chemin + ".en-attente-2-2", std::string(5000, '\0'));
    std::filesystem::create_directory(chemin + ".en-attente-3-3");
    {
        Enregistreur enregistreur(chemin);
        enregistreur.Ouvrir();
        enregistreur.Vider();
        EXPECT_EQ(enregistreur.Erreur(), "");
    }
    EXPECT_EQ(Sql("SELECT count(*) FROM parties"), "1");
    EXPECT_EQ(Ligne(bonne.cle), Attendu(Etat::Terminee, bonne));
    EXPECT_EQ(Sql("SELECT score FROM meilleures WHERE donne = 97"), "800");
    EXPECT_EQ(FichiersLaisses(), std::vector<std::string>{chemin + ".en-attente-3-3"}); // not ours to remove
    EXPECT_EQ(Sql("PRAGMA integrity_check"), "ok");
}

// The end of a game puts it into parties.sqlite itself: a copy of that file alone has it.
TEST_F(Reprise, LaFinDUnePartieEstDansLeFichierSeul)
{
    Enregistreur enregistreur(chemin);
    Partie partie = UnePartie(98, 5);
    partie.etat = Etat::Terminee;
    enregistreur.Enregistrer(partie);
    enregistreur.Vider();
    const std::string copie = Chemin("copie.sqlite");
    Ecrire(copie, Lire(chemin));
    EXPECT_EQ(Ligne(partie.cle, copie), Attendu(Etat::Terminee, partie));
}

} // namespace
} // namespace vz::historique
