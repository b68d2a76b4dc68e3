// What analysis found from each position: a line is never replaced by a worse one, the
// time spent only grows, the bound drops the deals played once first, and what waits for a
// lock is written once it passes.
#include "dossier_historique.h"

#include "history/enregistreur.h"
#include "history/lignes_connues.h"
#include "rules/donne.h"

#include <chrono>
#include <thread>

namespace vz::historique {
namespace {

using namespace std::chrono_literals;
using test::DossierHistorique;

class Positions : public DossierHistorique {};

PositionConnue Une(const std::string& position, int points, bool exacte = false, double secondes = 1,
                   std::uint32_t donne = 1, const std::string& date = "")
{
    return PositionConnue{position, donne, points, "12," + std::to_string(1 + points % 11), exacte, secondes, date};
}

// Catches an upsert that takes the latest line rather than the best, a time that falls
// back to a shorter review's, and a proof of the best lost to an equal line.
TEST_F(Positions, UneLigneNeCedeQuAUneMeilleure)
{
    Historique base(chemin);
    const std::string p(132, '1');
    struct Etape {
        PositionConnue ecrite;
        int points;
        std::string coups;
        bool exacte;
        double secondes;
    };
    const std::vector<Etape> etapes = {
        {Une(p, 500, false, 10), 500, "12,6", false, 10},
        {Une(p, 400, false, 30), 500, "12,6", false, 30}, // worse: only its time counts
        {Une(p, 500, true, 2), 500, "12,6", true, 30},    // as good and proved: proved
        {Une(p, 650, false, 1), 650, "12,2", false, 30},  // better: its line, not its shorter time
    };
    for (const Etape& e : etapes) {
        ASSERT_TRUE(base.EnregistrerPositions({e.ecrite})) << base.Erreur();
        const std::optional<PositionConnue> lue = base.Position(p);
        ASSERT_TRUE(lue);
        EXPECT_EQ(lue->points, e.points);
        EXPECT_EQ(lue->coups, e.coups);
        EXPECT_EQ(lue->exacte, e.exacte);
        EXPECT_EQ(lue->secondes, e.secondes);
    }
    EXPECT_FALSE(base.Position(std::string(132, '2')));
    // A reader sees it too, and a reader cannot write.
    Historique lecteur(chemin, Acces::Lecture);
    EXPECT_EQ(lecteur.Position(p)->points, 650);
    EXPECT_FALSE(lecteur.EnregistrerPositions({Une(p, 900)}));
    EXPECT_EQ(base.Position(p)->points, 650);
}

// Catches a bound that drops the positions of a deal the player comes back to, or the
// newest ones, or none at all.
TEST_F(Positions, AuDelaDeLaBorneLesDonnesJoueesUneFoisPartentDAbord)
{
    Historique base(chemin);
    base.PositionsMax(4);
    for (int n = 0; n < 2; ++n)
        ASSERT_TRUE(base.Enregistrer(UnePartie(7)));
    ASSERT_TRUE(base.Enregistrer(UnePartie(8)));
    const auto position = [](char c) { return std::string(131, '1') + c; };
    // Oldest first: deal 7 (played twice), then 8 and 9 (once or never).
    ASSERT_TRUE(base.EnregistrerPositions({Une(position('1'), 1, false, 1, 7, "2026-01-01T00:00:00Z"),
                                           Une(position('2'), 1, false, 1, 8, "2026-01-02T00:00:00Z"),
                                           Une(position('3'), 1, false, 1, 9, "2026-01-03T00:00:00Z"),
                                           Une(position('4'), 1, false, 1, 7, "2026-01-04T00:00:00Z")}));
    ASSERT_TRUE(base.EnregistrerPositions({Une(position('5'), 1, false, 1, 9, "2026-01-05T00:00:00Z"),
                                           Une(position('6'), 1, false, 1, 8, "2026-01-06T00:00:00Z")}));
    EXPECT_EQ(Sql("SELECT group_concat(substr(position, 132), '') FROM (SELECT position FROM positions ORDER BY position)"),
              "1456");
}

// Catches analysis lost while another program holds the file, and a reader that does not
// see what still waits.
TEST_F(Positions, CeQuiAttendUnVerrouEstEcritEnsuite)
{
    Enregistreur enregistreur(chemin);
    enregistreur.Reprise(100ms);
    enregistreur.Enregistrer(UnePartie(3));
    enregistreur.Vider();
    sqlite3* autre = nullptr;
    ASSERT_EQ(sqlite3_open_v2(chemin.c_str(), &autre, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(autre, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const std::string p(132, '3');
    enregistreur.EnregistrerPositions({Une(p, 300, false, 5)});
    enregistreur.EnregistrerPositions({Une(p, 200, false, 9)}); // merged while it waits
    enregistreur.Vider();
    const std::optional<PositionConnue> attendue = enregistreur.PositionAttendue(p);
    ASSERT_TRUE(attendue);
    EXPECT_EQ(attendue->points, 300);
    EXPECT_EQ(attendue->secondes, 9);
    sqlite3_exec(autre, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(autre);
    const auto limite = std::chrono::steady_clock::now() + 60s;
    while (enregistreur.PositionAttendue(p) && std::chrono::steady_clock::now() < limite)
        std::this_thread::sleep_for(20ms);
    EXPECT_EQ(Sql("SELECT points, secondes FROM positions"), "300|9.0");
}

// Catches a position written under another text than the one looked up, and a line that
// does not come back as the cells it was.
TEST(LignesConnues, UnePositionEtSaLigneAllerEtRetour)
{
    const Couleurs depart = DonneNumero(12);
    const std::string texte = TextePosition(depart);
    ASSERT_EQ(texte.size(), 132u);
    EXPECT_EQ(texte.find_first_not_of("12345"), std::string::npos);
    const recherche::LigneConnue ligne{{131, 120, 0}, 42, true, 3.5};
    const PositionConnue gardee = PositionGardee(depart, 12, ligne);
    EXPECT_EQ(gardee.coups, "12,11 11,11 1,1");
    const std::optional<recherche::LigneConnue> relue = LigneGardee(gardee);
    ASSERT_TRUE(relue);
    EXPECT_EQ(relue->coups, ligne.coups);
    EXPECT_EQ(relue->points, 42);
    EXPECT_TRUE(relue->exacte);
    PositionConnue abimee = gardee;
    abimee.coups = "13,1";
    EXPECT_FALSE(LigneGardee(abimee));
}

} // namespace
} // namespace vz::historique
