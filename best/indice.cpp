// The hint, from the player's request to the marked group.
#include "indice.h"

#include "board/plateau.h"
#include "rules/regles.h"

#include <algorithm>

namespace vz {

Indice::Indice(Liens liens, QObject* parent) : QObject(parent), l_(std::move(liens))
{
    connect(&chercheur_, &Chercheur::fini, this, &Indice::Recu);
}

QString Indice::Question()
{
    return QStringLiteral("Une partie où vous demandez un indice ne compte pas dans les statistiques.\n\n"
                          "Montrer un indice ?");
}

bool Indice::Possible() const
{
    return l_.grille.Frame1Visible && l_.grille.Frame1Enabled && !l_.regles.PartieFinie();
}

Indice::Etat Indice::EtatActuel() const
{
    Etat etat;
    for (std::size_t i = 0; i < kCellules; ++i) {
        const vz::Bille& b = l_.grille.Bille[i];
        const bool couleur = b.Visible && b.Tag.size() == 1 && b.Tag[0] >= '1' && b.Tag[0] <= '5';
        etat.couleurs[i] = couleur ? static_cast<std::uint8_t>(b.Tag[0] - '0') : 0;
        etat.marques[i] = b.BorderStyle == 1;
    }
    return etat;
}

void Indice::Demander()
{
    if (!Possible())
        return;
    if (attendu_ && EtatActuel() == demande_)
        return; // the same hint is on its way
    if (!l_.grille.IndiceDemande) {
        if (!l_.question(Question()))
            return;
        // The box let queued events run: the board may have changed or gone under it.
        if (!Possible())
            return;
        l_.grille.IndiceDemande = true;
    }
    demande_ = EtatActuel();
    attendu_ = true;
    std::optional<recherche::LigneConnue> ligne = connue ? connue(demande_.couleurs) : std::nullopt;
    chercheur_.Lancer(demande_.couleurs, kDuree, 1, ligne ? std::move(ligne->coups) : std::vector<int>{});
}

void Indice::Abandonner()
{
    attendu_ = false;
    chercheur_.Arreter();
}

void Indice::Recu(const recherche::Partie& partie)
{
    if (!attendu_)
        return; // abandoned: its `fini` still comes, with nothing to show
    attendu_ = false;
    if (garder && !partie.coups.empty())
        garder(demande_.couleurs, partie);
    emit termine(Marquer(partie));
}

bool Indice::Marquer(const recherche::Partie& partie)
{
    // A result for another board than the one on screen would mark a wrong group.
    if (!Possible() || EtatActuel() != demande_ || partie.coups.empty())
        return false;
    const int i = partie.coups.front();
    if (i < 0 || i >= kCellules || demande_.couleurs[static_cast<std::size_t>(i)] == 0)
        return false;
    bool groupe = false;
    for (float direction = 1; direction <= 4; direction += 1) {
        const std::int16_t voisine = Regles::BilleProche(direction, static_cast<std::int16_t>(i));
        groupe = groupe || (voisine >= 0 && demande_.couleurs[static_cast<std::size_t>(voisine)] ==
                                                demande_.couleurs[static_cast<std::size_t>(i)]);
    }
    if (!groupe)
        return false; // a lone figure: a click on it would only clear the player's marks

    // The rules' own first click marks it: frames, crosses, points. A group already
    // marked is unmarked first, or the click would remove it.
    Grille& g = l_.grille;
    const auto cellule = static_cast<std::int16_t>(i);
    if (g.Bille[static_cast<std::size_t>(i)].BorderStyle == 1)
        l_.regles.Frame1_Click();
    l_.regles.Bille_Click(cellule);
    const auto taille =
        std::count_if(g.Bille.begin(), g.Bille.end(), [](const vz::Bille& b) { return b.BorderStyle == 1; });
    l_.plateau.Indiquer(i, QStringLiteral("Indice : groupe de %1, %2 points")
                               .arg(taille)
                               .arg(QString::fromStdString(g.lblPoints)));
    l_.rafraichir();
    return true;
}

} // namespace vz
