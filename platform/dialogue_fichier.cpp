// The save dialog, in Qt's own widgets so it speaks French through Qt's translations.
#include "dialogue_fichier.h"

#include <QFileDialog>

namespace vz {

std::optional<QString> DemanderFichierEnregistrement(QWidget* parent, const QString& titre, const QString& propose,
                                                     const QString& filtre)
{
    const QString chemin = QFileDialog::getSaveFileName(parent, titre, propose, filtre);
    if (chemin.isEmpty())
        return std::nullopt;
    return chemin;
}

} // namespace vz
