// The main window's link to "Mes parties".
#include "acces_journal.h"

#include "platform/echelle.h"

#include <QScreen>
#include <QWidget>

namespace vz {

AccesJournal::AccesJournal(QWidget* principale, std::function<std::string()> chemin,
                           std::function<ServicesJournal()> services)
    : QObject(principale), principale_(principale), chemin_(std::move(chemin)), services_(std::move(services))
{
    setObjectName(QStringLiteral("accesJournal"));
}

void AccesJournal::Ouvrir()
{
    if (fenetre_)
        fenetre_->ActualiserEnFond(); // the main window never waits on the history
    else {
        fenetre_ = new frmJournal(chemin_(), services_(), principale_);
        // On a small logical screen (twice the scale on 1280 x 1024), the window's
        // design size would run off it; a window manager's border below it too.
        if (const QScreen* ecran = principale_->screen())
            TenirDansLEcran(fenetre_, ecran->availableGeometry().adjusted(0, 0, 0, -frmJournal::kBordBas));
    }
    fenetre_->show();
    fenetre_->raise();
    fenetre_->activateWindow();
}

} // namespace vz
