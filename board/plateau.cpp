// The board widget: painting from the model, its own hit-testing, and the keyboard cursor.
#include "plateau.h"

#include "plateau_accessible.h"

#include "platform/couleurs.h"
#include "platform/images.h"
#include "platform/polices.h"
#include "platform/unites.h"
#include "rules/curseur.h"
#include "rules/parcours.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vz {

namespace {

constexpr int kLargeurCroix = 324; // twips
constexpr int kHauteurCroix = 552;
// How far the keyboard cursor's outer ring reaches past its figure, in logical pixels.
constexpr int kAnneau = 5;

} // namespace

Plateau::Plateau(const Grille& grille, QWidget* parent)
    : QWidget(parent), g_(grille), policeCroix_(Police("MS Sans Serif", 24))
{
    setObjectName(QStringLiteral("Frame1"));
    setAttribute(Qt::WA_OpaquePaintEvent); // the background is painted in full below
    setFocusPolicy(Qt::StrongFocus);
    InstallerPlateauAccessible();
}

void Plateau::DefinirEchelle(double echelle)
{
    echelle = std::clamp(echelle, 0.05, 1.0);
    if (echelle == echelle_)
        return;
    echelle_ = echelle;
    policeCroix_ = Police("MS Sans Serif", 24 * echelle_);
    update();
}

void Plateau::AjusterEchelle()
{
    constexpr double kFigureDessin = 32; // logical pixels: the design's figures
    int gauche = 0, haut = 0;
    for (const vz::Bille& b : g_.Bille) {
        gauche = std::max(gauche, PixelsX(b.Left));
        haut = std::max(haut, PixelsY(b.Top));
    }
    const int place = std::min(width() - gauche, height() - haut);
    // As designed where the figure fits with a pixel each way for the selection's frame.
    if (place - 2 >= kFigureDessin) {
        DefinirEchelle(1.0);
        return;
    }
    // Shrunk, the last row and column keep room for the keyboard cursor's rings too,
    // which reach kAnneau pixels past the figure.
    DefinirEchelle(double(place - kAnneau) / kFigureDessin);
}

QRect Plateau::RectangleBille(int i) const
{
    const ImageQt* image = VersImageQt(g_.Bille[i].Picture);
    if (!image)
        return {};
    return QRect(QPoint(PixelsX(g_.Bille[i].Left), PixelsY(g_.Bille[i].Top)), image->TailleLogique(echelle_));
}

