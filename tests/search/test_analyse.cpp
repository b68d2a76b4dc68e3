// The analysis tool from the outside: bad boards and options refused with code 2, and the
// moves it prints replay in the rules to the score it prints.
#include "rejouer.h"

#include "rules/coups_texte.h"
#include "search/plateau.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/wait.h>

namespace vz::test {
namespace {

namespace fs = std::filesystem;

struct Sortie {
    int code = -1;
    std::string texte;
};

// Runs the tool with `arguments` (already quoted for the shell), stderr discarded or, with
// `erreurs`, read with the output.
Sortie Analyser(const std::string& arguments, bool erreurs = false)
{
    const std::string commande = std::string("'") + VZ_ANALYSE + "' " + arguments + (erreurs ? " 2>&1" : " 2>/dev/null");
    Sortie s;
    FILE* f = popen(commande.c_str(), "r");
    if (!f)
        return s;
    char tampon[4096];
    for (std::size_t n; (n = std::fread(tampon, 1, sizeof tampon, f)) > 0;)
        s.texte.append(tampon, n);
    const int statut = pclose(f);
    s.code = WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
    return s;
}

class Analyse : public ::testing::Test {
protected:
    void SetUp() override
    {
        dossier_ = fs::temp_directory_path() / ("vz-analyse-" + std::to_string(::getpid()));
        fs::create_directories(dossier_);
    }
    void TearDown() override { fs::remove_all(dossier_); }

    std::string Fichier(const std::string& contenu)
    {
        const fs::path chemin = dossier_ / ("plateau" + std::to_string(n_++));
        std::ofstream(chemin, std::ios::binary) << contenu;
        return "'" + chemin.string() + "'";
    }

    // The score line and the moves, turned back into cell indices, checked in the rules.
    static void VerifierJeu(const Couleurs& depart, const std::string& texte)
    {
        std::istringstream flux(texte);
        std::string ligne;
        int score = -1;
        std::vector<int> coups;
        bool vuCoups = false;
        while (std::getline(flux, ligne)) {
            if (ligne.rfind("score ", 0) == 0)
                score = std::stoi(ligne.substr(6));
            if (ligne.rfind("coups", 0) == 0) {
                vuCoups = true;
                std::istringstream mots(ligne.substr(5));
                int rangee, colonne;
                char virgule;
                while (mots >> rangee >> virgule >> colonne)
                    coups.push_back(kColonnes * (rangee - 1) + colonne - 1);
            }
        }
        ASSERT_TRUE(vuCoups) << texte;
        ASSERT_FALSE(coups.empty()) << texte;
        EXPECT_EQ(ScoreDesRegles(depart, coups), score) << texte;
    }

