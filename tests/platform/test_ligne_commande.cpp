// The command line: --donne N, help and version; anything else is an error that names it.
#include "platform/ligne_commande.h"

#include <gtest/gtest.h>

#include <initializer_list>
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

} // namespace
} // namespace vz::test
