// The program's command line.
#include "ligne_commande.h"

#include "rules/donne.h"

#include <string_view>

namespace vz {

namespace {

// The option's name, matched alone (its value in the next argument) and as a prefix followed by
// '=' (its value in the same argument).
constexpr std::string_view kOptionDonne = "--donne";

// Quoted as the player typed it, cut short if a paste was long.
std::string Cite(std::string_view texte)
{
    // Cut by bytes: a 100-character paste is quoted as its first 40 followed by "…", while a text
    // of exactly 40 is quoted whole.
    constexpr std::size_t kLongueurMax = 40;
    std::string cite(texte.substr(0, kLongueurMax));
    if (texte.size() > kLongueurMax)
        cite += "…";
    return "« " + cite + " »";
}

// Builds a result whose action is Erreur with the message; the deal stays empty.
LigneCommande Erreur(std::string texte)
{
    LigneCommande ligne;
    ligne.action = LigneCommande::Action::Erreur;
    ligne.erreur = std::move(texte);
    return ligne;
}

} // namespace

// Reads the arguments left to right and returns at the first bad one, so later arguments are never
// examined; help and version only set the action, so a bad argument after them still yields an
// error.
LigneCommande LireLigneCommande(int argc, const char* const* argv)
{
    LigneCommande ligne;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // When several appear, the last one wins: "--version -h" gives Aide.
        if (argument == "-h" || argument == "--help") {
            ligne.action = LigneCommande::Action::Aide;
            continue;
        }
        if (argument == "--version") {
            ligne.action = LigneCommande::Action::Version;
            continue;
        }
        // Every branch below that does not return fills this, so it holds a value by the time the
        // duplicate and number checks run.
        std::optional<std::string_view> valeur;
        if (argument == kOptionDonne) {
            // "--donne" as the last argument has no value to take.
            if (i + 1 >= argc)
                return Erreur("l'option --donne attend un numéro de donne.");
            // The next argument is taken as the value whatever it looks like, even if it begins
            // with "-", and ++i keeps the loop from reading it again.
            valeur = argv[++i];
        } else if (argument.starts_with(kOptionDonne) && argument[kOptionDonne.size()] == '=') {
            // "--donne=" gives an empty value, which goes to the number check like any other.
            valeur = argument.substr(kOptionDonne.size() + 1);
        } else if (argument.starts_with("-")) {
            return Erreur("option inconnue " + Cite(argument) + ".");
        } else {
            return Erreur("argument inattendu " + Cite(argument) + ".");
        }
        // A second --donne in either form is refused, even when it repeats the same number.
        if (ligne.donne)
            return Erreur("l'option --donne ne peut être donnée qu'une fois.");
        // The error names the accepted range, built from the same constants the reader uses.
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
    // The deal's range is spliced in from the constants, so the help always states the limits the
    // reader enforces.
    return "Utilisation : voriko-zentap [--donne N]\n"
           "Jeu de réflexion : videz la grille par groupes de figures de même couleur.\n"
           "\n"
           "  --donne N   commence par la donne n° N, un nombre entier de " +
           std::to_string(kDonneMin) + " à " + std::to_string(kDonneMax) +
           ".\n"
           "              Un même numéro donne la même grille sur toute machine.\n"
           "  -h, --help  affiche cette aide et quitte.\n"
           "  --version   affiche la version et quitte.\n"
           // The keys of every window, as the menus and the windows take them: a player
           // who reads no menu (or hears none) learns them here.
           "\n"
           "Touches du jeu :\n"
           "  F2              nouvelle partie\n"
           "  F3              quitter tout de suite (la partie en cours n'est pas comptée)\n"
           "  F4              annuler le dernier coup, une fois\n"
           "  F5              rejouer la donne en cours depuis sa première grille\n"
           "  F6              choisir une donne par son numéro\n"
           "  F7              donne du jour : son numéro est la date, AAAAMMJJ\n"
           "  Ctrl+I          indice : le premier groupe de la meilleure partie trouvée\n"
           "  Ctrl+H          Mes parties\n"
           "Sur la grille :\n"
           "  flèches         le curseur va à la figure suivante dans ce sens\n"
           "  Début, Fin      première, dernière figure de la rangée\n"
           "  G, Maj+G        groupe suivant, précédent\n"
           "  Espace, Entrée  un clic sur la figure : marque son groupe, puis le retire\n"
           "  Échap           un clic sur le fond : enlève les cadres\n"
           "  R               dit au lecteur d'écran ce qui reste\n"
           "  Maj+F10, Menu   menu Figures\n"
           "Panneau des scores : Tab va d'un bouton à l'autre, Entrée ou Espace le presse,\n"
           "Échap le ferme. Choix des figures : Échap annule.\n"
           "\n"
           "Revue de la partie (Fichier › Revoir la partie…) :\n"
           "  Gauche, Droite  coup précédent, suivant\n"
           "  Début, Fin      premier coup, fin de la partie\n"
           "  Retour arrière  revient aux coups de la partie après une variante\n"
           "  Espace, clics   sur la grille : marque un groupe, puis le joue (variante)\n"
           "  Échap           ferme la fenêtre\n"
           "Mes parties (Ctrl+H) :\n"
           "  Entrée          sur une partie de la liste : la revoit (un double-clic aussi)\n"
           "  flèches         sur « Afficher » : quelles parties sont listées\n"
           "  Gauche, Droite  sur le graphique : partie précédente, suivante\n"
           "  PgPréc, PgSuiv  sur le graphique : dix parties avant, après\n"
           "  Début, Fin      sur le graphique : première, dernière partie\n"
           "  Échap           ferme la fenêtre\n"
           "Meilleure partie de la donne (Fichier › Meilleure partie de la donne…) :\n"
           "  Gauche, Droite  coup précédent, suivant\n"
           "  Échap           ferme la fenêtre\n"
           "Dans ces fenêtres, Alt et la lettre soulignée d'un bouton le pressent.\n";
}

std::string TexteErreur(const LigneCommande& ligne)
{
    // Program name, the message, a newline, then the hint pointing at --help.
    return "voriko-zentap : " + ligne.erreur + "\nEssayez « voriko-zentap --help » pour en savoir plus.\n";
}

} // namespace vz
