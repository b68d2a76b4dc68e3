// The rating link of the About box: find the browser once per run, then open the rating page.
#pragma once

#include <string>
#include <string_view>

namespace vz {

// The rating page. The title in the query keeps its blank, neither encoded nor quoted:
// the site expects it so, and it reaches the browser as one argument anyway.
inline constexpr std::string_view kAdresseVote = "https://www.example.org/vote.asp?I=1226&L=Voriko Zentap";

// The document whose opener is looked up; it exists only for the moment of the lookup.
inline constexpr std::string_view kFichierTemporaire = "temphtm.HTM";
inline constexpr std::string_view kContenuTemporaire = "\"<HTML> <\\HTML>\"\r\n";

inline constexpr std::string_view kTexteSansNavigateur = "Could not find associated Browser";
inline constexpr std::string_view kTitreSansNavigateur = "Browser Not Found";
inline constexpr std::string_view kTextePageNonOuverte = "Web Page not Opened";
inline constexpr std::string_view kTitrePageNonOuverte = "URL Failed";

// The two shell functions. The default ones are the platform's; tests wrap them to watch
// the temporary file at the moment of the lookup and to count the calls.
class Coquille {
public:
    virtual ~Coquille() = default;
    // > 32 on success, and then `resultat` holds the browser's full path.
    virtual int TrouverExecutable(const std::string& fichier, std::string& resultat);
    // > 32 once `programme` runs with `parametres` as its one argument.
    virtual int LancerProgramme(const std::string& programme, const std::string& parametres);
};

// Modal message box with the exclamation icon and one OK button.
class Avertisseur {
public:
    virtual ~Avertisseur() = default;
    virtual void Exclamation(const std::string& texte, const std::string& titre) = 0;
};

// What the link remembers between openings of the box: it lasts the whole run.
struct EtatVote {
    // The browser's full path once found; empty before and after a failed lookup.
    std::string Navigateur;
};

// A click on lblVote. Every step runs even when the one before failed; the player hears
// of a missing browser (twice, once from the lookup and once before the start) and of a
// browser that would not start, and of nothing else.
void lblVote_Click(EtatVote& etat, const std::string& dossierProgramme, Coquille& coquille,
                   Avertisseur& avertisseur);

} // namespace vz
