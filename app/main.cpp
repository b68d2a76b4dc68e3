// The program's entry: the command line, the application object, then the start-up routine Main.
#include "platform/application.h"
#include "platform/ligne_commande.h"
#include "history/historique.h"
#include "settings/modini.h"
#include "window/frmgrille.h"
#include "window/suivi_partie.h"

#include <QApplication>

#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace {

// Fixes the settings file's path, loads the store from it and shows the main window,
// whose load sequence deals the first game: the deal asked for on the command line, if any.
// The history of games lives beside the settings when they are in the executable's folder,
// else in the per-user data folder; it is opened once the first frame is up.
std::unique_ptr<vz::frmGrille> Main(vz::ModIni& store, std::optional<std::uint32_t> donne)
{
    const std::string dossier = vz::DossierProgramme();
    vz::ChargerIni(store, dossier);
    auto fenetre = std::make_unique<vz::frmGrille>(store);
    if (donne)
        fenetre->JouerDonne(*donne);
    fenetre->show();
    const std::string executable = QCoreApplication::applicationDirPath().toStdString();
    fenetre->suivi().Demarrer(vz::historique::CheminHistorique(
        vz::historique::FaitsDonneesDuSysteme(executable, dossier == executable)));
    return fenetre;
}

} // namespace

int main(int argc, char* argv[])
{
    // Read before anything else, so that a bad option leaves the settings file alone.
    const vz::LigneCommande ligne = vz::LireLigneCommande(argc, argv);
    switch (ligne.action) {
    case vz::LigneCommande::Action::Erreur:
        std::cerr << vz::TexteErreur(ligne);
        return 2;
    case vz::LigneCommande::Action::Aide:
        std::cout << vz::TexteAide();
        return 0;
    case vz::LigneCommande::Action::Version:
        std::cout << "voriko-zentap " << vz::kVersionMajeure << '.' << vz::kVersionMineure << '.'
                  << vz::kVersionRevision << '\n';
        return 0;
    case vz::LigneCommande::Action::Jouer:
        break;
    }

    vz::ChoixPlateforme plateforme; // X11 first, Wayland without an X server
    QApplication application(argc, argv);
    plateforme.Oublier();
    vz::PreparerApplication(application);

    vz::ModIni store; // the settings store, for the whole run
    const std::unique_ptr<vz::frmGrille> fenetre = Main(store, ligne.donne);
    return QApplication::exec();
}
