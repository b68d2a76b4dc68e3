// Every rule of play, working on the plain model of the main window.
#include "regles.h"

#include "donne.h"

#include "settings/modini.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace vz {

namespace {


template <typename T>
T Sature(std::int64_t v)
{
    return static_cast<T>(std::clamp<std::int64_t>(v, std::numeric_limits<T>::min(),
                                                   std::numeric_limits<T>::max()));
}

// A caption read as a whole number: blanks around, an optional sign, digits. A number
// too large for 64 bits clamps; anything else reads as 0, which only a caption the
// rules never wrote could hold.
std::int64_t EntierDeTexte(std::string_view texte)
{
    auto blanc = [](char c) { return c == ' ' || c == '\t'; };
    while (!texte.empty() && blanc(texte.front()))
        texte.remove_prefix(1);
    while (!texte.empty() && blanc(texte.back()))
        texte.remove_suffix(1);
    if (!texte.empty() && texte.front() == '+')
        texte.remove_prefix(1);
    if (texte.empty())
        return 0;
    std::int64_t valeur = 0;
    auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
    if (fin != texte.data() + texte.size())
        return 0;
    if (erreur == std::errc::result_out_of_range)
        return texte.front() == '-' ? std::numeric_limits<std::int64_t>::min()
                                    : std::numeric_limits<std::int64_t>::max();
    if (erreur != std::errc())
        return 0;
    return valeur;
}

std::int16_t Entier16(const std::string& texte) { return Sature<std::int16_t>(EntierDeTexte(texte)); }
std::int32_t Entier32(const std::string& texte) { return Sature<std::int32_t>(EntierDeTexte(texte)); }

// A Tag read as a number; only "0" to "5" occur.
float ValeurTag(const std::string& tag)
{
    if (tag.size() == 1 && tag[0] >= '0' && tag[0] <= '9')
        return static_cast<float>(tag[0] - '0'); // every Tag in play; from_chars is slow
    float valeur = 0;
    auto [fin, erreur] = std::from_chars(tag.data(), tag.data() + tag.size(), valeur);
    if (erreur != std::errc() || fin != tag.data() + tag.size() || !std::isfinite(valeur))
        return 0;
    return valeur;
}

// A colour number as Tag text: whole numbers without a decimal point, "3" not "3.0".
std::string TexteCouleur(float couleur)
{
    if (std::isfinite(couleur) && couleur == std::trunc(couleur) && std::fabs(couleur) < 1e9f)
        return std::to_string(static_cast<long long>(couleur));
    char tampon[32];
    auto fin = std::to_chars(tampon, tampon + sizeof tampon, couleur).ptr;
    return std::string(tampon, fin);
}

bool IndiceValide(std::int16_t i) { return i >= 0 && i < kCellules; }

} // namespace

Regles::Regles(Grille& grille, ModIni& store, Environnement& env)
    : g_(grille), ini_(store), env_(env)
{
}

std::int16_t Regles::BilleProche(float Direction, std::int16_t Origine)
{
    if (!IndiceValide(Origine))
        return -1;
    const int rangee = Origine / kColonnes + 1;  // 1..12
    const int colonne = Origine % kColonnes + 1; // 1..11
    if (Direction == 1.0f)
        return colonne > 1 ? static_cast<std::int16_t>(Origine - 1) : std::int16_t{-1};
    if (Direction == 2.0f)
        return colonne < kColonnes ? static_cast<std::int16_t>(Origine + 1) : std::int16_t{-1};
    if (Direction == 3.0f)
        return rangee > 1 ? static_cast<std::int16_t>(Origine - kColonnes) : std::int16_t{-1};
    if (Direction == 4.0f)
        return rangee < kRangees ? static_cast<std::int16_t>(Origine + kColonnes) : std::int16_t{-1};
    return -1;
}

std::int16_t Regles::BillesRestantes() const
{
    return static_cast<std::int16_t>(
        std::count_if(g_.Bille.begin(), g_.Bille.end(), [](const vz::Bille& b) { return b.Visible; }));
}

void Regles::AffecteCouleur(std::int16_t NBille, float NCouleur)
{
    if (!IndiceValide(NBille))
        return;
    vz::Bille& b = g_.Bille[NBille];
    for (int c = 1; c <= 5; ++c) {
        if (NCouleur == static_cast<float>(c))
            b.Picture = g_.Reference[c]; // shared, so ChangeFigure can repaint from the Tag
    }
    b.Tag = TexteCouleur(NCouleur);
}

void Regles::NouvellePartie()
{
    for (vz::Bille& b : g_.Bille) {
        b.BorderStyle = 0;
        b.Visible = true;
        b.Tag = "0";
    }
    // A game starts with nothing selected: crosses and points left from the old board
    // would mark figures that are no group of the new one.
    for (Croix& c : g_.lblCroix)
        c.Visible = false;
    g_.lblPoints.clear();
    g_.lblTotal.clear();
    g_.IndiceDemande = false;
    env_.AmorcerHasard();

    const Couleurs couleurs = Distribuer([this] { return env_.Hasard(); });
    for (std::int16_t i = 0; i < kCellules; ++i)
        AffecteCouleur(i, static_cast<float>(couleurs[i]));
    g_.mnuUndoEnabled = false;
    env_.RedessinerPlateau();
    VZ_VERIFIE(Coherente(g_));
}

