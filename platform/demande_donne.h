// The small dialog that asks for a deal number, and the texts around deals by number.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

class QWidget;

namespace vz {

// "Choisir une donne…": a modal French prompt, the current number filled in and
// selected. The text as typed, unchecked, or nothing when the player cancels.
std::optional<QString> DemanderNumeroDonne(QWidget* parent, std::uint32_t actuel);

// What the player reads when the typed text is no deal number.
QString TexteNumeroDonneInvalide(const QString& tape);

// The menu item that deals the board's deal again: "Rejouer la donne n° N".
QString TexteRejouerDonne(std::uint32_t numero);

// The title of the prompt and of its error box.
QString TitreChoisirDonne();

} // namespace vz
