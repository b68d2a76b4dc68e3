// The board frame Frame1: one widget that paints cells, selection borders and crosses
// from the model, and finds the cell under a click itself.
#pragma once

#include "rules/grille.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QWidget>

namespace vz {

class Plateau : public QWidget {
    Q_OBJECT

public:
    explicit Plateau(const Grille& grille, QWidget* parent = nullptr);

    // The occupied cell whose picture lies under a point of the widget, the topmost
    // (highest index) first; -1 for the background. Crosses take no input, so a point
    // on a cross finds the cell or background beneath it.
    int BilleSous(const QPoint& point) const;

    // Where cell i's picture and cross i are drawn, in the widget's pixels; an empty
    // rectangle for a cell without a picture.
    QRect RectangleBille(int i) const;
    QRect RectangleCroix(int i) const;

    // The cross's letter and its etched relief, as a disabled label's text is drawn.
    QColor CouleurCroix() const;
    QColor CouleurReliefCroix() const;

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

private:
    static constexpr int kAucune = -2; // no left press under way

    void PeindreCroix(QPainter& peintre, const QRect& rectangle) const;

    const Grille& g_;
    QFont policeCroix_;
    int cibleAppui_ = kAucune; // cell or -1 (background) under the left press
};

} // namespace vz
