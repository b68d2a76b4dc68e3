// The program's command line: which deal to start on, help, version, or what is wrong.
// Plain C++, read before the application object exists, so a bad option touches nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vz {

struct LigneCommande {
    enum class Action { Jouer, Aide, Version, Erreur };
    Action action = Action::Jouer;
    std::optional<std::uint32_t> donne; // --donne N: the first deal, else the clock's
    std::string erreur;                 // for Erreur: what is wrong, one French sentence
};

// Reads argv[1..argc-1]: "--donne N" or "--donne=N", "-h"/"--help", "--version".
// Anything else, a missing or bad number, or a second --donne is an error.
LigneCommande LireLigneCommande(int argc, const char* const* argv);

// What --help prints (the options, then the keys of every window), and the hint that
// follows an error.
std::string TexteAide();
std::string TexteErreur(const LigneCommande& ligne);

} // namespace vz
