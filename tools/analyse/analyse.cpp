// voriko-zentap-analyse: searches a deal or a board given as text for its best game and
// prints the score and the moves, or reviews a game played on it move by move, for players
// and for tests of the search.
#include "history/historique.h"
#include "history/lignes_connues.h"
#include "rules/coups_texte.h"
#include "rules/donne.h"
#include "search/recherche.h"
#include "search/revue.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <thread>
#include <utility>

namespace {

// Exit status for every refused option, unreadable board, invalid game or history that cannot be
// opened. Success returns 0, and a failed write to standard output returns 1.
constexpr int kErreur = 2;

// Printed to standard output with status 0 for --aide or --help, and appended to the messages for
// an unknown option or a missing value.
const char* const kUsage =
    "usage : voriko-zentap-analyse (--donne N | --plateau FICHIER) [--partie \"R,C R,C …\"] [--secondes S]\n"
    "                              [--graine G] [--playouts P] [--fils T] [--base FICHIER]\n"
    "  --donne N      la donne n° N (1 à 4294967295)\n"
    "  --plateau F    un plateau : 12 lignes de 11 caractères, 1 à 5 pour les couleurs, . pour une case vide,\n"
    "                 la rangée du haut d'abord\n"
    "  --secondes S   durée de la recherche (1 par défaut, sans limite avec --playouts seul) ;\n"
    "                 moins de 2 s, la recherche est celle de l'indice\n"
    "  --graine G     graine de la recherche (1 par défaut)\n"
    "  --playouts P   parties aléatoires au plus : avec la même graine, le même résultat\n"
    "  --partie C     revoit la partie jouée : les cases pressées, rangée,colonne à partir de 1,\n"
    "                 séparées par des blancs ; --secondes est alors la durée de toute la revue\n"
    "                 (15 par défaut), --fils le nombre de fils (un par cœur par défaut)\n"
    "  --base F       un historique du jeu (parties.sqlite) : la recherche part de ce qui y est gardé\n"
    "                 pour les positions qu'elle cherche et y garde ce qu'elle trouve ; créé s'il\n"
    "                 manque, refusé (code 2, laissé tel quel) s'il n'est pas lisible\n";

// Writes the message with the program's name to standard error and returns kErreur, so that every
// caller can end with `return Erreur(...)` as its exit status.
int Erreur(const std::string& message)
{
    std::cerr << "voriko-zentap-analyse : " << message << '\n';
    return kErreur;
}

// Accepts only a string made wholly of decimal digits. A sign, trailing text ("12a" stops at 'a',
// so fin is not the end), an empty string or a value above the 64-bit range gives nullopt. Zero is
// accepted here, and the callers that need at least 1 refuse it themselves.
std::optional<std::uint64_t> LireEntier(std::string_view texte)
{
    std::uint64_t n = 0;
    const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), n);
    if (texte.empty() || erreur != std::errc{} || fin != texte.data() + texte.size())
        return std::nullopt;
    return n;
}

