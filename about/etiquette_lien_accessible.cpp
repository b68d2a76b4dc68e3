// The link label's accessible interface: the link role, its text as name, a press action.
#include "etiquette_lien_accessible.h"

#include "etiquette_lien.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace vz {

namespace {

class LienAccessible final : public QAccessibleWidget {
public:
    explicit LienAccessible(EtiquetteLien* lien) : QAccessibleWidget(lien, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && lien()->accessibleName().isEmpty())
            return lien()->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State etat = QAccessibleWidget::state();
        etat.linked = true;
        return etat;
    }

    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        // Queued: opening may show a modal message box, and the tool's call would then
        // wait for the player to close it; a screen reader would fall silent meanwhile.
        if (action == pressAction())
            QMetaObject::invokeMethod(lien(), &EtiquetteLien::Activer, Qt::QueuedConnection);
        else
            QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        if (action == pressAction())
            return {QStringLiteral("Return"), QStringLiteral("Space")};
        return QAccessibleWidget::keyBindingsForAction(action);
    }

private:
    EtiquetteLien* lien() const { return static_cast<EtiquetteLien*>(widget()); }
};

QAccessibleInterface* Fabrique(const QString& classe, QObject* objet)
{
    if (objet && objet->isWidgetType() && classe == QLatin1String(EtiquetteLien::staticMetaObject.className()))
        return new LienAccessible(static_cast<EtiquetteLien*>(objet));
    return nullptr;
}

} // namespace

void InstallerLienAccessible()
{
    static const bool installee = [] {
        QAccessible::installFactory(&Fabrique);
        return true;
    }();
    (void)installee;
}

} // namespace vz
