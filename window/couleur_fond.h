// "Couleur de fond": the colour dialog, the board's background and the saved setting Fond.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

namespace vz {

struct Grille;
struct ModIni;
class frmGrille;

// The platform's colour dialog, modal. Tests put a scripted one in its place.
class DialogueCouleur {
public:
    virtual ~DialogueCouleur() = default;
    // The chosen colour as 0x00BBGGRR; nothing when the player cancels, which the
    // command treats as a failure.
    virtual std::optional<std::uint32_t> Choisir() = 0;
};

// Qt's colour dialog over the main window, with no starting colour of ours.
class DialogueCouleurQt final : public DialogueCouleur {
public:
    explicit DialogueCouleurQt(QWidget* proprietaire) : proprietaire_(proprietaire) {}
    std::optional<std::uint32_t> Choisir() override;

private:
    QWidget* proprietaire_;
};

// The command on the model: choose, store the colour in Fond as decimal text, set the
// board's background from it, show it at once through `afficher`, save the settings.
// A cancelled dialog changes nothing and saves nothing. A failed save keeps the new
// colour for the run without a word; the next save writes it. Returns whether the save
// ran and succeeded.
bool CouleurDeFond(DialogueCouleur& dialogue, Grille& grille, ModIni& store, const std::function<void()>& afficher);

// The command as the menu bar and the board's popup menu run it.
void CouleurDeFond(frmGrille& fenetre, DialogueCouleur& dialogue);
void CouleurDeFond(frmGrille& fenetre);

} // namespace vz