QRect Plateau::RectangleCroix(int i) const
{
    // The cross keeps its place beside the figure's corner at the figure's scale.
    const vz::Bille& b = g_.Bille[i];
    const double gauche = b.Left + (g_.lblCroix[i].Left - b.Left) * echelle_;
    const double haut = b.Top + (g_.lblCroix[i].Top - b.Top) * echelle_;
    return QRect(PixelsX(gauche), PixelsY(haut), PixelsX(kLargeurCroix * echelle_), PixelsY(kHauteurCroix * echelle_));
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

    // The cursor's ring lies on the background, under every figure, frame and cross:
    // where neighbours crowd it on a small screen they hide it, never it them.
    if (CurseurMontre())
        PeindreCurseur(peintre, RectangleBille(curseur_));

    // Cells in index order, so a later cell lies above an earlier one where they overlap.
    for (int i = 0; i < kCellules; ++i) {
        const vz::Bille& bille = g_.Bille[i];
        const ImageQt* image = VersImageQt(bille.Picture);
        if (!bille.Visible || !image)
            continue;
        const QRect zone = RectangleBille(i);
        image->Peindre(peintre, zone.topLeft(), echelle_);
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

void Plateau::PeindreCurseur(QPainter& peintre, const QRect& rectangle) const
{
    // Two rings around the selection frame's line: white inside, black outside, so one
    // of them stands out on any background and any figure.
    const auto anneau = [&peintre](const QRect& r, int epaisseur, const QColor& couleur) {
        peintre.fillRect(QRect(r.left(), r.top(), r.width(), epaisseur), couleur);
        peintre.fillRect(QRect(r.left(), r.bottom() - epaisseur + 1, r.width(), epaisseur), couleur);
        peintre.fillRect(QRect(r.left(), r.top(), epaisseur, r.height()), couleur);
        peintre.fillRect(QRect(r.right() - epaisseur + 1, r.top(), epaisseur, r.height()), couleur);
    };
    anneau(rectangle.adjusted(-kAnneau, -kAnneau, kAnneau, kAnneau), 2, Qt::black);
    anneau(rectangle.adjusted(-kAnneau + 2, -kAnneau + 2, kAnneau - 2, kAnneau - 2), 2, Qt::white);
}

bool Plateau::CurseurMontre() const
{
    return parClavier_ && hasFocus() && g_.Bille[static_cast<std::size_t>(curseur_)].Visible;
}

void Plateau::MontrerCurseur()
{
    if (!parClavier_) {
        parClavier_ = true;
        update();
    }
}

void Plateau::PlacerCurseur(int i)
{
    if (i == curseur_)
        return;
    curseur_ = i;
    annonce_.clear();
    if (parClavier_)
        update();
    AnnoncerCurseur(false);
}

void Plateau::AnnoncerCurseur(bool nouvelle)
{
    if (hasFocus() && isVisible())
        AnnoncerFocusCellule(this, curseur_, nouvelle);
}

void Plateau::Actualiser()
{
    const int avant = curseur_;
    curseur_ = CurseurPlusProche(g_, curseur_);

    std::array<char, kCellules> figures;
    std::array<bool, kCellules> marques;
    for (std::size_t i = 0; i < kCellules; ++i) {
        const vz::Bille& b = g_.Bille[i];
        figures[i] = b.Visible ? b.Tag[0] : '.';
        marques[i] = b.BorderStyle == 1;
    }
    const bool changees = figures != figuresVues_;
    const bool remarquees = marques != marquesVues_;
    if (changees) {
        // A removal told by its points and the total; an undo or a deal by the cell.
        annonce_ = AnnonceRetrait(pointsVus_, totalVu_, g_.lblTotal);
    }
    pointsVus_ = g_.lblPoints;
    figuresVues_ = figures;
    marquesVues_ = marques;
    totalVu_ = g_.lblTotal;
    if (curseur_ != avant && parClavier_)
        update();
    // What lies under the cursor changed, or only the cursor moved.
    if (changees || remarquees || indique_)
        AnnoncerCurseur(true);
    else if (curseur_ != avant)
        AnnoncerCurseur(false);
    indique_ = false;
}

void Plateau::Indiquer(int i, const QString& annonce)
{
    if (i < 0 || i >= kCellules)
        return;
    curseur_ = i;
    parClavier_ = true;
    annonce_ = annonce;
    indique_ = true;
    // The keys go on from the hinted cell, even when the menu bar had them.
    setFocus();
    update();
}

void Plateau::MenuAuCurseur()
{
    MontrerCurseur();
    QRect zone = RectangleBille(curseur_);
    if (zone.isEmpty())
        zone = QRect(PixelsX(g_.Bille[static_cast<std::size_t>(curseur_)].Left),
                     PixelsY(g_.Bille[static_cast<std::size_t>(curseur_)].Top), 1, 1);
    emit Frame1_MenuFigures(mapToGlobal(zone.center()));
}

void Plateau::keyPressEvent(QKeyEvent* event)
{
    // The points of the last removal are told once: whatever the player does next is
    // read without them.
    annonce_.clear();
    const Qt::KeyboardModifiers modificateurs = event->modifiers() & ~Qt::KeypadModifier;
    const int touche = event->key();
    if (modificateurs == Qt::ShiftModifier && touche == Qt::Key_F10) {
        MenuAuCurseur();
        return;
    }
    if (touche == Qt::Key_G && (modificateurs == Qt::NoModifier || modificateurs == Qt::ShiftModifier)) {
        AllerAuGroupe(modificateurs == Qt::ShiftModifier);
        return;
    }
    if (modificateurs != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (touche) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const Sens sens = touche == Qt::Key_Left    ? Sens::Gauche
                          : touche == Qt::Key_Right ? Sens::Droite
                          : touche == Qt::Key_Up    ? Sens::Haut
                                                    : Sens::Bas;
        MontrerCurseur();
        PlacerCurseur(CurseurVers(g_, curseur_, sens));
        return;
    }
    case Qt::Key_Home:
        MontrerCurseur();
        PlacerCurseur(PremiereDeLaRangee(g_, curseur_));
        return;
    case Qt::Key_End:
        MontrerCurseur();
        PlacerCurseur(DerniereDeLaRangee(g_, curseur_));
        return;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        MontrerCurseur();
        // A key held down must not mark, remove, mark and remove again.
        if (!event->isAutoRepeat() && g_.Bille[static_cast<std::size_t>(curseur_)].Visible)
            emit Bille_Click(curseur_);
        return;
    case Qt::Key_Escape:
        MontrerCurseur();
        emit Frame1_Click();
        return;
    case Qt::Key_Menu:
        MenuAuCurseur();
        return;
    case Qt::Key_R:
        DireResume();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void Plateau::AllerAuGroupe(bool precedent)
{
    MontrerCurseur();
    const int cible = precedent ? GroupePrecedent(g_, curseur_) : GroupeSuivant(g_, curseur_);
    if (cible != curseur_)
        PlacerCurseur(cible);
    else
        AnnoncerCurseur(true); // the only group, already under the cursor: told again
}

void Plateau::DireResume()
{
    MontrerCurseur();
    annonce_ = QString::fromStdString(ResumePlateau(g_));
    AnnoncerCurseur(true);
}

void Plateau::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu key may come as a context-menu request rather than a key; a right press
    // has opened the popup already, from mousePressEvent.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        MenuAuCurseur();
        event->accept();
    } else {
        event->ignore();
    }
}

void Plateau::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (parClavier_)
        update();
    // Qt tells of the board's own focus after this handler; the cell's must come after
    // it, or the screen reader stays on the table and never reads the cell.
    if (QAccessible::isActive())
        QMetaObject::invokeMethod(this, [this] { AnnoncerCurseur(false); }, Qt::QueuedConnection);
}

void Plateau::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    if (parClavier_)
        update();
}

void Plateau::mousePressEvent(QMouseEvent* event)
{
    annonce_.clear();
    const int cible = BilleSous(event->position().toPoint());
    // The pointer hides the cursor until the next key; a click on a figure brings the
    // cursor there, so keys go on from where the mouse left off.
    if (parClavier_) {
        parClavier_ = false;
        update();
    }
    if (event->button() == Qt::LeftButton) {
        cibleAppui_ = cible;
        if (cible >= 0)
            PlacerCurseur(cible);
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
