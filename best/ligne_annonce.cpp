// The announcing line and what assistive tools see of it.
#include "ligne_annonce.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace vz {

namespace {

class LigneAnnonceAccessible : public QAccessibleWidget {
public:
    explicit LigneAnnonceAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<const QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* Fabrique(const QString& classe, QObject* objet)
{
    if (objet && objet->isWidgetType() && classe == QLatin1String(LigneAnnonce::staticMetaObject.className()))
        return new LigneAnnonceAccessible(static_cast<QWidget*>(objet));
    return nullptr;
}

} // namespace

LigneAnnonce::LigneAnnonce(QWidget* parent) : QLabel(parent)
{
    static const bool installee = [] {
        QAccessible::installFactory(&Fabrique);
        return true;
    }();
    (void)installee;
}

void LigneAnnonce::Annoncer(const QString& texte)
{
    setText(texte);
    // A line hidden until now is told by its showing, which Qt tells assistive tools of;
    // a second notice would have it read twice.
    if (isHidden()) {
        show();
        return;
    }
    if (!QAccessible::isActive())
        return;
    // The new name for tools that read it, then the notification showing anew, which
    // a screen reader speaks.
    QAccessibleEvent nom(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nom);
    QAccessibleEvent montree(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&montree);
}

} // namespace vz