void Regles::Bille_Click(std::int16_t index)
{
    // The window reports no clicks on empty cells; one that slips through does nothing.
    if (!IndiceValide(index) || !g_.Bille[index].Visible)
        return;
    if (g_.Bille[index].BorderStyle == 1) {
        pressee_ = index;
        Suppression();
        return;
    }
    for (vz::Bille& b : g_.Bille)
        b.BorderStyle = 0;
    g_.Bille[index].BorderStyle = 1;
    const std::int16_t n = Selection();
    const auto points = static_cast<std::int16_t>(n * (n - 1)); // n <= 132: always fits
    if (points > 0) {
        g_.lblPoints = std::to_string(points);
    } else {
        g_.Bille[index].BorderStyle = 0;
        g_.lblCroix[index].Visible = false;
        g_.lblPoints.clear();
    }
    VZ_VERIFIE(Coherente(g_));
}

void Regles::Bille_DblClick(std::int16_t index)
{
    // The click that opened the double-click has already run the rule once.
    Bille_Click(index);
}

void Regles::Frame1_Click()
{
    for (vz::Bille& b : g_.Bille)
        b.BorderStyle = 0;
}

std::int16_t Regles::Selection()
{
    // Grows the marks over every same-Tag neighbour of a marked cell. The order of the
    // marking does not matter: the result is the closure of the marked cells.
    std::array<std::int16_t, kCellules> aVisiter;
    int nAVisiter = 0;
    for (std::int16_t i = 0; i < kCellules; ++i) {
        if (g_.Bille[i].BorderStyle == 1)
            aVisiter[nAVisiter++] = i;
    }
    std::int16_t compte = 1; // the cell the click marked
    while (nAVisiter > 0) {
        const std::int16_t origine = aVisiter[--nAVisiter];
        for (float direction = 1; direction <= 4; direction += 1) {
            const std::int16_t p = BilleProche(direction, origine);
            if (p != -1 && g_.Bille[p].Tag == g_.Bille[origine].Tag && g_.Bille[p].BorderStyle == 0) {
                g_.Bille[p].BorderStyle = 1;
                ++compte;
                aVisiter[nAVisiter++] = p; // each cell is marked, and so pushed, once
            }
        }
    }
    AfficheCroix();
    return compte > 1 ? compte : std::int16_t{0};
}

void Regles::AfficheCroix()
{
    for (int i = 0; i < kCellules; ++i) {
        Croix& croix = g_.lblCroix[i];
        if (g_.Bille[i].BorderStyle == 1) {
            croix.Left = g_.Bille[i].Left + 60;
            croix.Top = g_.Bille[i].Top - 60;
            croix.Visible = true;
        } else {
            croix.Visible = false;
        }
    }
}

void Regles::Suppression()
{
    // Called without a press (a test, a replay), the group is named by its first cell.
    for (std::int16_t i = 0; i < kCellules && pressee_ < 0; ++i) {
        if (g_.Bille[i].BorderStyle == 1)
            pressee_ = i;
    }
    // Snapshot for the undo, with the group still in place.
    for (int i = 0; i < kCellules; ++i) {
        g_.SauveVisible[i + 1] = g_.Bille[i].Visible ? -1 : 0;
        g_.SauveCouleur[i + 1] = ValeurTag(g_.Bille[i].Tag);
    }

    // Only removing and undoing one move over and over can reach the 16-bit limit;
    // the total then stays at 32767.
    if (!g_.lblTotal.empty())
        g_.lblTotal = std::to_string(
            Sature<std::int16_t>(std::int64_t{Entier16(g_.lblTotal)} + Entier16(g_.lblPoints)));
    else
        g_.lblTotal = g_.lblPoints;
    g_.lblPoints.clear();

    for (vz::Bille& b : g_.Bille) {
        if (b.BorderStyle == 1) {
            b.Visible = false;
            b.Tag = "0";
        }
        b.BorderStyle = 0;
    }
    // Nothing is marked any more: the crosses go with the group, so a box the end of the
    // game raises shows no cross over the figures that fell into its place.
    AfficheCroix();

    // Falling: each column's figures slide down onto the bottom row, keeping their order.
    for (int colonne = 0; colonne < kColonnes; ++colonne) {
        int cible = kColonnes * (kRangees - 1) + colonne;
        for (int source = cible; source >= 0; source -= kColonnes) {
            vz::Bille& s = g_.Bille[source];
            if (!s.Visible)
                continue;
            if (source != cible) {
                vz::Bille& t = g_.Bille[cible];
                t.Picture = s.Picture;
                t.Tag = s.Tag;
                t.Visible = true;
                s.Visible = false;
                s.Tag = "0";
            }
            cible -= kColonnes;
        }
    }

    // Closing empty columns: the columns that hold figures close up to the left, in order.
    int colonneCible = 0;
    for (int colonne = 0; colonne < kColonnes; ++colonne) {
        if (!g_.Bille[kColonnes * (kRangees - 1) + colonne].Visible)
            continue; // settled, so an empty bottom cell means an empty column
        if (colonne != colonneCible) {
            for (int rangee = 0; rangee < kRangees; ++rangee) {
                vz::Bille& s = g_.Bille[kColonnes * rangee + colonne];
                vz::Bille& t = g_.Bille[kColonnes * rangee + colonneCible];
                t.Picture = s.Picture;
                t.Tag = s.Tag;
                t.Visible = s.Visible;
                s.Visible = false;
                s.Tag = "0";
            }
        }
        ++colonneCible;
    }
    VZ_VERIFIE(Coherente(g_));
    VZ_VERIFIE(Tassee(g_));

    env_.GroupeRetire(pressee_);
    pressee_ = -1;

    if (PartieFinie())
        FinDePartie();
    else
        g_.mnuUndoEnabled = true;
    AfficheCroix();
    VZ_VERIFIE(Coherente(g_));
}

