// The column headers of a narrow table.
#include "entetes.h"

#include <QHelpEvent>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QToolTip>
#include <QVariant>

namespace vz {

Entetes::Entetes(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true); // as a table's own headers are: a click sorts
}

void Entetes::Abreger(int colonne, const QString& court)
{
    if (court.isEmpty())
        courts_.erase(colonne);
    else
        courts_[colonne] = court;
    updateSection(colonne);
}

QString Entetes::Texte(int colonne) const
{
    const auto court = courts_.find(colonne);
    if (court != courts_.end())
        return court->second;
    return model() ? model()->headerData(colonne, orientation()).toString() : QString();
}

int Entetes::Hauteur(int lignes) const
{
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.text = QStringLiteral("X");
    const int une = style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this).height();
    return une + (lignes - 1) * fontMetrics().lineSpacing();
}

int Entetes::Marge(int lignes) const
{
    // As the style lays a sorted header out: the text inside the margins, the arrow beside
    // it as wide as half the header's height, with margins of its own.
    const int marge = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    return 4 * marge + Hauteur(lignes) / 2 + 2;
}

void Entetes::initStyleOptionForIndex(QStyleOptionHeader* option, int colonne) const
{
    QHeaderView::initStyleOptionForIndex(option, colonne);
    const auto court = courts_.find(colonne);
    if (court != courts_.end())
        option->text = court->second;
}

bool Entetes::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && model()) {
        const auto* aide = static_cast<QHelpEvent*>(event);
        const int colonne = logicalIndexAt(aide->pos());
        const QVariant aideDuModele = model()->headerData(colonne, orientation(), Qt::ToolTipRole);
        if (courts_.count(colonne)) {
            // A short header's tip names the column in full first, then what the model adds.
            QString texte = model()->headerData(colonne, orientation()).toString();
            if (!aideDuModele.toString().isEmpty())
                texte += QLatin1Char('\n') + aideDuModele.toString();
            QToolTip::showText(aide->globalPos(), texte, this);
            return true;
        }
    }
    return QHeaderView::viewportEvent(event);
}

} // namespace vz
