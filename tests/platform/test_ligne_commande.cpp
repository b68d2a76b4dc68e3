// The command line: --donne N, help and version; anything else is an error that names it.
#include "platform/ligne_commande.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace vz::test {
namespace {

LigneCommande Lire(std::initializer_list<const char*> arguments)
{
    std::vector<const char*> argv{"voriko-zentap"};
    argv.insert(argv.end(), arguments);
    return LireLigneCommande(static_cast<int>(argv.size()), argv.data());
}

TEST(LigneCommande, ArgumentsAcceptes)
{
    using A = LigneCommande::Action;
    struct Cas {
        std::initializer_list<const char*> arguments;
        A action;
        std::optional<std::uint32_t> donne;
    };
    const Cas cas[] = {
        {{}, A::Jouer, std::nullopt},
        {{"--donne", "1234567"}, A::Jouer, 1234567},
        {{"--donne=4294967295"}, A::Jouer, 4294967295u},
        {{"--donne", "1"}, A::Jouer, 1},
        {{"--help"}, A::Aide, std::nullopt},
        {{"-h"}, A::Aide, std::nullopt},
        {{"--donne", "5", "--help"}, A::Aide, std::nullopt},
        {{"--version"}, A::Version, std::nullopt},
    };
    for (const Cas& c : cas) {
        const LigneCommande ligne = Lire(c.arguments);
        EXPECT_EQ(ligne.action, c.action) << ligne.erreur;
        EXPECT_EQ(ligne.donne, c.donne);
        EXPECT_EQ(ligne.erreur, "");
    }
}

// Each error says what is wrong with which argument, in French; a bad option is never
// skipped, since the game would then start on a deal the player did not ask for.
TEST(LigneCommande, ErreursNommees)
{
    struct Cas {
        std::initializer_list<const char*> arguments;
        const char* erreur;
    };
    const Cas cas[] = {
        {{"--donne"}, "l'option --donne attend un numéro de donne."},
        {{"--donne", "abc"}, "« abc » n'est pas un numéro de donne : tapez un nombre entier de 1 à 4294967295, sans espace."},
        {{"--donne", "0"}, "« 0 » n'est pas un numéro de donne : tapez un nombre entier de 1 à 4294967295, sans espace."},
        {{"--donne", "4294967296"},
         "« 4294967296 » n'est pas un numéro de donne : tapez un nombre entier de 1 à 4294967295, sans espace."},
        {{"--donne", "-5"}, "« -5 » n'est pas un numéro de donne : tapez un nombre entier de 1 à 4294967295, sans espace."},
        {{"--donne", " 12"}, "«  12 » n'est pas un numéro de donne : tapez un nombre entier de 1 à 4294967295, sans espace."},
        {{"--donne="}, "«  » n'est pas un numéro de donne : tapez un nombre entier de 1 à 4294967295, sans espace."},
        {{"--donne", "1", "--donne", "2"}, "l'option --donne ne peut être donnée qu'une fois."},
        {{"--donnee=3"}, "option inconnue « --donnee=3 »."},
        {{"-platform", "offscreen"}, "option inconnue « -platform »."},
        {{"-"}, "option inconnue « - »."},
        {{"1234567"}, "argument inattendu « 1234567 »."},
        {{"--help", "--bad"}, "option inconnue « --bad »."},
    };
    for (const Cas& c : cas) {
        const LigneCommande ligne = Lire(c.arguments);
        EXPECT_EQ(ligne.action, LigneCommande::Action::Erreur) << c.erreur;
        EXPECT_EQ(ligne.erreur, c.erreur);
    }
    EXPECT_EQ(TexteErreur(Lire({"--x"})),
              "voriko-zentap : option inconnue « --x ».\nEssayez « voriko-zentap --help » pour en savoir plus.\n");
}


// Catches a key the help forgets or files under the wrong window: every menu shortcut of
// the game, the board's own keys and those of the review, Mes parties and the best game,
// each under its window's heading and beside what it does, in French; and a line too wide
// for an 80-column terminal.
TEST(LigneCommande, AideListeLesTouchesDeChaqueFenetre)
{
    // The help's headings (lines that do not start with a blank) and the key lines under each.
    std::vector<std::pair<std::string, std::vector<std::string>>> rubriques;
    std::istringstream lignes(TexteAide());
    for (std::string ligne; std::getline(lignes, ligne);) {
        // Columns, not bytes: one per character that does not continue a UTF-8 sequence.
        const auto colonnes = std::count_if(ligne.begin(), ligne.end(), [](char c) { return (c & 0xC0) != 0x80; });
        EXPECT_LE(colonnes, 80) << ligne;
        if (ligne.starts_with("  ") && !rubriques.empty())
            rubriques.back().second.push_back(ligne.substr(2));
        else if (!ligne.empty())
            rubriques.push_back({ligne, {}});
    }
    auto dit = [&](const std::string& rubrique, const std::string& touche, const std::string& sens) {
        for (const auto& [titre, touches] : rubriques) {
            if (!titre.starts_with(rubrique))
                continue;
            for (const std::string& t : touches) {
                if (!t.starts_with(touche + ' '))
                    continue;
                const std::size_t debut = t.find_first_not_of(' ', touche.size());
                if (debut != std::string::npos && t.compare(debut, sens.size(), sens) == 0)
                    return true;
            }
        }
        return false;
    };
    struct Cas {
        const char* rubrique;
        const char* touche;
        const char* sens;
    };
    const Cas cas[] = {
        {"Touches du jeu", "F2", "nouvelle partie"},
        {"Touches du jeu", "F3", "quitter"},
        {"Touches du jeu", "F4", "annuler le dernier coup"},
        {"Touches du jeu", "F5", "rejouer la donne en cours"},
        {"Touches du jeu", "F6", "choisir une donne"},
        {"Touches du jeu", "F7", "donne du jour"},
        {"Touches du jeu", "Ctrl+I", "indice"},
        {"Touches du jeu", "Ctrl+H", "Mes parties"},
        {"Sur la grille", "flèches", "le curseur"},
        {"Sur la grille", "Début, Fin", "première, dernière figure"},
        {"Sur la grille", "G, Maj+G", "groupe suivant, précédent"},
        {"Sur la grille", "Espace, Entrée", "un clic sur la figure"},
        {"Sur la grille", "Échap", "un clic sur le fond"},
        {"Sur la grille", "R", "dit au lecteur d'écran ce qui reste"},
        {"Sur la grille", "Maj+F10, Menu", "menu Figures"},
        {"Revue de la partie", "Gauche, Droite", "coup précédent, suivant"},
        {"Revue de la partie", "Début, Fin", "premier coup, fin de la partie"},
        {"Revue de la partie", "Espace, clics", "sur la grille : marque un groupe, puis le joue"},
        {"Revue de la partie", "Retour arrière", "revient aux coups de la partie"},
        {"Revue de la partie", "Échap", "ferme la fenêtre"},
        {"Mes parties", "Entrée", "sur une partie de la liste : la revoit"},
        {"Mes parties", "flèches", "sur « Afficher » : quelles parties"},
        {"Mes parties", "Gauche, Droite", "sur le graphique"},
        {"Mes parties", "PgPréc, PgSuiv", "sur le graphique : dix parties"},
        {"Mes parties", "Début, Fin", "sur le graphique"},
        {"Mes parties", "Échap", "ferme la fenêtre"},
        {"Meilleure partie de la donne", "Gauche, Droite", "coup précédent, suivant"},
        {"Meilleure partie de la donne", "Échap", "ferme la fenêtre"},
    };
    for (const Cas& c : cas)
        EXPECT_TRUE(dit(c.rubrique, c.touche, c.sens)) << c.rubrique << " / " << c.touche << '\n' << TexteAide();
    // The score panel's keys, in a sentence of their own.
    EXPECT_NE(TexteAide().find("Panneau des scores : Tab va d'un bouton à l'autre"), std::string::npos);
}

} // namespace
} // namespace vz::test
