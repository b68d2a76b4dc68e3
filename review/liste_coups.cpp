// The move list's rows: a short line shown, a sentence told.
#include "liste_coups.h"

#include "phrases.h"

namespace vz {

ListeCoups::ListeCoups(QWidget* parent) : ListeSuivie(parent) {}

// DefinirLignes first makes the list exactly as long as lignes, so every row index r below is also
// a valid index into lignes.
void ListeCoups::DefinirCoups(const std::vector<LigneCoup>& lignes)
{
    QStringList textes;
    for (const LigneCoup& l : lignes)
        textes << TexteLigneCoup(l);
    DefinirLignes(textes);
    for (int r = 0; r < count(); ++r) {
        const LigneCoup& l = lignes[static_cast<std::size_t>(r)];
        QListWidgetItem* rangee = item(r);
        const QString phrase = PhraseLigneCoup(l);
        // The sentence is written only where it differs, so a refresh that leaves a row's sentence
        // unchanged sends nothing new to assistive tools.
        if (rangee->data(Qt::AccessibleTextRole).toString() != phrase)
            rangee->setData(Qt::AccessibleTextRole, phrase);
        if (rangee->font().italic() != l.branche) {
            // The italic font is built from the list's own font, and set only when the row's
            // italic state must flip.
            QFont police = font();
            police.setItalic(l.branche);
            rangee->setFont(police);
        }
    }
}

QString ListeCoups::Phrase(int rangee) const
{
    const QListWidgetItem* l = item(rangee);
    // A row out of range has no item and gives an empty sentence.
    return l ? l->data(Qt::AccessibleTextRole).toString() : QString();
}

} // namespace vz
