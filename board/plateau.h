// The board frame Frame1: one widget that paints cells, selection borders and crosses
// from the model, finds the cell under a click itself, and plays from the keyboard with
// a cursor cell.
#pragma once

#include "rules/grille.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

#include <array>
#include <string>

namespace vz {

class Plateau : public QWidget {
    Q_OBJECT

public:
    explicit Plateau(const Grille& grille, QWidget* parent = nullptr);

    const Grille& grille() const { return g_; }

    // The occupied cell whose picture lies under a point of the widget, the topmost
    // (highest index) first; -1 for the background. Crosses take no input, so a point
    // on a cross finds the cell or background beneath it.
    int BilleSous(const QPoint& point) const;

    // Where cell i's picture and cross i are drawn, in the widget's pixels; an empty
    // rectangle for a cell without a picture.
    QRect RectangleBille(int i) const;
    QRect RectangleCroix(int i) const;

    // The figures and crosses are drawn at this scale, 1 unless a small screen leaves the
    // cells less room than the design's figure takes; the places stay the model's.
    void DefinirEchelle(double echelle);
    double Echelle() const { return echelle_; }
    // The scale at which the design's figure fits in the room that the last column and
    // the last row leave inside the board, once the cells are placed (the layout's
    // last step); 1 wherever the design's numbers fit.
    void AjusterEchelle();

    // The cross's letter and its etched relief, as a disabled label's text is drawn.
    QColor CouleurCroix() const;
    QColor CouleurReliefCroix() const;

    // The keyboard's cell. It rests on an occupied cell whenever the board holds one.
    int Curseur() const { return curseur_; }
    // Drawn only while the board has the focus and the last input was one of its keys,
    // so a mouse player sees the board as it always was.
    bool CurseurMontre() const;
    // The last input on the board was one of its keys.
    bool JoueAuClavier() const { return parClavier_; }

    // Follows a change of the model; the window calls it on every refresh. The cursor
    // keeps its cell if still occupied, else takes the nearest occupied one. When the
    // figures changed (a removal, an undo, a deal), an assistive tool hears the cell
    // under the cursor again, after a removal preceded by the points and the total.
    void Actualiser();

    // Brings the cursor to cell i, shows it and takes the keys; the next Actualiser tells
    // a screen reader the cell, `annonce` before its name, once, whatever else changed.
    // For a move the program suggests (the hint), which has just marked the cell's group.
    void Indiquer(int i, const QString& annonce);

    // What a screen reader hears before the cursor cell's name: the points just earned
    // and the new total after a removal, or the board's summary after R, until the next
    // key or click; else empty.
    const QString& Annonce() const { return annonce_; }

signals:
    void Bille_Click(int index);
    void Bille_DblClick(int index);
    void Frame1_Click();
    // A right-button press on the background, at this screen position.
    void Frame1_MenuFigures(const QPoint& position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    static constexpr int kAucune = -2; // no left press under way

    void PeindreCroix(QPainter& peintre, const QRect& rectangle) const;
    void PeindreCurseur(QPainter& peintre, const QRect& rectangle) const;
    // The cursor shows from the first key on, until the next press of a mouse button.
    void MontrerCurseur();
    void PlacerCurseur(int i);
    // The Figures popup at the cursor, as a right press on the background opens it.
    void MenuAuCurseur();
    // Tells an assistive tool, if one listens, that the cursor cell has the focus;
    // `nouvelle` when what the cell shows changed under the cursor.
    void AnnoncerCurseur(bool nouvelle);
    // G and Shift+G: to the next or previous group's first cell, in reading order.
    void AllerAuGroupe(bool precedent);
    // R: the board told in one sentence before the cursor cell, and not shown.
    void DireResume();

    const Grille& g_;
    QFont policeCroix_;
    double echelle_ = 1;
    int cibleAppui_ = kAucune; // cell or -1 (background) under the left press
    int curseur_ = 0;          // top left: where a full board starts to be read
    bool parClavier_ = false;  // the last input on the board was one of its keys
    std::array<char, kCellules> figuresVues_{}; // the Tags the last Actualiser saw
    std::array<bool, kCellules> marquesVues_{}; // and the marks
    std::string totalVu_;
    std::string pointsVus_; // the marked group's points, as last shown
    QString annonce_;
    bool indique_ = false; // Indiquer asked for the cell to be told at the next Actualiser
};

} // namespace vz
