// The list that follows the graph's choice without taking a screen reader's attention.
#include "liste_suivie.h"

#include <QTimer>

namespace vz {

ListeSuivie::ListeSuivie(QWidget* parent) : QListWidget(parent) {}

void ListeSuivie::DefinirLignes(const QStringList& lignes)
{
    while (count() > lignes.size())
        delete takeItem(count() - 1);
    for (int r = 0; r < lignes.size(); ++r) {
        if (r >= count())
            addItem(lignes[r]);
        else if (item(r)->text() != lignes[r])
            item(r)->setText(lignes[r]);
        item(r)->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    }
}

// The row chosen while the list had not the keyboard was not told: it is once the list has
// taken the keyboard (the view's own version of a current change, with the list focused,
// tells it), after the list's own focus is told, which would otherwise be said last.
void ListeSuivie::focusInEvent(QFocusEvent* event)
{
    QListWidget::focusInEvent(event);
    QTimer::singleShot(0, this, [this] {
        if (hasFocus() && currentIndex().isValid())
            QListWidget::currentChanged(currentIndex(), currentIndex());
    });
}

// The list view's own versions tell assistive tools that the item has the focus and is
// selected, whether or not the list has the keyboard; without it, only the view's
// bookkeeping runs (painting, scrolling to the row).
void ListeSuivie::currentChanged(const QModelIndex& courant, const QModelIndex& precedent)
{
    if (hasFocus())
        QListWidget::currentChanged(courant, precedent);
    else
        QAbstractItemView::currentChanged(courant, precedent);
}

void ListeSuivie::selectionChanged(const QItemSelection& choisis, const QItemSelection& quittes)
{
    if (hasFocus())
        QListWidget::selectionChanged(choisis, quittes);
    else
        QAbstractItemView::selectionChanged(choisis, quittes);
}

} // namespace vz
