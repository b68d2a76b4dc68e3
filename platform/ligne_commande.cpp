// The program's command line.
#include "ligne_commande.h"

#include "rules/donne.h"

#include <string_view>

namespace vz {

namespace {

constexpr std::string_view kOptionDonne = "--donne";

// Quoted as the player typed it, cut short if a paste was long.
std::string Cite(std::string_view texte)
{
    constexpr std::size_t kLongueurMax = 40;
    std::string cite(texte.substr(0, kLongueurMax));
    if (texte.size() > kLongueurMax)
        cite += "…";
    return "« " + cite + " »";
}

LigneCommande Erreur(std::string texte)
{
    LigneCommande ligne;
    ligne.action = LigneCommande::Action::Erreur;
    ligne.erreur = std::move(texte);
    return ligne;
}

} // namespace

LigneCommande LireLigneCommande(int argc, const char* const* argv)
{
    LigneCommande ligne;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-h" || argument == "--help") {
            ligne.action = LigneCommande::Action::Aide;
            continue;
        }
        if (argument == "--version") {
            ligne.action = LigneCommande::Action::Version;
            continue;
        }
        std::optional<std::string_view> valeur;
        if (argument == kOptionDonne) {
            if (i + 1 >= argc)
                return Erreur("l'option --donne attend un numéro de donne.");
            valeur = argv[++i];
        } else if (argument.starts_with(kOptionDonne) && argument[kOptionDonne.size()] == '=') {
            valeur = argument.substr(kOptionDonne.size() + 1);
        } else if (argument.starts_with("-")) {
            return Erreur("option inconnue " + Cite(argument) + ".");
        } else {
            return Erreur("argument inattendu " + Cite(argument) + ".");
        }
        if (ligne.donne)
            return Erreur("l'option --donne ne peut être donnée qu'une fois.");
        ligne.donne = LireNumeroDonne(*valeur);
        if (!ligne.donne) {
            return Erreur(Cite(*valeur) + " n'est pas un numéro de donne : tapez un nombre entier de " +
                          std::to_string(kDonneMin) + " à " + std::to_string(kDonneMax) + ", sans espace.");
        }
    }
    // Help and version win over a deal; an error has returned already.
    if (ligne.action != LigneCommande::Action::Jouer)
        ligne.donne.reset();
    return ligne;
}

std::string TexteAide()
{
    return "Utilisation : voriko-zentap [--donne N]\n"
           "Jeu de réflexion : videz la grille par groupes de figures de même couleur.\n"
           "\n"
           "  --donne N   commence par la donne n° N, un nombre entier de " +
           std::to_string(kDonneMin) + " à " + std::to_string(kDonneMax) +
           ".\n"
           "              Un même numéro donne la même grille sur toute machine.\n"
           "  -h, --help  affiche cette aide et quitte.\n"
           "  --version   affiche la version et quitte.\n"
           "\n"
           "Dans le jeu, F5 rejoue la donne en cours et F6 en choisit une par son numéro.\n";
}

std::string TexteErreur(const LigneCommande& ligne)
{
    return "voriko-zentap : " + ligne.erreur + "\nEssayez « voriko-zentap --help » pour en savoir plus.\n";
}

} // namespace vz