    fs::path dossier_;
    int n_ = 0;
};

// Twelve good lines, from which each bad board below differs in one way.
const std::string kBonneLigne = "12345123451\n";
std::string Douze()
{
    std::string t;
    for (int r = 0; r < kRangees; ++r)
        t += kBonneLigne;
    return t;
}

// Catches a board or an option the tool takes for something it is not.
TEST_F(Analyse, RefuseLesMauvaisPlateauxEtOptionsAvecLeCode2)
{
    std::string trou = Douze();
    trou[kBonneLigne.size() * 4 + 2] = '.'; // an empty cell under a figure
    std::string colonneVide = Douze();
    for (int r = 0; r < kRangees; ++r)
        colonneVide[kBonneLigne.size() * static_cast<std::size_t>(r) + 3] = '.';
    std::string six = Douze();
    six[7] = '6';
    std::string blanc = Douze();
    blanc[kBonneLigne.size() * 11] = ' ';
    const std::vector<std::pair<const char*, std::string>> plateaux = {
        {"empty file", ""},
        {"11 lines", Douze().substr(kBonneLigne.size())},
        {"13 lines", Douze() + kBonneLigne},
        {"a short line", Douze().replace(0, kBonneLigne.size(), "1234512345\n")},
        {"a long line", Douze().replace(0, kBonneLigne.size(), "123451234512\n")},
        {"colour 6", six},
        {"a blank", blanc},
        {"a figure over a hole", trou},
        {"an empty column left of a full one", colonneVide},
    };
    ASSERT_EQ(Analyser("--plateau " + Fichier(Douze()) + " --playouts 1").code, 0) << "the good board itself";
    for (const auto& [quoi, contenu] : plateaux)
        EXPECT_EQ(Analyser("--plateau " + Fichier(contenu) + " --playouts 1").code, 2) << quoi;

    for (const char* arguments :
         {"", "--plateau /nonexistent/plateau", "--plateau /", "--donne 0", "--donne 4294967296", "--donne 12a",
          "--donne ' 5'", "--donne 1 --plateau /dev/null", "--donne 1 --secondes 0", "--donne 1 --secondes -1",
          "--donne 1 --secondes nan", "--donne 1 --graine x", "--donne 1 --playouts 0", "--donne 1 --vite 3",
          "--donne"})
        EXPECT_EQ(Analyser(arguments).code, 2) << arguments;
}

// Catches moves printed in the wrong board, row or column order, or a score that is not
// the game's: a deal, and a board no deal makes (ragged, 40 of one colour, a board with a
// trailing CR LF).
TEST_F(Analyse, LesCoupsImprimesDonnentLeScoreImprime)
{
    const Sortie donne = Analyser("--donne 1234567 --playouts 500");
    ASSERT_EQ(donne.code, 0);
    VerifierJeu(DonneNumero(1234567), donne.texte);

    std::string plateau;
    Couleurs depart{};
    for (int r = 0; r < kRangees; ++r) {
        for (int c = 0; c < kColonnes; ++c) {
            const bool vide = r < 2 + c % 5 || c >= 9;
            const int couleur = (r * 7 + c * 3) % 9 < 5 ? 1 : 1 + (r + c) % 5;
            plateau += vide ? '.' : static_cast<char>('0' + couleur);
            depart[kColonnes * r + c] = static_cast<std::uint8_t>(vide ? 0 : couleur);
        }
        plateau += "\r\n";
    }
    ASSERT_GT(std::count(plateau.begin(), plateau.end(), '1'), 27);
    const Sortie fichier = Analyser("--plateau " + Fichier(plateau) + " --playouts 500 --secondes 600 --graine 9");
    ASSERT_EQ(fichier.code, 0);
    VerifierJeu(depart, fichier.texte);
}

// Catches a bad move reviewed as if it were another, or refused without saying which.
TEST_F(Analyse, RefuseLesPartiesFautivesEnNommantLeCoup)
{
    // Two reds side by side, a blue alone beside them, a yellow alone on the first red.
    std::string plateau;
    for (int r = 0; r < kRangees - 2; ++r)
        plateau += "...........\n";
    plateau += "3..........\n112........\n";
    const std::string fichier = Fichier(plateau);
    ASSERT_EQ(Analyser("--plateau " + fichier + " --partie '12,1' --playouts 10").code, 0);
    const std::vector<std::pair<std::string, std::string>> cas = {
        {"13,1", "coup 1 : « 13,1 » hors du plateau"},
        {"12,12", "coup 1 : « 12,12 » hors du plateau"},
        {"0,1", "coup 1 : « 0,1 » hors du plateau"},
        {"1,1", "coup 1 (1,1) : case vide"},
        {"12,4", "coup 1 (12,4) : case vide"},
        {"12,3", "coup 1 (12,3) : figure seule"},
        {"11,1", "coup 1 (11,1) : figure seule"},
        {"12,1 12,1", "coup 2 (12,1) : la partie est déjà finie"},
        {"12;1", "coup 1 : « 12;1 » mal formé"},
        {"12,1 x", "coup 2 : « x » mal formé"},
        {"12,", "coup 1 : « 12, » mal formé"},
        {",1", "coup 1 : « ,1 » mal formé"},
        {"12,1,1", "coup 1 : « 12,1,1 » mal formé"},
    };
    for (const auto& [partie, message] : cas) {
        const Sortie s = Analyser("--plateau " + fichier + " --partie '" + partie + "' --playouts 10", true);
        EXPECT_EQ(s.code, 2) << partie;
        EXPECT_NE(s.texte.find(message), std::string::npos) << partie << ": " << s.texte;
    }
    EXPECT_EQ(Analyser("--donne 1 --partie '12,1' --fils 0").code, 2);
}

// Catches the end's bonus printed in the score of a game left before its end: one move on
// a row of seven leaves five figures and a group, so the game is not over; its score is
// its 2 points, and only the best still reachable (avant, apres) counts the bonus.
TEST_F(Analyse, PartieLaisseeAvantLaFinSansLeBonus)
{
    std::string plateau;
    for (int r = 0; r < kRangees - 1; ++r)
        plateau += "...........\n";
    plateau += "1122345....\n";
    const Sortie s = Analyser("--plateau " + Fichier(plateau) + " --partie '12,1' --playouts 100");
    EXPECT_EQ(s.code, 0);
    EXPECT_EQ(s.texte, "coup 1 12,1 gain 2 total 2 avant 74 apres 74 perte 0\nscore 2\n");
}

// A printed review read back as anyone would: each better line replayed in the rules from
// the board before its move to its avant, the values chained, the score the game's. Each
// move's avant and apres in `valeurs`.
void VerifierRevueImprimee(const Couleurs& depart, const std::vector<int>& coups, bool finie, const std::string& texte,
                           std::vector<std::pair<int, int>>& valeurs)
{
    const std::size_t n = coups.size();
    std::istringstream flux(texte);
    std::string ligne;
    std::vector<std::map<std::string, std::string>> lus;
    std::map<int, std::vector<int>> suites;
    int score = -1;
    while (std::getline(flux, ligne)) {
        std::istringstream mots(ligne);
        std::string mot;
        mots >> mot;
        if (mot == "coup") {
            std::map<std::string, std::string> champs;
            mots >> champs["K"] >> champs["case"];
            for (std::string cle, valeur; mots >> cle >> valeur;)
                champs[cle] = valeur;
            lus.push_back(champs);
        } else if (mot == "suite") {
            int k = 0;
            mots >> k;
            std::string cases;
            std::getline(mots, cases);
            const auto cellules = LireCoups(cases);
            ASSERT_TRUE(cellules) << ligne;
            suites[k] = *cellules;
        } else {
            ASSERT_EQ(mot, "score") << ligne;
            mots >> score;
        }
    }
    ASSERT_EQ(lus.size(), n) << texte;
    int total = 0;
    valeurs.clear();
    for (std::size_t k = 0; k < n; ++k) {
        auto& c = lus[k];
        const int avant = std::stoi(c["avant"]), apres = std::stoi(c["apres"]), perte = std::stoi(c["perte"]);
        valeurs.emplace_back(avant, apres);
        EXPECT_EQ(std::stoi(c["K"]), static_cast<int>(k) + 1);
        EXPECT_EQ(c["case"], EcrireCoups({coups[k]}));
        EXPECT_EQ(std::stoi(c["total"]), total + std::stoi(c["gain"]));
        EXPECT_EQ(perte, avant - apres);
        EXPECT_GE(perte, 0);
        if (k + 1 < n) {
            EXPECT_EQ(apres, std::stoi(lus[k + 1]["avant"]));
        }
        const auto suite = suites.find(static_cast<int>(k) + 1);
        EXPECT_EQ(perte > 0, suite != suites.end()) << "move " << k + 1;
        EXPECT_EQ(perte > 0, c.count("mieux") == 1) << "move " << k + 1;
        if (suite != suites.end()) {
            EXPECT_EQ(c["mieux"], EcrireCoups({suite->second.front()}));
            const std::vector<int> avantCoup(coups.begin(), coups.begin() + static_cast<std::ptrdiff_t>(k));
            EXPECT_EQ(total + ScoreDesRegles(ApresCoups(depart, avantCoup), suite->second), avant) << "move " << k + 1;
        }
        total = std::stoi(c["total"]);
    }
    if (finie) {
        EXPECT_EQ(score, ScoreDesRegles(depart, coups));
        EXPECT_EQ(std::stoi(lus.back()["apres"]), score);
    } else {
        EXPECT_EQ(score, total);
        EXPECT_GT(std::stoi(lus.back()["apres"]), total);
    }
}

// A careless game: always the first group listed.
std::vector<int> PartieDistraite(const Couleurs& depart)
{
    std::vector<int> partie;
    recherche::Plateau p(depart);
    recherche::Coups liste;
    while (p.Groupes(liste) > 0) {
        partie.push_back(recherche::Plateau::Indice(liste[0].colonne, liste[0].hauteur));
        p.Jouer(liste[0].colonne, liste[0].hauteur);
    }
    return partie;
}

// Catches a review printed on the wrong board or in the wrong order, for a game played to
// its end and the same game stopped after a few moves.
TEST_F(Analyse, LaRevueImprimeeSeRejoueDansLesRegles)
{
    const Couleurs depart = DonneNumero(1234567);
    const std::vector<int> partie = PartieDistraite(depart);
    for (const std::size_t n : {partie.size(), std::size_t{6}}) {
        const std::vector<int> coups(partie.begin(), partie.begin() + static_cast<std::ptrdiff_t>(n));
        const Sortie s = Analyser("--donne 1234567 --partie '" + EcrireCoups(coups) + "' --playouts 20000 --fils 2");
        ASSERT_EQ(s.code, 0);
        std::vector<std::pair<int, int>> valeurs;
        VerifierRevueImprimee(depart, coups, n == partie.size(), s.texte, valeurs);
    }
}

// Catches reviews on one history that start afresh (a value lower than the last review's,
// with other seeds and fewer playouts), a line kept that is not true, an unreadable history
// changed or put aside, and a missing one not made.
TEST_F(Analyse, UnHistoriqueGardeCeQueLesRevuesTrouventEtNeBaissePas)
{
    const Couleurs depart = DonneNumero(4321);
    const std::vector<int> coups = PartieDistraite(depart);
    const std::string base = (dossier_ / "parties.sqlite").string();
    std::vector<std::pair<int, int>> avant;
    for (const auto& [graine, playouts] : {std::pair{1, 20000}, std::pair{2, 2000}, std::pair{3, 500}}) {
        const Sortie s = Analyser("--donne 4321 --partie '" + EcrireCoups(coups) + "' --graine " + std::to_string(graine) +
                                  " --playouts " + std::to_string(playouts) + " --fils 2 --base '" + base + "'");
        ASSERT_EQ(s.code, 0);
        std::vector<std::pair<int, int>> valeurs;
        VerifierRevueImprimee(depart, coups, true, s.texte, valeurs);
        for (std::size_t k = 0; k < avant.size() && k < valeurs.size(); ++k) {
            EXPECT_GE(valeurs[k].first, avant[k].first) << "move " << k + 1 << ", seed " << graine;
            EXPECT_GE(valeurs[k].second, avant[k].second) << "move " << k + 1 << ", seed " << graine;
        }
        avant = valeurs;
    }
    // The deal's best, kept with the positions, is what a search from the deal starts from.
    const Sortie cherche = Analyser("--donne 4321 --playouts 1 --base '" + base + "'");
    ASSERT_EQ(cherche.code, 0);
    EXPECT_NE(cherche.texte.find("score " + std::to_string(avant.front().first) + "\n"), std::string::npos)
        << cherche.texte;
    VerifierJeu(depart, cherche.texte);

    // Not a history of the game: refused with code 2, left as it was, nothing beside it.
    for (const std::string& contenu : {std::string("pas une base"), std::string(4096, '\0')}) {
        const fs::path abimee = dossier_ / "abimee.sqlite";
        std::ofstream(abimee, std::ios::binary) << contenu;
        const Sortie s = Analyser("--donne 4321 --playouts 10 --base '" + abimee.string() + "'", true);
        EXPECT_EQ(s.code, 2) << s.texte;
        std::ifstream relu(abimee, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(relu), {}), contenu);
        for (const auto& f : fs::directory_iterator(dossier_))
            EXPECT_TRUE(f.path() == abimee || f.path().filename().string().rfind("parties.sqlite", 0) == 0) << f.path();
        fs::remove(abimee);
    }
}

} // namespace
} // namespace vz::test