// The board in a file, checked as the rules leave a board; an error message otherwise.
std::optional<vz::Couleurs> LirePlateau(const std::string& chemin, std::string& erreur)
{
    // Uses stat before opening, so that a directory or other non-regular file is refused and the
    // size can be checked without reading.
    struct stat s {};
    if (stat(chemin.c_str(), &s) != 0 || !S_ISREG(s.st_mode)) {
        erreur = "impossible de lire le plateau « " + chemin + " »";
        return std::nullopt;
    }
    // Twelve lines of eleven characters, with CR LF ends, fit easily: anything far larger is no board.
    if (s.st_size > 4096) {
        erreur = "le plateau « " + chemin + " » est trop long : 12 lignes de 11 caractères attendues";
        return std::nullopt;
    }
    std::ifstream f(chemin, std::ios::binary);
    std::stringstream tampon;
    tampon << f.rdbuf();
    // Refuses a read that failed for some reason other than reaching the end of the file.
    if (!f && !f.eof()) {
        erreur = "impossible de lire le plateau « " + chemin + " »";
        return std::nullopt;
    }
    std::string texte = tampon.str();
    std::vector<std::string> lignes;
    std::string ligne;
    std::istringstream flux(texte);
    // Lines are split on '\n' and a trailing '\r' is dropped, so LF and CR LF files both work. A
    // final newline adds no line, but an extra blank line at the end counts as a thirteenth line
    // and is refused.
    while (std::getline(flux, ligne)) {
        if (!ligne.empty() && ligne.back() == '\r')
            ligne.pop_back();
        lignes.push_back(ligne);
    }
    if (lignes.size() != vz::kRangees) {
        erreur = "le plateau a " + std::to_string(lignes.size()) + " lignes au lieu de 12";
        return std::nullopt;
    }
    // Cells are stored row by row with the top row first, at index kColonnes * r + c. With the 11
    // columns the messages state, row 2, column 3 (r = 1, c = 2) is index 13.
    vz::Couleurs p{};
    for (int r = 0; r < vz::kRangees; ++r) {
        const std::string& l = lignes[static_cast<std::size_t>(r)];
        if (l.size() != vz::kColonnes) {
            erreur = "la ligne " + std::to_string(r + 1) + " a " + std::to_string(l.size()) +
                     " caractères au lieu de 11";
            return std::nullopt;
        }
        for (int c = 0; c < vz::kColonnes; ++c) {
            const char x = l[static_cast<std::size_t>(c)];
            if (x != '.' && (x < '1' || x > '5')) {
                erreur = "ligne " + std::to_string(r + 1) + ", colonne " + std::to_string(c + 1) +
                         " : caractère « " + std::string(1, x) + " » inattendu (1 à 5 ou . seulement)";
                return std::nullopt;
            }
            // '.' becomes 0, which the checks below treat as empty, and '1' to '5' become 1 to 5.
            p[vz::kColonnes * r + c] = static_cast<std::uint8_t>(x == '.' ? 0 : x - '0');
        }
    }
    // Because row r + 1 lies below row r, an occupied cell above an empty one is refused. The line
    // reported is the floating cell's own 1-based row.
    for (int c = 0; c < vz::kColonnes; ++c)
        for (int r = 0; r + 1 < vz::kRangees; ++r)
            if (p[vz::kColonnes * r + c] && !p[vz::kColonnes * (r + 1) + c]) {
                erreur = "ligne " + std::to_string(r + 1) + ", colonne " + std::to_string(c + 1) +
                         " : une figure au-dessus d'une case vide";
                return std::nullopt;
            }
    // bas is the index of the bottom row's first cell. Since nothing floats, an empty bottom cell
    // means an empty column, so the check below finds any gap to the left of an occupied column.
    const int bas = vz::kColonnes * (vz::kRangees - 1);
    for (int c = 0; c + 1 < vz::kColonnes; ++c)
        if (!p[bas + c] && p[bas + c + 1]) {
            erreur = "colonne " + std::to_string(c + 1) + " : une colonne vide à gauche d'une colonne occupée";
            return std::nullopt;
        }
    return p;
}

// Turns a 0-based cell index into "row,column" counted from 1, top row first. With 11 columns,
// cell 13 gives "2,3".
std::string Case(int cellule)
{
    return std::to_string(cellule / vz::kColonnes + 1) + ',' + std::to_string(cellule % vz::kColonnes + 1);
}

// Reviews the game and prints a line per move, a line per better line, and the score.
// What the history at --base keeps and is given, when one is named.
struct Base {
    // Non-owning: it points into the history held by main, which outlives every use of this Base.
    vz::historique::Historique* historique = nullptr;
    std::uint32_t donne = 0; // 0 for a board given as text

