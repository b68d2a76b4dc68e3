// Boards as text pictures.
#include "texte.h"

#include <vector>

namespace vz {

namespace {

// Calls car on each cell in reading order: 12 lines of 11 characters plus a newline, 144
// characters, exactly the space reserved.
template <typename Car>
std::string Dessin(Car car)
{
    std::string texte;
    texte.reserve(kRangees * (kColonnes + 1));
    for (int rangee = 0; rangee < kRangees; ++rangee) {
        for (int colonne = 0; colonne < kColonnes; ++colonne)
            texte += car(kColonnes * rangee + colonne);
        texte += '\n';
    }
    return texte;
}

} // namespace

std::string TexteGrille(const Grille& g)
{
    // Every branch returns a char, so Dessin appends single characters.
    return Dessin([&](int i) {
        const std::string& tag = g.Bille[i].Tag;
        if (tag == "0")
            return '.';
        if (tag.size() == 1 && tag[0] >= '1' && tag[0] <= '5')
            return tag[0];
        return '?';
    });
}

std::string TexteSelection(const Grille& g)
{
    return Dessin([&](int i) { return g.Bille[i].BorderStyle == 1 ? '#' : '.'; });
}

std::string TexteCroix(const Grille& g)
{
    return Dessin([&](int i) { return g.lblCroix[i].Visible ? 'X' : '.'; });
}

bool LireTexteGrille(Grille& g, std::string_view texte)
{
    std::vector<std::string_view> lignes;
    while (!texte.empty()) {
        auto fin = texte.find('\n');
        std::string_view ligne = texte.substr(0, fin);
        // When no newline is left, fin is npos: substr takes the rest and all of it is consumed,
        // so a last line without '\n' is still read.
        texte.remove_prefix(fin == std::string_view::npos ? texte.size() : fin + 1);
        // Lines of only blanks or '\r' are dropped, which also accepts CRLF text.
        auto debut = ligne.find_first_not_of(" \t\r");
        if (debut == std::string_view::npos)
            continue;
        ligne = ligne.substr(debut, ligne.find_last_not_of(" \t\r") - debut + 1);
        lignes.push_back(ligne);
    }
    // Every check finishes before any cell is written, so a rejected picture leaves the board as
    // it was.
    if (lignes.size() != kRangees)
        return false;
    for (std::string_view ligne : lignes) {
        if (ligne.size() != kColonnes || ligne.find_first_not_of(".12345") != std::string_view::npos)
            return false;
    }
    for (int rangee = 0; rangee < kRangees; ++rangee) {
        for (int colonne = 0; colonne < kColonnes; ++colonne) {
            vz::Bille& b = g.Bille[kColonnes * rangee + colonne];
            const char c = lignes[rangee][colonne];
            b.BorderStyle = 0;
            b.Visible = c != '.';
            // A '.' gives Tag "0"; a digit becomes the Tag itself.
            b.Tag.assign(1, b.Visible ? c : '0');
            if (b.Visible)
                b.Picture = g.Reference[c - '0'];
        }
    }
    return true;
}

} // namespace vz
