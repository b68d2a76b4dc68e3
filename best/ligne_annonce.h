// A line of text that a screen reader reads out each time it changes.
#pragma once

#include <QLabel>

namespace vz {

// Shown as a plain label. Assistive tools see a notification whose name is the text: a
// screen reader speaks a notification as it shows, wherever the keyboard is, whereas it
// speaks a new name only of the object that has the focus.
class LigneAnnonce : public QLabel {
    Q_OBJECT

public:
    explicit LigneAnnonce(QWidget* parent = nullptr);

    // Shows the text (and the line, if hidden) and tells it to a listening tool, once.
    void Annoncer(const QString& texte);
};

} // namespace vz
