// The recorder: writes leave the caller at once and all reach the file by Vider().
#include "dossier_historique.h"

#include "history/enregistreur.h"

#include <atomic>

namespace vz::historique {
namespace {

using test::DossierHistorique;

class Enregistrement : public DossierHistorique {};

TEST_F(Enregistrement, ToutCeQuiEstConfieEstEcritAuPlusTardParVider)
{
    Partie partie = UnePartie(80);
    {
        Enregistreur enregistreur(chemin);
        // many states of one game in a burst: the last one is what stands
        for (int n = 1; n <= 200; ++n) {
            partie.score = n;
            enregistreur.Enregistrer(partie);
        }
        for (int i = 0; i < 20; ++i)
            enregistreur.Enregistrer(UnePartie(81));
        enregistreur.EnregistrerMeilleure({80, 3000, "1,1", 1, ""});
        enregistreur.Vider();
        EXPECT_EQ(enregistreur.Erreur(), "");
        Historique base(chemin);
        ASSERT_EQ(base.NombreParties(80), 1);
        EXPECT_EQ(base.NombreParties(81), 20);
        EXPECT_EQ(Sql("SELECT score FROM parties WHERE donne = 80"), "200");
        EXPECT_EQ(base.Meilleure(80)->score, 3000);
        // and what is left at destruction is written too
        partie.etat = Etat::Abandonnee;
        enregistreur.Enregistrer(partie);
    }
    EXPECT_EQ(Sql("SELECT etat FROM parties WHERE donne = 80"), std::to_string(static_cast<int>(Etat::Abandonnee)));
}

TEST_F(Enregistrement, UnFichierMisDeCoteEstAnnonceUneFois)
{
    Ecrire(chemin, "pas une base de données");
    std::atomic<int> annonces{0};
    std::string texte, nom;
    {
        Enregistreur enregistreur(chemin);
        enregistreur.SurAvis([&](const std::string& t) { texte = t; ++annonces; });
        enregistreur.Ouvrir();
        enregistreur.Enregistrer(UnePartie(1));
        enregistreur.Enregistrer(UnePartie(2));
        enregistreur.Vider();
        nom = enregistreur.MisDeCote();
        ASSERT_NE(nom, "");
        EXPECT_NE(texte.find(nom), std::string::npos) << texte;
        EXPECT_EQ(enregistreur.Erreur(), "");
    }
    EXPECT_EQ(annonces, 1);
    EXPECT_EQ(Lire(nom), "pas une base de données");
    Historique base(chemin);
    EXPECT_EQ(base.Parties().size(), 2u);
}

// A place where nothing can be recorded: the caller never waits or fails, the reason is
// there for the history window.
TEST_F(Enregistrement, UnEchecSeLitDansErreur)
{
    std::filesystem::create_directory(chemin);
    Enregistreur enregistreur(chemin);
    enregistreur.Enregistrer(UnePartie(1));
    enregistreur.Vider();
    EXPECT_NE(enregistreur.Erreur(), "");
    EXPECT_EQ(enregistreur.MisDeCote(), "");
    // room again: the next write opens and records
    std::filesystem::remove(chemin);
    enregistreur.Enregistrer(UnePartie(2));
    enregistreur.Vider();
    EXPECT_EQ(enregistreur.Erreur(), "");
    Historique base(chemin);
    EXPECT_EQ(base.NombreParties(2), 1);
}

} // namespace
} // namespace vz::historique

namespace vz::historique {
namespace {

// Opening early makes no file for a player who only looks; a file there is checked.
TEST_F(Enregistrement, OuvrirNeCreePasDeFichier)
{
    {
        Enregistreur enregistreur(chemin);
        enregistreur.Ouvrir();
        enregistreur.Vider();
        EXPECT_EQ(enregistreur.Erreur(), "");
    }
    EXPECT_TRUE(Contenu().empty());
    Ecrire(chemin, "abîmé");
    Enregistreur enregistreur(chemin);
    enregistreur.Ouvrir();
    enregistreur.Vider();
    EXPECT_NE(enregistreur.MisDeCote(), "");
}

} // namespace
} // namespace vz::historique
