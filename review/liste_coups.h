// The review's move list: every move of the game, one row each, its loss marked.
#pragma once

#include "ligne_coup.h"
#include "liste_suivie.h"

#include <vector>

namespace vz {

// Each row shows a short line and tells assistive tools its whole sentence; a variante's
// rows are set in italics. Like the list it is made from, a row moved to follow a choice
// made elsewhere is not said.
class ListeCoups : public ListeSuivie {
    Q_OBJECT

public:
    explicit ListeCoups(QWidget* parent = nullptr);

    // The rows, rewritten only where they differ from those shown: values refreshed that
    // do not change a row change nothing a screen reader would hear.
    void DefinirCoups(const std::vector<LigneCoup>& lignes);
    // A row's sentence, as told.
    QString Phrase(int rangee) const;
};

} // namespace vz
