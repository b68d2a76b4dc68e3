// The deal-number prompt: opens on the current number, hands back the text as typed.
#include "platform/demande_donne.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace vz::test {
namespace {

// Answers the prompt once its event loop runs: checks what it shows, then types and
// accepts, or cancels.
void Repondre(std::optional<QString> tape, QString* propose, QString* nomAccessible)
{
    QTimer::singleShot(0, [=] {
        auto* dialogue = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialogue, nullptr);
        *propose = dialogue->textValue();
        if (auto* saisie = dialogue->findChild<QLineEdit*>())
            *nomAccessible = saisie->accessibleName();
        if (tape) {
            dialogue->setTextValue(*tape);
            dialogue->accept();
        } else {
            dialogue->reject();
        }
    });
}

TEST(DemandeDonne, RendLeTexteTelQuelOuRienPourAnnuler)
{
    QString propose, nom;
    // Checking is the caller's: blanks and all come back as typed.
    Repondre(QStringLiteral(" 7"), &propose, &nom);
    EXPECT_EQ(DemanderNumeroDonne(nullptr, 4294967295u), QStringLiteral(" 7"));
    EXPECT_EQ(propose, QStringLiteral("4294967295"));
    EXPECT_EQ(nom, QStringLiteral("Numéro de la donne"));

    Repondre(std::nullopt, &propose, &nom);
    EXPECT_EQ(DemanderNumeroDonne(nullptr, 12), std::nullopt);
    EXPECT_EQ(propose, QStringLiteral("12"));
}

} // namespace
} // namespace vz::test
