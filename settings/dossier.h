// Where the settings file lives: the program's folder, or the per-user one.
#pragma once

#include <string>

namespace vz {

// What the platform layer knows when the program starts.
struct FaitsDossier {
    std::string dossierExecutable;      // folder of the running executable
    bool executableModifiable = false;  // whether a file can be created there
    std::string xdgConfigHome;          // $XDG_CONFIG_HOME, "" when unset
    std::string home;                   // $HOME, "" when unset
};

// The program's folder: the executable's folder while it can be written (a build tree,
// a portable copy); otherwise $XDG_CONFIG_HOME/voriko-zentap, by default
// $HOME/.config/voriko-zentap, created when missing (an installed program's folder is
// read-only, and writing there would lose every statistic). A relative
// $XDG_CONFIG_HOME is ignored, as the base-directory convention asks. With neither
// variable usable, the executable's folder is the answer all the same.
std::string DossierProgramme(const FaitsDossier& faits);

// The facts of this run: $XDG_CONFIG_HOME, $HOME, and whether dossierExecutable can be
// written, found by trying.
FaitsDossier FaitsDuSysteme(const std::string& dossierExecutable);

// Whether a file can be created in dossier; found by creating and removing one, since
// access() says yes to root for any folder.
bool DossierModifiable(const std::string& dossier);

} // namespace vz
