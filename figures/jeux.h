// The seven figure sets: captions, frame colours, pictures, and how one becomes current.
#pragma once

#include "rules/grille.h"
#include "rules/image.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vz {

struct ModIni;

constexpr int kJeux = 7;
constexpr int kJeuPerso = 6; // the custom set, whose slots the player's files replace

// What never changes about a set.
struct DescriptionJeu {
    const char* Caption;  // UTF-8
    std::uint32_t Couleur; // frame colour, 0x00BBGGRR; the board background once chosen
    const char* Dossier;  // resource folder of its pictures, ":/pictures/setN"
};

inline constexpr std::array<DescriptionJeu, kJeux> kDescriptionsJeux{{
    {"Winnie", 0x00FFC0FF, ":/pictures/set0"},
    {"Standard", 0x00FFC0C0, ":/pictures/set1"},
    {"Snoopy", 0x00FF8080, ":/pictures/set2"},
    {"Tintin", 0x00C0FFC0, ":/pictures/set3"},
    {"Disney", 0x00008080, ":/pictures/set4"},
    {"Simpson", 0x00FFC0FF, ":/pictures/set5"},
    {"Personnalis\xC3\xA9s", 0x0080FFFF, ":/pictures/set6"},
}};

// File names of the five slots, by colour number 1..5 ([0] unused).
inline constexpr std::array<const char*, 6> kNomsEmplacements{"", "rouge", "vert", "bleu", "orange", "violet"};

// One set's pictures, by slot 1..5 ([0] unused): shared handles, never copied.
using ImagesJeu = std::array<Image, 6>;

// The set a Figure text names: its nearest whole number, halves going to the even
// neighbour ("2.5" is 2, "3.5" is 4), when the text is numeric and that number is a set
// index. Nothing for text that is not a number or a number that names no set.
std::optional<int> IndiceJeu(std::string_view Figure);

// Set i's pictures: its built-in ones, each read once, and for the custom set the
// player's files Perso(1..5) where they load. A file that is missing or no readable
// picture leaves that slot's built-in picture, silently, and Perso keeps its text.
ImagesJeu ChargerJeu(int i, const ModIni& store);

// The set table the chooser holds while it exists: every set prepared at creation.
class TableFigures {
public:
    explicit TableFigures(const ModIni& store);

    const ImagesJeu& Images(int i) const { return jeux_.at(static_cast<std::size_t>(i)); }
    // The custom set's slot 1..5 takes a picture the player picked.
    void RemplacerPerso(int emplacement, Image image);

    // Makes the set Figure names current: the five reference pictures take its pictures,
    // and nothing else changes. A Figure that names no set leaves the references as they
    // were and returns false.
    bool Choix(const std::string& Figure, Grille& grille) const;

private:
    std::array<ImagesJeu, kJeux> jeux_;
};

// The stored set at start-up, before the first deal: when Figure is numeric and names a
// set, the references take that set's pictures. Only the named set is read, so start-up
// loads five pictures and no window; any other Figure keeps the main window's own.
void AppliquerFigureDemarrage(const ModIni& store, Grille& grille);

} // namespace vz
