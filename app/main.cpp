// The program's entry: the application object, then the start-up routine Main.
#include "platform/application.h"
#include "settings/modini.h"
#include "window/frmgrille.h"

#include <QApplication>

#include <memory>

namespace {

// Fixes the settings file's path, loads the store from it and shows the main window,
// whose load sequence deals the first game. The program then lives in its events.
std::unique_ptr<vz::frmGrille> Main(vz::ModIni& store)
{
    vz::ChargerIni(store, vz::DossierProgramme());
    auto fenetre = std::make_unique<vz::frmGrille>(store);
    fenetre->show();
    return fenetre;
}

} // namespace

int main(int argc, char* argv[])
{
    vz::ChoixPlateforme plateforme; // X11 first, Wayland without an X server
    QApplication application(argc, argv);
    plateforme.Oublier();
    vz::PreparerApplication(application);

    vz::ModIni store; // the settings store, for the whole run
    const std::unique_ptr<vz::frmGrille> fenetre = Main(store);
    return QApplication::exec();
}
