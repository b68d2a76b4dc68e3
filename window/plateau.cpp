// The board widget: painting from the model and its own hit-testing.
#include "plateau.h"

#include "platform/couleurs.h"
#include "platform/images.h"
#include "platform/polices.h"
#include "platform/unites.h"

#include <QMouseEvent>
#include <QPainter>

namespace vz {

namespace {

constexpr int kLargeurCroix = 324; // twips
constexpr int kHauteurCroix = 552;

} // namespace

Plateau::Plateau(const Grille& grille, QWidget* parent)
    : QWidget(parent), g_(grille), policeCroix_(Police("MS Sans Serif", 24))
{
    setObjectName(QStringLiteral("Frame1"));
    setAttribute(Qt::WA_OpaquePaintEvent); // the background is painted in full below
}

QRect Plateau::RectangleBille(int i) const
{
    const ImageQt* image = VersImageQt(g_.Bille[i].Picture);
    if (!image)
        return {};
    return QRect(QPoint(PixelsX(g_.Bille[i].Left), PixelsY(g_.Bille[i].Top)), image->TailleLogique());
}

QRect Plateau::RectangleCroix(int i) const
{
    return QRect(PixelsX(g_.lblCroix[i].Left), PixelsY(g_.lblCroix[i].Top), PixelsX(kLargeurCroix),
                 PixelsY(kHauteurCroix));
}

int Plateau::BilleSous(const QPoint& point) const
{
    for (int i = kCellules - 1; i >= 0; --i) {
        // An empty cell is not drawn and takes no clicks.
        if (g_.Bille[i].Visible && RectangleBille(i).contains(point))
            return i;
    }
    return -1;
}

void Plateau::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    QColor fond = CouleurQt(g_.Frame1BackColor);
    if (!fond.isValid())
        fond = CouleurQt(kSystemeSurbrillance);
    peintre.fillRect(rect(), fond);

    // Cells in index order, so a later cell lies above an earlier one where they overlap.
    for (int i = 0; i < kCellules; ++i) {
        const vz::Bille& bille = g_.Bille[i];
        const ImageQt* image = VersImageQt(bille.Picture);
        if (!bille.Visible || !image)
            continue;
        const QRect zone = RectangleBille(i);
        image->Peindre(peintre, zone.topLeft());
        if (bille.BorderStyle == 1) {
            // A single line just around the picture, which stays whole inside it.
            const QRect cadre = zone.adjusted(-1, -1, 1, 1);
            // The active colour: a board disabled under the statistics view looks the same.
            const QColor trait = palette().color(QPalette::Active, QPalette::WindowText);
            peintre.fillRect(QRect(cadre.left(), cadre.top(), cadre.width(), 1), trait);
            peintre.fillRect(QRect(cadre.left(), cadre.bottom(), cadre.width(), 1), trait);
            peintre.fillRect(QRect(cadre.left(), cadre.top(), 1, cadre.height()), trait);
            peintre.fillRect(QRect(cadre.right(), cadre.top(), 1, cadre.height()), trait);
        }
    }

    // Every cross lies above every cell.
    peintre.setFont(policeCroix_);
    for (int i = 0; i < kCellules; ++i) {
        if (g_.lblCroix[i].Visible)
            PeindreCroix(peintre, RectangleCroix(i));
    }
}

QColor Plateau::CouleurCroix() const
{
    return palette().color(QPalette::Active, QPalette::Dark);
}

QColor Plateau::CouleurReliefCroix() const
{
    return palette().color(QPalette::Active, QPalette::Light);
}

void Plateau::PeindreCroix(QPainter& peintre, const QRect& rectangle) const
{
    // A disabled label's text: etched, a light copy one pixel down and right under the
    // grey letter, so it reads on dark and light figures alike.
    const QString x = QStringLiteral("X");
    const int alignement = Qt::AlignLeft | Qt::AlignTop;
    peintre.save();
    peintre.setClipRect(rectangle);
    peintre.setPen(CouleurReliefCroix());
    peintre.drawText(rectangle.translated(1, 1), alignement, x);
    peintre.setPen(CouleurCroix());
    peintre.drawText(rectangle, alignement, x);
    peintre.restore();
}

void Plateau::mousePressEvent(QMouseEvent* event)
{
    const int cible = BilleSous(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        cibleAppui_ = cible;
    } else if (event->button() == Qt::RightButton && cible < 0) {
        emit Frame1_MenuFigures(event->globalPosition().toPoint());
    }
    event->accept();
}

void Plateau::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int appui = cibleAppui_;
    cibleAppui_ = kAucune;
    // A click is a press and a release on the same cell, or both on the background.
    if (appui == kAucune || BilleSous(event->position().toPoint()) != appui)
        return;
    if (appui >= 0)
        emit Bille_Click(appui);
    else
        emit Frame1_Click();
}

void Plateau::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first press and release of a double-click already made a click; the second
    // press is the double-click itself, and its release makes no further click. The
    // cell is found anew: the click may have removed the figure that was there.
    cibleAppui_ = kAucune;
    if (event->button() != Qt::LeftButton)
        return;
    const int cible = BilleSous(event->position().toPoint());
    if (cible >= 0)
        emit Bille_DblClick(cible);
    event->accept();
}

} // namespace vz
