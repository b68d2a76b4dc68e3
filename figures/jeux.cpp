// The set table: built-in pictures, the player's own for the custom set, Choix.
#include "jeux.h"

#include "platform/images.h"
#include "platform/nombres.h"
#include "settings/modini.h"

#include <QString>

#include <cmath>
#include <limits>

namespace vz {

std::optional<int> IndiceJeu(std::string_view Figure)
{
    const std::optional<double> valeur = ValeurNumerique(Figure);
    if (!valeur)
        return std::nullopt;
    // A whole-number conversion: nearest, halves to even (the default rounding mode),
    // and only within 16 bits.
    const double arrondi = std::nearbyint(*valeur);
    if (arrondi < std::numeric_limits<std::int16_t>::min() || arrondi > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    if (arrondi < 0 || arrondi >= kJeux)
        return std::nullopt;
    return static_cast<int>(arrondi);
}

ImagesJeu ChargerJeu(int i, const ModIni& store)
{
    const DescriptionJeu& jeu = kDescriptionsJeux.at(static_cast<std::size_t>(i));
    ImagesJeu images;
    for (int k = 1; k <= 5; ++k) {
        if (i == kJeuPerso && !store.Perso[k].empty()) {
            // The path exactly as stored; a failure falls back to the built-in picture.
            images[k] = ChargerImageFichier(QString::fromStdString(store.Perso[k]));
            if (images[k])
                continue;
        }
        images[k] = ImageSvg(QStringLiteral("%1/%2.svg")
                                 .arg(QString::fromLatin1(jeu.Dossier), QString::fromLatin1(kNomsEmplacements[k])));
    }
    return images;
}

TableFigures::TableFigures(const ModIni& store)
{
    for (int i = 0; i < kJeux; ++i)
        jeux_[static_cast<std::size_t>(i)] = ChargerJeu(i, store);
}

void TableFigures::RemplacerPerso(int emplacement, Image image)
{
    if (emplacement >= 1 && emplacement <= 5 && image)
        jeux_[kJeuPerso][static_cast<std::size_t>(emplacement)] = std::move(image);
}

bool TableFigures::Choix(const std::string& Figure, Grille& grille) const
{
    const std::optional<int> i = IndiceJeu(Figure);
    if (!i)
        return false;
    const ImagesJeu& images = Images(*i);
    for (int k = 1; k <= 5; ++k)
        grille.Reference[static_cast<std::size_t>(k)] = images[static_cast<std::size_t>(k)];
    return true;
}

void AppliquerFigureDemarrage(const ModIni& store, Grille& grille)
{
    const std::optional<int> i = IndiceJeu(store.Figure);
    if (!i)
        return;
    const ImagesJeu images = ChargerJeu(*i, store);
    for (int k = 1; k <= 5; ++k)
        grille.Reference[static_cast<std::size_t>(k)] = images[static_cast<std::size_t>(k)];
}

} // namespace vz
