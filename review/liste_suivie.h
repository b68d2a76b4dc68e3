// A list whose current row follows a choice made elsewhere (the move chosen on the graph).
#pragma once

#include <QListWidget>

namespace vz {

// Shown and used as any list. Its current item is told to assistive tools as focused only
// while the list has the keyboard: a row moved to follow the graph, or kept through a
// refresh, is no reason for a screen reader to say the list and its item; the list entered,
// its current item is told then.
class ListeSuivie : public QListWidget {
    Q_OBJECT

public:
    explicit ListeSuivie(QWidget* parent = nullptr);

    // The rows' texts, replaced only where they differ from those shown, so that a refresh
    // that changes nothing changes nothing that a tool would hear.
    void DefinirLignes(const QStringList& lignes);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& courant, const QModelIndex& precedent) override;
    void selectionChanged(const QItemSelection& choisis, const QItemSelection& quittes) override;
};

} // namespace vz
