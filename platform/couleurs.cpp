// Design colours to Qt colours; system colours follow the application's palette.
#include "couleurs.h"

#include "nombres.h"

#include <QGuiApplication>
#include <QPalette>

#include <cmath>
#include <limits>

namespace vz {

namespace {

constexpr std::uint32_t kMarqueSysteme = 0x80000000;
constexpr std::uint32_t kDernierSysteme = 24; // info background

struct RoleSysteme {
    QPalette::ColorGroup groupe;
    QPalette::ColorRole role;
};

// System colour numbers, in their numbering, to the nearest palette role.
constexpr RoleSysteme kRoles[kDernierSysteme + 1] = {
    {QPalette::Active, QPalette::Button},          // 0 scroll bar
    {QPalette::Active, QPalette::Dark},            // 1 desktop
    {QPalette::Active, QPalette::Highlight},       // 2 active caption
    {QPalette::Inactive, QPalette::Highlight},     // 3 inactive caption
    {QPalette::Active, QPalette::Window},          // 4 menu
    {QPalette::Active, QPalette::Base},            // 5 window
    {QPalette::Active, QPalette::Shadow},          // 6 window frame
    {QPalette::Active, QPalette::WindowText},      // 7 menu text
    {QPalette::Active, QPalette::Text},            // 8 window text
    {QPalette::Active, QPalette::HighlightedText}, // 9 caption text
    {QPalette::Active, QPalette::Button},          // 10 active border
    {QPalette::Inactive, QPalette::Button},        // 11 inactive border
    {QPalette::Active, QPalette::Dark},            // 12 application workspace
    {QPalette::Active, QPalette::Highlight},       // 13 highlight
    {QPalette::Active, QPalette::HighlightedText}, // 14 highlighted text
    {QPalette::Active, QPalette::Button},          // 15 button face
    {QPalette::Active, QPalette::Dark},            // 16 button shadow
    {QPalette::Disabled, QPalette::Text},          // 17 grey text
    {QPalette::Active, QPalette::ButtonText},      // 18 button text
    {QPalette::Inactive, QPalette::HighlightedText}, // 19 inactive caption text
    {QPalette::Active, QPalette::Light},           // 20 button highlight
    {QPalette::Active, QPalette::Shadow},          // 21 3D dark shadow
    {QPalette::Active, QPalette::Midlight},        // 22 3D light
    {QPalette::Active, QPalette::ToolTipText},     // 23 info text
    {QPalette::Active, QPalette::ToolTipBase},     // 24 info background
};

} // namespace

bool CouleurValide(std::uint32_t couleur)
{
    if ((couleur & 0xFF000000u) == 0)
        return true;
    return (couleur & 0xFFFFFF00u) == kMarqueSysteme && (couleur & 0xFFu) <= kDernierSysteme;
}

QColor CouleurQt(std::uint32_t couleur)
{
    if (!CouleurValide(couleur))
        return {};
    if ((couleur & kMarqueSysteme) != 0) {
        const RoleSysteme r = kRoles[couleur & 0xFFu];
        return QGuiApplication::palette().color(r.groupe, r.role);
    }
    return QColor(static_cast<int>(couleur & 0xFFu), static_cast<int>((couleur >> 8) & 0xFFu),
                  static_cast<int>((couleur >> 16) & 0xFFu));
}

std::optional<std::uint32_t> CouleurDeTexte(std::string_view texte)
{
    const std::optional<double> nombre = ValeurNumerique(texte);
    if (!nombre)
        return std::nullopt;
    // A whole number as a 32-bit conversion makes it: halves to even.
    const double entier = std::nearbyint(*nombre);
    if (entier < std::numeric_limits<std::int32_t>::min() ||
        entier > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    const auto couleur = static_cast<std::uint32_t>(static_cast<std::int32_t>(entier));
    if (!CouleurValide(couleur))
        return std::nullopt;
    return couleur;
}

} // namespace vz
