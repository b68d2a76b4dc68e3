// The settings store and the settings file: read a key, append a line, save, load.
#pragma once

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vz {

// The ten keys of the settings file, in the order a save writes them.
inline constexpr std::array<std::string_view, 10> kClesIni{"Cumul",  "Nparties", "Best",   "Figure", "Fond",
                                                          "Perso1", "Perso2",   "Perso3", "Perso4", "Perso5"};

// The longest line a save writes, CR LF not counted: the longest key, "=" and the longest
// path Linux opens (PATH_MAX counts the terminating NUL). Reading keeps lines of up to
// this many bytes whole, so every path a picture can be read from comes back.
inline constexpr std::size_t kLigneIniMax =
    std::max_element(kClesIni.begin(), kClesIni.end(),
                     [](std::string_view a, std::string_view b) { return a.size() < b.size(); })
        ->size() +
    1 + (PATH_MAX - 1);

// Values that outlive a game; one instance for the whole run.
struct ModIni {
    std::int32_t Cumul = 0;
    std::int32_t Nparties = 0;
    std::int32_t Best = 0;
    std::string Figure;
    std::string Fond;
    std::array<std::string, 6> Perso; // [1..5] used
    std::string CheminIni;
};

// The value of the first line among lines 1..201 that begins with cle (the text after
// its first "=", or the whole line when it has none), or "" when there is none or the
// file cannot be read. Lines end at CR; a CR LF ends one line; an LF alone does not.
// Reading is bounded, so a huge or binary file costs little: only the first MiB is
// looked at and at most kLigneIniMax bytes of a line are kept; a longer line's value
// reads as "".
// A value that is not valid UTF-8 is read as Windows-1252 and returned in UTF-8.
std::string LireIni(const std::string& cle, const std::string& chemin);

// Appends "cle=valeur" CR LF, creating the file (never through a link); on failure
// tries once more; false when both tries failed.
bool EcrireIni(const std::string& cle, const std::string& chemin, const std::string& valeur);
bool EcrireIni(const std::string& cle, const std::string& chemin, std::int32_t valeur);

// Rewrites the file at store.CheminIni with the ten lines, in UTF-8 with CR LF. The
// lines go to a new file beside the old one, written, flushed and checked, then renamed
// over it: false on any failure, and the old file stays whole. A read-only file (no
// write permission bit) is not replaced. A missing file is created. A CR inside a value
// is left out, since it would end the line.
bool SauveIni(const ModIni& store);

// Reads Cumul, Nparties and Best back from the file at store.CheminIni, which another
// copy of the game may have rewritten since: each value the file holds replaces the
// store's, read as ChargerIni reads it; a value that is missing or does not read (no
// file, an unreadable one, a hand-edited line) leaves the store's as it was.
void RelireStatistiques(ModIni& store);

// Sets CheminIni to dossierProgramme + "/Voriko.ini" (no second "/" after a folder that
// ends in one) and, when that file exists, loads the ten keys from it. Cumul, Nparties
// and Best accept blanks around an optional sign and decimal digits within 32 bits;
// any other text, "" included, leaves the value as it was. The texts are taken as read.
void ChargerIni(ModIni& store, const std::string& dossierProgramme);

} // namespace vz
