// The deal-number prompt on Qt Widgets.
#include "demande_donne.h"

#include "rules/donne.h"

#include <QInputDialog>
#include <QLayout>
#include <QLineEdit>

namespace vz {

namespace {

QString Bornes()
{
    return QStringLiteral("de %1 à %2").arg(kDonneMin).arg(kDonneMax);
}

} // namespace

std::optional<QString> DemanderNumeroDonne(QWidget* parent, std::uint32_t actuel)
{
    QInputDialog dialogue(parent);
    dialogue.setWindowTitle(TitreChoisirDonne());
    dialogue.setLabelText(QStringLiteral("Numéro de la donne (%1) :").arg(Bornes()));
    dialogue.setInputMode(QInputDialog::TextInput);
    dialogue.setTextValue(QString::number(actuel));
    // A fixed size, as a message box has: nothing in it gains from a wider window. The
    // size hint builds the dialog's layout, which exists only from then on, and which
    // would otherwise let the width grow.
    dialogue.sizeHint();
    if (QLayout* disposition = dialogue.layout())
        disposition->setSizeConstraint(QLayout::SetFixedSize);
    // No validator: a text that is no number is said so, not silently refused.
    if (auto* saisie = dialogue.findChild<QLineEdit*>())
        saisie->setAccessibleName(QStringLiteral("Numéro de la donne"));
    if (dialogue.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialogue.textValue();
}

QString TexteNumeroDonneInvalide(const QString& tape)
{
    const QString conseil = QStringLiteral("\n\nTapez un nombre entier %1, sans espace.").arg(Bornes());
    if (tape.isEmpty())
        return QStringLiteral("Aucun numéro de donne n'a été tapé.") + conseil;
    constexpr int kLongueurMax = 40;
    const QString cite = tape.size() > kLongueurMax ? tape.left(kLongueurMax) + QStringLiteral("…") : tape;
    return QStringLiteral("« %1 » n'est pas un numéro de donne.").arg(cite) + conseil;
}

QString TexteRejouerDonne(std::uint32_t numero)
{
    return QStringLiteral("Rejouer la donne n° %1").arg(numero);
}

QString TitreChoisirDonne()
{
    return QStringLiteral("Choisir une donne");
}

} // namespace vz
