// The plain model of the main window: every field the rules read and write.
#pragma once

#include "image.h"

#include <array>
#include <cstdint>
#include <string>

namespace vz {

constexpr int kColonnes = 11;
constexpr int kRangees = 12;
constexpr int kCellules = kColonnes * kRangees; // 132

// Design geometry of a cell inside Frame1, in twips.
constexpr int kCelluleGauche(int i) { return 120 + 720 * (i % kColonnes); }
constexpr int kCelluleHaut(int i) { return 360 + 720 * (i / kColonnes); }

// One cell of the board: occupied exactly when Tag is not "0".
struct Bille {
    bool Visible = false;
    std::string Tag = "0";
    std::int16_t BorderStyle = 0;
    Image Picture;
    int Left = 0; // twips, inside Frame1
    int Top = 0;
};

// One cross label over a cell.
struct Croix {
    bool Visible = false;
    int Left = 240; // twips, inside Frame1
    int Top = 360;
};

// System colour numbers and colours used by the model.
constexpr std::uint32_t kCouleurSurbrillance = 0x8000000D; // highlight

struct Grille {
    Grille();

    // Qualified: the member takes the type's name, as the controls do.
    std::array<vz::Bille, kCellules> Bille;
    std::array<Croix, kCellules> lblCroix;

    // The five reference pictures, indexed by colour number 1..5; [0] unused.
    std::array<Image, 6> Reference;
    Image& Rouge() { return Reference[1]; }
    Image& Vert() { return Reference[2]; }
    Image& Bleu() { return Reference[3]; }
    Image& Orange() { return Reference[4]; }
    Image& Violet() { return Reference[5]; }

    std::string lblPoints;
    std::string lblTotal;
    bool mnuUndoEnabled = true; // every menu item starts enabled

    bool Frame1Visible = true;
    bool Frame1Enabled = true;
    std::uint32_t Frame1BackColor = kCouleurSurbrillance;

    // Score panel.
    bool fraScoreVisible = false;
    int fraScoreHeight = 5655;     // twips: 5655 end-of-game view, 4335 statistics view
    bool lblScoreVisible = true;   // Label3 "Score :" and lblScore
    bool cmdRetourVisible = false; // "OK" of the statistics view
    std::string lblMessage, lblScore, lblBest, lblParties, lblMoyenne;

    // A hint was shown in this game, which then never counts in the statistics. The
    // deal clears it; the undo keeps it, since the hint was seen all the same.
    bool IndiceDemande = false;

    // Undo snapshot, entries 1..132 ([0] unused), as the removal saved it.
    std::array<std::int16_t, kCellules + 1> SauveVisible{};
    std::array<float, kCellules + 1> SauveCouleur{};
};

// Stops the program with a message when an invariant of the board is broken. Unlike
// assert, it stays on whatever NDEBUG says: a board that lies is worse than a crash.
[[noreturn]] void EchecInvariant(const char* condition, const char* fichier, int ligne);
#define VZ_VERIFIE(condition) \
    ((condition) ? static_cast<void>(0) : ::vz::EchecInvariant(#condition, __FILE__, __LINE__))

// Every cell is occupied exactly when its Tag is not "0", and BorderStyle is 0 or 1.
bool Coherente(const Grille& g);

// No empty cell under a figure, and no empty column left of one that holds figures.
bool Tassee(const Grille& g);

} // namespace vz
