// Colours as the design gives them: 0x00BBGGRR, or 0x800000nn for a system colour.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <QColor>

namespace vz {

constexpr std::uint32_t kSystemeSurbrillance = 0x8000000D;      // highlight
constexpr std::uint32_t kSystemeTexteSurbrillance = 0x8000000E; // highlighted text
constexpr std::uint32_t kSystemeFaceBouton = 0x8000000F;        // button face, window background
constexpr std::uint32_t kSystemeTexteBouton = 0x80000012;       // button text

// True for 0x00BBGGRR and for the system colour numbers the platform knows (0..24).
bool CouleurValide(std::uint32_t couleur);

// The colour to paint with: the bytes of 0x00BBGGRR, a system colour from the
// application's palette. An invalid value gives an invalid QColor.
QColor CouleurQt(std::uint32_t couleur);

// A colour from its text in the settings (Fond): a number the numeric test accepts,
// rounded to a whole number, within the 32-bit signed range, naming a valid colour.
// Anything else gives nothing, so the caller keeps its colour.
std::optional<std::uint32_t> CouleurDeTexte(std::string_view texte);

} // namespace vz
