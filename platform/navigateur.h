// Stand-ins for the two shell functions behind the rating link: find the desktop's opener, start it.
#pragma once

#include <string>
#include <string_view>

namespace vz {

// Results keep the shell's rule: greater than 32 is success, 32 or less an error number.
constexpr int kShellSucces = 42;
constexpr int kShellFichierIntrouvable = 2;  // the document or the program does not exist
constexpr int kShellPasDAssociation = 31;    // nothing on this desktop opens documents

// The program that opens `fichier` on this desktop: `xdg-open` found on the PATH.
// `fichier` must exist as a regular file, as the shell requires of the document it is
// asked about. On success `resultat` receives the opener's full path, of any length;
// on failure it is left empty.
int TrouverExecutable(const std::string& fichier, std::string& resultat);

// Starts `programme` with `parametre` as its one argument, detached from this process
// and without a shell, so blanks, quotes and ampersands reach it unchanged.
int LancerProgramme(const std::string& programme, const std::string& parametre);

// Creates `chemin` anew with `contenu`: whatever was there (a stale file, a planted link)
// is removed first, and the new file is created exclusively, never through a link.
bool CreerFichierNeuf(const std::string& chemin, std::string_view contenu);

// Removes the directory entry at `chemin` (a link itself, never its target).
void SupprimerFichier(const std::string& chemin);

} // namespace vz
