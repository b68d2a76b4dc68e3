// Fitting a window drawn at fixed design places to a screen too small for it.
#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

class QWidget;

namespace vz {

// The room a window may take in `libre` (a screen's available area), its window
// manager's title bar and borders set aside.
QSize PlaceDansLEcran(const QRect& libre);

// The fraction of its design size at which a window of `taille` fits in `libre` (a
// screen's available area), with room for a window manager's title bar and border;
// 1 wherever it fits as designed.
double EchellePourEcran(QSize taille, const QRect& libre);

// The font at `echelle` times its size, in points or pixels as it is given.
QFont PoliceFois(QFont police, double echelle);

// Scales the window's size and every widget inside it (place, size and a font of its
// own) by `echelle`; the window's font too, which the others inherit. A widget of a
// fixed size stays fixed, at the new size.
void Echelonner(QWidget* fenetre, double echelle);

// Controls' places, sizes and fonts as designed, kept once so that they can be shown at
// any fraction of them, again and again, without rounding drifting from the design.
class DessinAEchelle {
public:
    // Keeps the control's place and font as they stand now.
    void Retenir(QWidget* controle);
    // Every control kept, at `echelle` times its design (1: as designed).
    void Appliquer(double echelle) const;

private:
    struct Element {
        QWidget* controle;
        QRect place; // pixels
        QFont police;
    };
    std::vector<Element> elements_;
};

// The place nearest `coin` (the window's top-left corner) at which a window of `taille`
// lies inside `libre`, its title bar too.
QPoint DansLEcran(QPoint coin, QSize taille, const QRect& libre);

// The top-left corner of a box of `taille` centred on `fenetre` (its frame), moved inside
// that window's screen.
QPoint AuCentreDe(const QWidget& fenetre, QSize taille);

// A window laid out by its layouts, before it is first shown: its size held to the room
// `libre` leaves (never below what its layouts need), and its place centred on the window
// it belongs to, then moved inside `libre`.
void TenirDansLEcran(QWidget* fenetre, const QRect& libre);

} // namespace vz