    // Looks up the position's text in the history and converts what is kept there. For the deal's
    // first board, the deal's stored best game replaces that line when no line was kept or the
    // best scores strictly higher. The seconds of the kept line are carried over. A best whose
    // moves fail to parse is ignored.
    std::optional<vz::recherche::LigneConnue> Connue(const vz::Couleurs& position) const
    {
        const auto gardee = historique->Position(vz::historique::TextePosition(position));
        std::optional<vz::recherche::LigneConnue> ligne = gardee ? vz::historique::LigneGardee(*gardee) : std::nullopt;
        // The deal's best game, wherever it was found, counts for its first board.
        if (donne != 0 && position == vz::DonneNumero(donne)) {
            if (const auto meilleure = historique->Meilleure(donne); meilleure && (!ligne || meilleure->score > ligne->points)) {
                if (auto cellules = vz::LireCoups(meilleure->coups))
                    ligne = vz::recherche::LigneConnue{std::move(*cellules), meilleure->score, false, ligne ? ligne->secondes : 0};
            }
        }
        return ligne;
    }

    // Keeps the positions and, from the deal's first board, the deal's best. A failure is
    // said, and changes nothing printed.
    void Garder(const std::vector<vz::historique::PositionConnue>& positions, const vz::recherche::Partie* depuisLaDonne) const
    {
        // The deal's best is written only after the positions were kept. A false return with an
        // empty error text is not counted as a failure, so only real errors are reported.
        bool garde = historique->EnregistrerPositions(positions);
        if (garde && depuisLaDonne && donne != 0) {
            garde = historique->EnregistrerMeilleure({donne, depuisLaDonne->score, vz::EcrireCoups(depuisLaDonne->coups),
                                                      vz::recherche::kVersionRecherche, vz::historique::MaintenantIso()}) ||
                    historique->Erreur().empty();
        }
        // The failure goes to standard error only and leaves the exit status unchanged.
        if (!garde)
            std::cerr << "voriko-zentap-analyse : " << historique->Erreur() << '\n';
    }
};

// Validates the game, sets the limits, runs the review, keeps its findings in the history when one
// is named, and then prints.
int Revoir(const vz::Couleurs& depart, const std::vector<int>& coups, std::uint64_t graine,
           std::uint64_t playouts, std::optional<double> secondes, int fils, const std::optional<Base>& base)
{
    // An invalid game ends with status 2 before any search or write to the history.
    if (const auto erreur = vz::recherche::VerifierPartie(depart, coups))
        return Erreur(*erreur);
    vz::recherche::ControleRevue controle;
    controle.playoutsMax = playouts;
    controle.fils = fils;
    // As for a search: a playout budget alone makes the review reproducible.
    if (secondes || playouts == UINT64_MAX) {
        const std::chrono::duration<double> duree(secondes.value_or(15));
        const auto fin = std::chrono::steady_clock::now() + duree;
        controle.continuer = [fin] { return std::chrono::steady_clock::now() < fin; };
        controle.duree = std::chrono::duration_cast<std::chrono::milliseconds>(duree);
    }
    if (base)
        controle.connue = [&base](const vz::Couleurs& position) { return base->Connue(position); };
    const vz::recherche::Revue revue = vz::recherche::Revoir(depart, coups, graine, controle);
    if (base) {
        const vz::recherche::Partie* depuisLaDonne = nullptr;
        // Declared at this scope so that depuisLaDonne can point to it while Garder runs.
        vz::recherche::Partie premiere;
        // The review's first line is offered as the deal's best only for a numbered deal, from the
        // deal's own first board, and only when that line has moves.
        if (!revue.lignes.empty() && !revue.lignes[0].coups.empty() && base->donne != 0 &&
            depart == vz::DonneNumero(base->donne)) {
            premiere = vz::recherche::Partie{revue.lignes[0].coups, revue.lignes[0].points, 0};
            depuisLaDonne = &premiere;
        }
        base->Garder(vz::historique::PositionsDeLaRevue(depart, coups, base->donne, revue), depuisLaDonne);
    }
    // Prints one line per move played: the cell, the gain and running total, the before and after
    // values, the loss and, when a better line exists, its first cell.
    for (std::size_t k = 0; k < revue.coups.size(); ++k) {
        const vz::recherche::CoupRevu& c = revue.coups[k];
        std::cout << "coup " << k + 1 << ' ' << Case(c.cellule) << " gain " << c.gain << " total " << c.total
                  << " avant " << c.avant << " apres " << c.apres << " perte " << c.Perte();
        if (!c.suite.empty())
            std::cout << " mieux " << Case(c.suite.front());
        std::cout << '\n';
    }
    // Prints the whole better line for each move that has one, numbered like its move line.
    for (std::size_t k = 0; k < revue.coups.size(); ++k) {
        const vz::recherche::CoupRevu& c = revue.coups[k];
        if (c.suite.empty())
            continue;
        std::cout << "suite " << k + 1;
        for (int i : c.suite)
            std::cout << ' ' << Case(i);
        std::cout << '\n';
    }
    std::cout << "score " << revue.score << '\n';
    // A failed flush, such as a closed pipe, turns into status 1.
    return std::cout.flush() ? 0 : 1;
}

} // namespace