void Regles::FinDePartie()
{
    const std::int16_t r = BillesRestantes();
    if (r <= 10) {
        const auto bonus = static_cast<std::int16_t>(100 - 10 * r);
        g_.lblTotal = std::to_string(Sature<std::int16_t>(std::int64_t{Entier16(g_.lblTotal)} + bonus));
        env_.MessageBonus("Plus que " + std::to_string(r) + " !!\r\rBonus " + std::to_string(bonus) +
                          " points");
    }

    // A game helped by a hint is shown its score but leaves the statistics as they were.
    const bool compte = !g_.IndiceDemande;
    const std::int32_t total = Entier32(g_.lblTotal);
    g_.lblMessage = "Partie terminée";
    if (compte) {
        // Another copy of the game, running at the same time, may have counted games since
        // this one last read or wrote the file: the game is added to the file's numbers,
        // so that neither copy's save undoes the other's games.
        if (!statistiquesNonEnregistrees_)
            env_.RelireStatistiques();
        ini_.Cumul = Sature<std::int32_t>(std::int64_t{ini_.Cumul} + total);
        ini_.Nparties = Sature<std::int32_t>(std::int64_t{ini_.Nparties} + 1);
        if (total > ini_.Best) {
            ini_.Best = total;
            g_.lblMessage = "Meilleur score";
        }
    }
    g_.fraScoreVisible = true;
    g_.lblScore = g_.lblTotal;
    g_.lblBest = std::to_string(ini_.Best);
    g_.lblParties = std::to_string(ini_.Nparties);
    g_.lblMoyenne = Moyenne(ini_.Cumul, ini_.Nparties);
    g_.Frame1Visible = false;
    env_.PartieTerminee();
    env_.TraiterEvenements();
    g_.mnuUndoEnabled = false;
    // A failed save leaves the old file whole and the store as it is; the game goes on,
    // and the store's numbers stand until a save works. A game that did not count
    // changed nothing worth writing.
    if (compte)
        statistiquesNonEnregistrees_ = !env_.SauveIni();
}

std::string Regles::Moyenne(std::int32_t Cumul, std::int32_t Nparties)
{
    // Nparties is at least 1 after a game, unless a hand-edited file made it negative.
    if (Nparties == 0)
        return "0";
    const double moyenne = std::floor(static_cast<double>(Cumul) / static_cast<double>(Nparties));
    return std::to_string(static_cast<long long>(moyenne));
}

bool Regles::PartieFinie() const
{
    for (std::int16_t origine = 0; origine < kCellules; ++origine) {
        if (!g_.Bille[origine].Visible)
            continue;
        for (float direction = 1; direction <= 4; direction += 1) {
            const std::int16_t p = BilleProche(direction, origine);
            if (p != -1 && g_.Bille[p].Tag == g_.Bille[origine].Tag)
                return false;
        }
    }
    return true;
}

void Regles::mnuUndo_Click()
{
    // The menu item and F4 are disabled then; a call that slips through does nothing.
    if (!g_.mnuUndoEnabled)
        return;
    for (std::int16_t n = 0; n < kCellules; ++n) {
        g_.Bille[n].Visible = g_.SauveVisible[n + 1] != 0;
        AffecteCouleur(n, g_.SauveCouleur[n + 1]);
        g_.Bille[n].BorderStyle = 0;
        g_.lblCroix[n].Visible = false;
    }
    g_.mnuUndoEnabled = false;
    VZ_VERIFIE(Coherente(g_));
}

void Regles::ChangeFigure()
{
    static const char* const kTags[] = {"1", "2", "3", "4", "5"};
    for (vz::Bille& b : g_.Bille) {
        for (int c = 1; c <= 5; ++c) {
            if (b.Tag == kTags[c - 1]) {
                b.Picture = g_.Reference[c];
                break;
            }
        }
    }
}

} // namespace vz
