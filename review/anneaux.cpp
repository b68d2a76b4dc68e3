// Rings around the better group's figures, over the board.
#include "anneaux.h"

#include "board/plateau.h"

#include <QEvent>
#include <QPainter>

namespace vz {

Anneaux::Anneaux(Plateau* plateau) : QWidget(plateau), plateau_(plateau)
{
    setObjectName(QStringLiteral("anneaux"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(plateau->rect());
    plateau->installEventFilter(this);
}

void Anneaux::Marquer(const std::array<bool, kCellules>& cellules)
{
    cellules_ = cellules;
    update();
}

bool Anneaux::eventFilter(QObject* objet, QEvent* event)
{
    if (objet == plateau_ && event->type() == QEvent::Resize)
        setGeometry(plateau_->rect());
    return QWidget::eventFilter(objet, event);
}

void Anneaux::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    // Black outside, white inside, each 2 pixels: one of them stands out whatever lies
    // beneath. Drawn just outside the selection frame's line, so a figure of both groups
    // would show both marks.
    const auto anneau = [&peintre](const QRect& r, int epaisseur, const QColor& couleur) {
        peintre.fillRect(QRect(r.left(), r.top(), r.width(), epaisseur), couleur);
        peintre.fillRect(QRect(r.left(), r.bottom() - epaisseur + 1, r.width(), epaisseur), couleur);
        peintre.fillRect(QRect(r.left(), r.top(), epaisseur, r.height()), couleur);
        peintre.fillRect(QRect(r.right() - epaisseur + 1, r.top(), epaisseur, r.height()), couleur);
    };
    for (int i = 0; i < kCellules; ++i) {
        if (!cellules_[static_cast<std::size_t>(i)])
            continue;
        const QRect zone = plateau_->RectangleBille(i);
        if (zone.isEmpty())
            continue;
        anneau(zone.adjusted(-6, -6, 6, 6), 2, Qt::black);
        anneau(zone.adjusted(-4, -4, 4, 4), 2, Qt::white);
    }
}

} // namespace vz
