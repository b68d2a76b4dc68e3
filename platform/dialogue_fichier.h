// The file dialog for saving a file.
#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace vz {

// Asks where to save: `propose` is the name or path offered, `filtre` the file types
// ("Fichiers CSV (*.csv)"). The path chosen, or nothing for Cancel. Replacing an
// existing file is confirmed in the dialog.
std::optional<QString> DemanderFichierEnregistrement(QWidget* parent, const QString& titre, const QString& propose,
                                                     const QString& filtre);

} // namespace vz
