// The games as a CSV file (RFC 4180, UTF-8): a header row, then one game a line.
#pragma once

#include "history/historique.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QByteArray;

namespace vz {

// A field as RFC 4180 writes it: in double quotes, its own quotes doubled, when it holds
// a comma, a quote or a line break; as it is otherwise.
std::string ChampCsv(std::string_view champ);

// The games in the order given, with each deal's best found score where one is known.
// Lines end in CR LF.
std::string TexteCsv(const std::vector<historique::Partie>& parties,
                     const std::map<std::uint32_t, int>& meilleures);

// Writes `contenu` to `chemin` whole or not at all: an existing file is replaced only
// once the new one is written and flushed. Nothing when it worked, else why, in French.
std::optional<QString> EcrireFichier(const QString& chemin, const QByteArray& contenu);

} // namespace vz
