// What the main window needs of "Mes parties": one window at a time, made on demand.
#pragma once

#include "frmjournal.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <string>

class QWidget;

namespace vz {

class AccesJournal : public QObject {
    Q_OBJECT

public:
    // `principale`: the main window, which owns this and the window. `chemin` gives the
    // history's file and `services` what the window asks of the main window; both are
    // asked when the window is made, never at start-up.
    AccesJournal(QWidget* principale, std::function<std::string()> chemin,
                 std::function<ServicesJournal()> services);

    // Opens the window, or brings it to the front with the games read again.
    void Ouvrir();
    frmJournal* Fenetre() const { return fenetre_.data(); }

private:
    QWidget* principale_;
    std::function<std::string()> chemin_;
    std::function<ServicesJournal()> services_;
    QPointer<frmJournal> fenetre_;
};

} // namespace vz
