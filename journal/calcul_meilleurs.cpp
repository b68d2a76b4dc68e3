// The deals' searches, one after another.
#include "calcul_meilleurs.h"

#include "best/partie_verifiee.h"

#include "rules/coups_texte.h"
#include "search/recherche.h"

namespace vz {

CalculMeilleurs::CalculMeilleurs(QObject* parent) : QObject(parent)
{
    connect(&chercheur_, &Chercheur::fini, this, &CalculMeilleurs::Fini);
}

void CalculMeilleurs::Lancer(std::vector<std::uint32_t> donnes, std::chrono::milliseconds duree)
{
    donnes_ = std::move(donnes);
    duree_ = duree;
    rang_ = 0;
    arret_ = false;
    enCours_ = !donnes_.empty();
    if (!enCours_) {
        emit termine(false);
        return;
    }
    Commencer();
}

void CalculMeilleurs::Arreter()
{
    if (!enCours_)
        return;
    arret_ = true;
    chercheur_.Arreter(); // its best so far arrives through Fini
}

void CalculMeilleurs::Commencer()
{
    const std::uint32_t donne = donnes_[static_cast<std::size_t>(rang_)];
    emit donneCommencee(rang_, Total(), donne);
    chercheur_.Lancer(DonneNumero(donne), duree_);
}

void CalculMeilleurs::Fini(const recherche::Partie& partie)
{
    if (!enCours_)
        return;
    // Only a game that replays through the rules to its score is kept as the deal's best.
    if (!partie.coups.empty() && PartieVerifiee(DonneNumero(Donne()), partie)) {
        emit trouvee(historique::MeilleureTrouvee{Donne(), partie.score, EcrireCoups(partie.coups),
                                                  recherche::kVersionRecherche, historique::MaintenantIso()});
    }
    if (arret_ || rang_ + 1 >= Total()) {
        enCours_ = false;
        emit termine(arret_);
        return;
    }
    ++rang_;
    Commencer();
}

} // namespace vz