// Every option except --aide and --help takes the next argument as its value. A later option
// overrides an earlier one of the same name.
int main(int argc, char** argv)
{
    std::optional<std::uint32_t> donne;
    std::optional<std::string> fichier;
    std::optional<double> secondes;
    std::uint64_t graine = 1;
    // UINT64_MAX marks "no --playouts given" and decides whether a clock limit is set.
    std::uint64_t playouts = UINT64_MAX;
    std::optional<std::vector<int>> jouee;
    // Stays 0 when --fils is absent. That value is passed on to the review as it stands.
    int fils = 0;
    std::optional<std::string> cheminBase;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--aide" || option == "--help") {
            std::cout << kUsage;
            return 0;
        }
        // An option in last position with no value, whether known or not, is refused here.
        if (i + 1 >= argc)
            return Erreur("option « " + std::string(option) + " » inconnue ou sans valeur\n" + kUsage);
        // The next argument is taken as the value even when it begins with "--".
        const std::string_view valeur = argv[++i];
        if (option == "--donne") {
            donne = vz::LireNumeroDonne(valeur);
            if (!donne)
                return Erreur("numéro de donne invalide : « " + std::string(valeur) +
                              " » (un nombre de 1 à 4294967295 attendu)");
        } else if (option == "--plateau") {
            fichier = std::string(valeur);
        } else if (option == "--secondes") {
            // Digits and one point only: no sign, exponent, "inf" or "nan".
            const std::string v(valeur);
            // For example, "1.5" passes. "1e3" fails the digit test. In "1.2.3" strtod stops at
            // the second '.', so fin is not the end. "." parses nothing. "0" fails the > 0 test.
            // The -1 default makes every non-digit value fail the same check.
            const bool chiffres = !v.empty() && v.find_first_not_of("0123456789.") == std::string::npos;
            char* fin = nullptr;
            secondes = chiffres ? std::strtod(v.c_str(), &fin) : -1;
            if (!chiffres || *fin != '\0' || !(*secondes > 0) || *secondes > 86400)
                return Erreur("durée invalide : « " + v + " » (de 0 à 86400 secondes, 0 exclu)");
        } else if (option == "--graine") {
            const auto g = LireEntier(valeur);
            if (!g)
                return Erreur("graine invalide : « " + std::string(valeur) + " » (un entier positif attendu)");
            graine = *g;
        } else if (option == "--playouts") {
            const auto p = LireEntier(valeur);
            if (!p || *p == 0)
                return Erreur("nombre de parties invalide : « " + std::string(valeur) +
                              " » (un entier de 1 ou plus attendu)");
            playouts = *p;
        } else if (option == "--partie") {
            std::string erreur;
            jouee = vz::LireCoups(valeur, &erreur);
            if (!jouee)
                return Erreur(erreur);
        } else if (option == "--base") {
            cheminBase = std::string(valeur);
        } else if (option == "--fils") {
            const auto f = LireEntier(valeur);
            // Only 1 to 256 threads are accepted, so the cast to int cannot overflow.
            if (!f || *f == 0 || *f > 256)
                return Erreur("nombre de fils invalide : « " + std::string(valeur) + " » (de 1 à 256)");
            fils = static_cast<int>(*f);
        } else {
            return Erreur("option « " + std::string(option) + " » inconnue\n" + kUsage);
        }
    }
    // Exactly one source of the starting board is required: neither or both is refused.
    if (donne.has_value() == fichier.has_value())
        return Erreur("donnez soit --donne N, soit --plateau FICHIER\n" + std::string(kUsage));

    vz::Couleurs depart;
    if (donne) {
        depart = vz::DonneNumero(*donne);
    } else {
        std::string erreur;
        const auto p = LirePlateau(*fichier, erreur);
        if (!p)
            return Erreur(erreur);
        depart = *p;
    }

    // The history named is opened as a tool opens it: made when missing, refused as it
    // stands when it cannot be trusted.
    std::optional<vz::historique::Historique> historique;
    std::optional<Base> base;
    if (cheminBase) {
        struct stat s {};
        // lstat is used so that a symbolic link, a directory or any other non-regular file is
        // refused. A missing path passes on to be created.
        if (lstat(cheminBase->c_str(), &s) == 0 && !S_ISREG(s.st_mode))
            return Erreur("l'historique « " + *cheminBase + " » n'est pas un fichier");
        historique.emplace(*cheminBase, vz::historique::Acces::Outil);
        if (!historique->Ouverte())
            return Erreur(historique->Erreur() + " Il est laissé tel quel.");
        // For a board read from a file, donne is 0, so Base never treats it as a deal.
        base = Base{&*historique, donne.value_or(0)};
    }

    // With --partie, the program reviews the game instead of searching and returns the review's
    // status.
    if (jouee)
        return Revoir(depart, *jouee, graine, playouts, secondes, fils, base);

    // A playout budget alone makes the run reproducible: then no clock stops it.
    vz::recherche::Controle controle;
    controle.playoutsMax = playouts;
    // With no --secondes and no budget, the search runs for 1 second.
    if (secondes || playouts == UINT64_MAX) {
        const std::chrono::duration<double> duree(secondes.value_or(1));
        const auto fin = std::chrono::steady_clock::now() + duree;
        controle.continuer = [fin] { return std::chrono::steady_clock::now() < fin; };
        // Shaped as the program shapes it for that time: under two seconds, as the hint.
        controle.allure = vz::recherche::AllurePour(std::chrono::duration_cast<std::chrono::milliseconds>(duree));
    }
    // From what the history keeps: the search improves on it, and hands back the better.
    std::optional<vz::recherche::LigneConnue> connue = base ? base->Connue(depart) : std::nullopt;
    if (connue) {
        // Hands over the kept moves once: std::exchange empties them, so every later call returns
        // false. It captures connue by reference, which lives until main returns.
        controle.apport = [&connue](std::vector<int>& cellules) {
            if (!connue || connue->coups.empty())
                return false;
            cellules = std::exchange(connue->coups, {});
            return true;
        };
    }
    // Timed just before the search, so the duration kept in the history covers the search alone.
    const auto debut = std::chrono::steady_clock::now();
    const vz::recherche::Partie partie = vz::recherche::Chercher(depart, graine, controle);
    if (base) {
        // Every position of the game found holds the rest of it as its line.
        const double duree = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
        // The game found is kept as the deal's best only for a numbered deal. A board given as
        // text passes nullptr, and only its positions are kept.
        base->Garder(vz::historique::PositionsDeLaLigne(depart, base->donne, partie, duree), donne ? &partie : nullptr);
    }

    if (donne)
        std::cout << "donne " << *donne << '\n';
    std::cout << "score " << partie.score << '\n' << "coups";
    // Moves use the same 1-based "row,column" form as Case, in the order they are played.
    for (int i : partie.coups)
        std::cout << ' ' << i / vz::kColonnes + 1 << ',' << i % vz::kColonnes + 1;
    std::cout << '\n' << "playouts " << partie.playouts << '\n';
    return std::cout.flush() ? 0 : 1;
}
