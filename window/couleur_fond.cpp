// The background-colour command: dialog, Fond, the board frame's colour, SauveIni.
#include "couleur_fond.h"

#include "frmgrille.h"

#include "platform/couleurs.h"
#include "platform/dialogues.h"
#include "rules/grille.h"
#include "settings/modini.h"

#include <QColorDialog>

#include <string>

namespace vz {

std::optional<std::uint32_t> DialogueCouleurQt::Choisir()
{
    const QColor choisie = QColorDialog::getColor(Qt::white, proprietaire_);
    if (!choisie.isValid())
        return std::nullopt;
    const QColor rvb = choisie.toRgb();
    return static_cast<std::uint32_t>(rvb.red()) | static_cast<std::uint32_t>(rvb.green()) << 8 |
           static_cast<std::uint32_t>(rvb.blue()) << 16;
}

namespace {

// The default pointer on every way out, the early ones included.
struct PointeurRetabli {
    PointeurRetabli() = default;
    PointeurRetabli(const PointeurRetabli&) = delete;
    PointeurRetabli& operator=(const PointeurRetabli&) = delete;
    ~PointeurRetabli() { PointeurNormal(); }
};

} // namespace

bool CouleurDeFond(DialogueCouleur& dialogue, Grille& grille, ModIni& store, const std::function<void()>& afficher)
{
    PointeurRetabli pointeur;
    const std::optional<std::uint32_t> couleur = dialogue.Choisir();
    if (!couleur)
        return false;

    PointeurSablier();
    // Fond holds the 32-bit value read as signed; a dialog colour is never negative.
    store.Fond = std::to_string(static_cast<std::int32_t>(*couleur));
    if (const std::optional<std::uint32_t> fond = CouleurDeTexte(store.Fond))
        grille.Frame1BackColor = *fond;
    if (afficher)
        afficher();
    // The frame shows the colour whatever the save does; the store keeps it, so the
    // next save that works writes it.
    return SauveIni(store);
}

void CouleurDeFond(frmGrille& fenetre, DialogueCouleur& dialogue)
{
    CouleurDeFond(dialogue, fenetre.grille(), fenetre.store(), [&fenetre] {
        fenetre.Rafraichir();
        fenetre.RedessinerPlateau();
    });
}

void CouleurDeFond(frmGrille& fenetre)
{
    DialogueCouleurQt dialogue(&fenetre);
    CouleurDeFond(fenetre, dialogue);
}

} // namespace vz
