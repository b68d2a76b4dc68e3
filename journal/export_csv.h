// The games as a CSV file (RFC 4180, UTF-8): a header row, then one game a line.
#pragma once

#include "history/historique.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vz {

// A field as RFC 4180 writes it: in double quotes, its own quotes doubled, when it holds
// a comma, a quote or a line break; as it is otherwise.
std::string ChampCsv(std::string_view champ);

// The header row, and one game's row with its deal's best found score where one is
// known and the game's share of it, as the table's "% du meilleur trouvé"; each ends in CR LF.
std::string EnTeteCsv();
std::string LigneCsv(const historique::Partie& partie, std::optional<int> meilleure);

// Writes the header, then what `suite` adds to its buffer at each call until it returns
// false, to `chemin`, whole or not at all: an existing file is replaced only once the new
// one is written and flushed. The buffer is written out between calls, so a long history
// never sits in memory. Nothing when it worked, else why, in French.
std::optional<QString> EcrireCsv(const QString& chemin, const std::function<bool(std::string& lignes)>& suite);

} // namespace vz
