// The store's faults: unreadable files put aside, places that are no file, read-only
// files and folders, a full disk. The game never stops for them; nothing is lost.
#include "dossier_historique.h"
#include "panne_disque.h"

#include "history/historique.h"

#include <cctype>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vz::historique {
namespace {

using test::DossierHistorique;

// "parties.sqlite.illisible-AAAAMMJJ-HHMMSS"
bool NomMisDeCote(const std::string& nom)
{
    const std::string debut = "parties.sqlite.illisible-";
    if (nom.size() != debut.size() + 15 || nom.compare(0, debut.size(), debut) != 0)
        return false;
    for (std::size_t i = debut.size(); i < nom.size(); ++i) {
        const bool tiret = i == debut.size() + 8;
        if (tiret ? nom[i] != '-' : !std::isdigit(static_cast<unsigned char>(nom[i])))
            return false;
    }
    return true;
}

class Pannes : public DossierHistorique {
public:
    // A database of `n` finished games, closed, its bytes returned.
    std::string BaseValide(int n)
    {
        {
            Historique base(chemin);
            for (int i = 0; i < n; ++i) {
                Partie p = UnePartie(static_cast<std::uint32_t>(i), 20);
                p.etat = Etat::Terminee;
                EXPECT_TRUE(base.Enregistrer(p));
            }
        }
        return Lire(chemin);
    }
};

// Whatever is found there is kept, renamed aside with the time in its name, and a fresh
// store records on. An empty file is an empty database: nothing in it to keep.
TEST_F(Pannes, UnFichierIllisibleEstMisDeCoteEtUnNeufCommence)
{
    struct Cas {
        const char* nom;
        std::function<std::string(Pannes&)> contenu;
        bool misDeCote;
    };
    const Cas cas[] = {
        {"pas une base", [](Pannes&) { return std::string(5000, 'x'); }, true},
        {"texte court", [](Pannes&) { return std::string("parties\n"); }, true},
        {"coupée en deux", [](Pannes& t) { auto b = t.BaseValide(300); return b.substr(0, b.size() / 2); }, true},
        {"en-tête seul", [](Pannes& t) { return t.BaseValide(300).substr(0, 100); }, true},
        {"pages écrasées",
         [](Pannes& t) {
             auto b = t.BaseValide(300);
             for (std::size_t i = 4096; i < b.size(); i += 7)
                 b[i] = static_cast<char>(i * 31);
             return b;
         },
         true},
        {"vide", [](Pannes&) { return std::string(); }, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        std::filesystem::remove_all(dossier);
        std::filesystem::create_directory(dossier);
        const std::string octets = c.contenu(*this);
        std::filesystem::remove_all(dossier);
        std::filesystem::create_directory(dossier);
        Ecrire(chemin, octets);
        Ecrire(chemin + "-wal", "journal d'un fichier abîmé");

        Historique base(chemin);
        ASSERT_TRUE(base.Ouverte()) << base.Erreur();
        EXPECT_TRUE(base.Enregistrer(UnePartie(1))) << base.Erreur();
        EXPECT_EQ(base.Parties().size(), 1u);
        if (c.misDeCote) {
            const std::string nom = base.MisDeCote().substr(dossier.size() + 1);
            EXPECT_TRUE(NomMisDeCote(nom)) << nom;
            EXPECT_EQ(Lire(base.MisDeCote()), octets) << "les octets mis de côté doivent rester tels quels";
            EXPECT_NE(base.Avis().find("illisible"), std::string::npos) << base.Avis();
            EXPECT_NE(base.Avis().find(base.MisDeCote()), std::string::npos) << base.Avis();
            // The old journal goes with its file instead of being replayed into the new one.
            // (Beside a file with SQLite's header, SQLite itself reads it first, and at close
            // writes its valid frames into the file put aside and removes it.)
            EXPECT_FALSE(std::filesystem::exists(chemin + "-wal") && Lire(chemin + "-wal").find("abîmé") != std::string::npos);
            if (octets.rfind("SQLite format 3", 0) != 0) {
                EXPECT_EQ(Lire(base.MisDeCote() + "-wal"), "journal d'un fichier abîmé");
            }
        } else {
            EXPECT_EQ(base.MisDeCote(), "");
            EXPECT_EQ(base.Avis(), "");
        }
        EXPECT_EQ(Sql("PRAGMA integrity_check"), "ok");
        // told once: the next opening finds a good file
        Historique encore(chemin);
        EXPECT_EQ(encore.MisDeCote(), "");
        EXPECT_EQ(encore.Avis(), "");
        EXPECT_EQ(encore.Parties().size(), 1u);
    }
}

TEST_F(Pannes, UnFichierMisDeCoteNEcrasePasUnAutre)
{
    Historique* premiere = nullptr;
    Ecrire(chemin, "abîmé 1");
    Historique une(chemin);
    premiere = &une;
    std::filesystem::remove(chemin);
    std::filesystem::remove(chemin + "-wal");
    std::filesystem::remove(chemin + "-shm");
    Ecrire(chemin, "abîmé 2");
    Historique deux(chemin);
    ASSERT_NE(premiere->MisDeCote(), "");
    ASSERT_NE(deux.MisDeCote(), "");
    EXPECT_NE(premiere->MisDeCote(), deux.MisDeCote());
    EXPECT_EQ(Lire(premiere->MisDeCote()), "abîmé 1");
    EXPECT_EQ(Lire(deux.MisDeCote()), "abîmé 2");
}

// A folder, or a link to elsewhere, where the file should be: not touched, not followed;
// the store says so and every write fails quietly.
TEST_F(Pannes, UnDossierOuUnLienALaPlaceDuFichierNEstPasTouche)
{
    const std::string cible = dossier + "/ailleurs.sqlite";
    const std::string octetsCible = [&] { BaseValide(1); auto b = Lire(chemin); std::filesystem::rename(chemin, cible); return b; }();
    struct Cas {
        const char* nom;
        std::function<void()> preparer;
    };
    const Cas cas[] = {
        {"dossier", [&] { std::filesystem::create_directory(chemin); Ecrire(chemin + "/a-moi.txt", "x"); }},
        {"lien", [&] { std::filesystem::create_symlink(cible, chemin); }},
        {"lien cassé", [&] { std::filesystem::create_symlink(dossier + "/nulle-part", chemin); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        std::filesystem::remove_all(chemin);
        c.preparer();
        Historique base(chemin);
        EXPECT_FALSE(base.Ouverte());
        EXPECT_NE(base.Erreur(), "");
        EXPECT_FALSE(base.Enregistrer(UnePartie(1)));
        EXPECT_NE(base.Erreur(), "");
        EXPECT_TRUE(base.Parties().empty());
        EXPECT_EQ(base.MeilleurScore(1), std::nullopt);
        EXPECT_EQ(base.MisDeCote(), "");
    }
    EXPECT_EQ(Lire(cible), octetsCible);
    EXPECT_FALSE(std::filesystem::exists(dossier + "/nulle-part")) << "un lien cassé suivi";
}

// Root writes anything: the read-only cases run as an ordinary user for their span.
class CommeUnJoueur {
public:
    explicit CommeUnJoueur(const std::string& dossier)
    {
        if (::geteuid() != 0)
            return;
        for (auto& entree : std::filesystem::recursive_directory_iterator(dossier))
            EXPECT_EQ(::lchown(entree.path().c_str(), Joueur, Joueur), 0);
        EXPECT_EQ(::chown(dossier.c_str(), Joueur, Joueur), 0);
        actif_ = ::seteuid(Joueur) == 0;
        EXPECT_TRUE(actif_);
    }
    ~CommeUnJoueur()
    {
        if (actif_) {
            EXPECT_EQ(::seteuid(0), 0);
        }
    }

private:
    static constexpr uid_t Joueur = 65534;
    bool actif_ = false;
};

TEST_F(Pannes, EnLectureSeuleRienNEstEcritNiMisDeCote)
{
    struct Cas {
        const char* nom;
        bool base;        // a database there already
        mode_t fichier;   // its mode
        mode_t dossier;   // the folder's
    };
    const Cas cas[] = {
        {"fichier en lecture seule", true, 0444, 0755},
        {"dossier en lecture seule", true, 0644, 0555},
        {"dossier en lecture seule, pas de fichier", false, 0644, 0555},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        std::filesystem::permissions(dossier, std::filesystem::perms::owner_all);
        std::filesystem::remove(chemin);
        std::string avant;
        if (c.base) {
            avant = BaseValide(3);
            ::chmod(chemin.c_str(), c.fichier);
        }
        ::chmod(dossier.c_str(), c.dossier);
        const auto contenuAvant = Contenu();
        {
            CommeUnJoueur joueur(dossier);
            Historique base(chemin);
            EXPECT_FALSE(base.Enregistrer(UnePartie(50)));
            EXPECT_NE(base.Erreur(), "");
            // not another program's lock: the caller opens again later, and a file made
            // writable in between is written
            EXPECT_FALSE(base.Occupee());
            EXPECT_EQ(base.MisDeCote(), "");
            if (c.base && c.dossier == 0755) {
                EXPECT_NE(base.Erreur().find("lecture seule"), std::string::npos) << base.Erreur();
                // a read-only file still reads, for the history window
                EXPECT_EQ(base.Parties().size(), 3u) << base.Erreur();
            }
        }
        EXPECT_EQ(Lire(chemin), avant);
        // SQLite may leave its empty companions (-wal, -shm) beside a read-only file; no
        // file is put aside, none is created in a read-only folder.
        for (const auto& nom : Contenu())
            EXPECT_TRUE(nom.rfind("parties.sqlite", 0) == 0 && nom.find("illisible") == std::string::npos) << nom;
        if (c.dossier == 0555) {
            EXPECT_EQ(Contenu(), contenuAvant);
        }
    }
}

// A full disk: the write fails and says so, the file keeps what it held, and recording
// goes on once there is room again.
TEST_F(Pannes, DisquePleinInjecte)
{
    test::DisquePlein(false); // in front of SQLite's files before the first opening
    Historique base(chemin);
    Partie partie = UnePartie(60, 2);
    ASSERT_TRUE(base.Enregistrer(partie));

    test::DisquePlein(true);
    Partie suite = partie;
    suite.coups += " 3,3";
    suite.score = 999;
    const bool ecrite = base.Enregistrer(suite);
    const bool autre = base.Enregistrer(UnePartie(61));
    const std::string erreur = base.Erreur();
    Historique pendant(dossier + "/neuf.sqlite"); // a new file cannot start either
    test::DisquePlein(false);

    EXPECT_FALSE(ecrite);
    EXPECT_FALSE(autre);
    EXPECT_NE(erreur.find("plein"), std::string::npos) << erreur;
    EXPECT_FALSE(pendant.Ouverte());
    EXPECT_NE(pendant.Erreur().find("plein"), std::string::npos) << pendant.Erreur();
    EXPECT_EQ(pendant.MisDeCote(), "");
    {
        Historique relue(chemin);
        const auto parties = relue.Parties();
        ASSERT_EQ(parties.size(), 1u);
        EXPECT_EQ(parties[0].coups, partie.coups);
        EXPECT_EQ(parties[0].score, partie.score);
    }
    EXPECT_TRUE(base.Enregistrer(suite)) << base.Erreur();
    EXPECT_EQ(base.Erreur(), "");
    EXPECT_EQ(base.Parties().front().score, 999);
    EXPECT_EQ(Sql("PRAGMA integrity_check"), "ok");
    Historique apres(dossier + "/neuf.sqlite");
    EXPECT_TRUE(apres.Ouverte()) << apres.Erreur();
    EXPECT_EQ(apres.MisDeCote(), "");
}

// The same on a real full file system, where mounting is allowed (root in a machine or a
// container with the right).
TEST_F(Pannes, DisquePleinSurUnPetitTmpfs)
{
    const std::string point = dossier + "/petit";
    std::filesystem::create_directory(point);
    if (::geteuid() != 0 || ::mount("tmpfs", point.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "monter un tmpfs n'est pas permis ici";
    struct Demonter {
        std::string point;
        ~Demonter() { ::umount(point.c_str()); }
    } demonter{point};
    const std::string base = point + "/parties.sqlite";
    {
        Historique historique(base);
        ASSERT_TRUE(historique.Ouverte()) << historique.Erreur();
        Partie partie = UnePartie(70, 5);
        ASSERT_TRUE(historique.Enregistrer(partie));
        // Fill the rest of the disk, then write until it fails.
        {
            std::ofstream remplissage(point + "/remplissage", std::ios::binary);
            const std::string bloc(4096, 'r');
            while (remplissage.write(bloc.data(), bloc.size()) && remplissage.flush()) {
            }
        }
        int ecrites = 0;
        bool echec = false;
        for (int i = 0; i < 2000 && !echec; ++i) {
            Partie p = UnePartie(71, 60);
            echec = !historique.Enregistrer(p);
            ecrites += echec ? 0 : 1;
        }
        ASSERT_TRUE(echec) << "le disque ne s'est jamais rempli";
        EXPECT_NE(historique.Erreur().find("plein"), std::string::npos) << historique.Erreur();
        std::filesystem::remove(point + "/remplissage");
        EXPECT_TRUE(historique.Enregistrer(UnePartie(72))) << historique.Erreur();
        EXPECT_EQ(historique.NombreParties(70), 1);
        EXPECT_EQ(historique.NombreParties(71), ecrites);
    }
    Historique relue(base);
    EXPECT_EQ(relue.MisDeCote(), "");
    EXPECT_EQ(relue.NombreParties(72), 1);
}

} // namespace
} // namespace vz::historique
