// The panel's commands on the model; the window shows the result.
#include "commandes.h"

#include "rules/regles.h"
#include "settings/modini.h"

#include <string>

namespace vz {

void VueStatistiques(Grille& g, const ModIni& store)
{
    g.fraScoreHeight = kHauteurPanneauStatistiques;
    g.lblBest = std::to_string(store.Best);
    g.lblParties = std::to_string(store.Nparties);
    // No game, or a count a hand-edited file made negative: no average to show.
    g.lblMoyenne = store.Nparties <= 0 ? "0" : Regles::Moyenne(store.Cumul, store.Nparties);
    g.lblMessage = "Satistiques";
    g.lblScoreVisible = false;
    g.mnuUndoEnabled = false;
    g.cmdRetourVisible = true;
    g.Frame1Enabled = false;
    g.fraScoreVisible = true;
}

void FermerStatistiques(Grille& g)
{
    g.fraScoreVisible = false;
    g.cmdRetourVisible = false;
    g.fraScoreHeight = kHauteurPanneauFin;
    g.lblScoreVisible = true;
    g.Frame1Enabled = true;
}

void FermerPanneau(Grille& g)
{
    if (g.cmdRetourVisible) {
        FermerStatistiques(g);
        return;
    }
    g.fraScoreVisible = false;
}

void NouvellePartieCommande(Grille& g, Regles& regles)
{
    if (g.cmdRetourVisible)
        FermerStatistiques(g);
    g.fraScoreVisible = false;
    g.Frame1Visible = true;
    g.Frame1Enabled = true;
    regles.NouvellePartie();
}

} // namespace vz
