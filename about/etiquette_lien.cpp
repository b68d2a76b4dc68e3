// The link label: activation by mouse and keys, and the focus frame drawn round its text.
#include "etiquette_lien.h"

#include "etiquette_lien_accessible.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace vz {

EtiquetteLien::EtiquetteLien(const QString& texte, QWidget* parent) : QLabel(texte, parent)
{
    // First of all: the settings below make Qt ask for the widget's interface, which is
    // kept for its whole life, and without the factory it would be a plain label's.
    InstallerLienAccessible();
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
}

void EtiquetteLien::Activer()
{
    emit Active();
}

void EtiquetteLien::keyPressEvent(QKeyEvent* evenement)
{
    const int touche = evenement->key();
    if (evenement->modifiers() == Qt::NoModifier &&
        (touche == Qt::Key_Space || touche == Qt::Key_Return || touche == Qt::Key_Enter)) {
        if (!evenement->isAutoRepeat())
            Activer();
        return;
    }
    QLabel::keyPressEvent(evenement);
}

void EtiquetteLien::mouseReleaseEvent(QMouseEvent* evenement)
{
    // A click is a left press and release over the label, as on a button.
    if (evenement->button() == Qt::LeftButton && rect().contains(evenement->position().toPoint())) {
        Activer();
        return;
    }
    QLabel::mouseReleaseEvent(evenement);
}

void EtiquetteLien::paintEvent(QPaintEvent* evenement)
{
    QLabel::paintEvent(evenement);
    if (!hasFocus())
        return;
    QPainter peintre(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect =
        fontMetrics().boundingRect(rect(), static_cast<int>(alignment()), text()).adjusted(-2, 0, 2, 0) & rect();
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &peintre, this);
}

} // namespace vz
