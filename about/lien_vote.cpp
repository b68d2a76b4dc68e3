// The rating link: a lookup through a temporary document, then a start without a shell.
#include "lien_vote.h"

#include "platform/navigateur.h"

namespace vz {

int Coquille::TrouverExecutable(const std::string& fichier, std::string& resultat)
{
    return vz::TrouverExecutable(fichier, resultat);
}

int Coquille::LancerProgramme(const std::string& programme, const std::string& parametres)
{
    return vz::LancerProgramme(programme, parametres);
}

namespace {

constexpr int kSeuilSucces = 32;

std::string SansBlancs(const std::string& texte)
{
    const std::size_t debut = texte.find_first_not_of(' ');
    if (debut == std::string::npos)
        return {};
    const std::size_t fin = texte.find_last_not_of(' ');
    return texte.substr(debut, fin - debut + 1);
}

std::string CheminTemporaire(const std::string& dossierProgramme)
{
    std::string chemin = dossierProgramme;
    if (chemin.empty() || chemin.back() != '/')
        chemin += '/';
    return chemin + std::string(kFichierTemporaire);
}

void ChercherNavigateur(EtatVote& etat, const std::string& dossierProgramme, Coquille& coquille,
                        Avertisseur& avertisseur)
{
    const std::string temporaire = CheminTemporaire(dossierProgramme);
    // A file that cannot be made is not fatal: the lookup then fails on its own.
    CreerFichierNeuf(temporaire, kContenuTemporaire);

    // The result is a std::string: a browser path of any length fits and is kept whole,
    // where a fixed buffer would either overflow or hand back a cut, useless path.
    std::string trouve;
    const int r = coquille.TrouverExecutable(temporaire, trouve);
    // Gone before any message: the document lives only for the lookup, not for as long
    // as the player takes to close a box.
    SupprimerFichier(temporaire);
    etat.Navigateur = SansBlancs(trouve);
    if (r <= kSeuilSucces) {
        avertisseur.Exclamation(std::string(kTexteSansNavigateur), std::string(kTitreSansNavigateur));
        etat.Navigateur.clear();
    }
}

} // namespace

void lblVote_Click(EtatVote& etat, const std::string& dossierProgramme, Coquille& coquille,
                   Avertisseur& avertisseur)
{
    if (etat.Navigateur.empty())
        ChercherNavigateur(etat, dossierProgramme, coquille, avertisseur);

    if (etat.Navigateur.empty()) {
        avertisseur.Exclamation(std::string(kTexteSansNavigateur), std::string(kTitreSansNavigateur));
        return;
    }
    const int r = coquille.LancerProgramme(etat.Navigateur, std::string(kAdresseVote));
    if (r <= kSeuilSucces)
        avertisseur.Exclamation(std::string(kTextePageNonOuverte), std::string(kTitrePageNonOuverte));
}

} // namespace vz
