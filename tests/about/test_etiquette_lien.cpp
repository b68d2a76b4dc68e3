// The link label as assistive tools see it, in a process of its own: the first link of a run.
#include "about/etiquette_lien.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QWidget>

namespace vz {
namespace {

// Guards against a link read as static text: the label's interface is made the first
// time Qt asks for it, once, for the widget's life, and the first link built in a run
// was asked for before its factory existed (the real About box then read as a label
// on the bus). So this test runs in a process where no link was built before. The press
// action must not hold the tool's call while a message box waits for the player.
TEST(EtiquetteLien, TheFirstLinkOfARunIsALinkThatAToolCanOpen)
{
    QWidget parent;
    EtiquetteLien lien(QStringLiteral("Votre avis sur Voriko Zentap"), &parent);
    int activations = 0;
    QObject::connect(&lien, &EtiquetteLien::Active, [&] { ++activations; });
    parent.show();

    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(&lien);
    ASSERT_NE(interface, nullptr);
    EXPECT_EQ(interface->role(), QAccessible::Link);
    EXPECT_EQ(interface->text(QAccessible::Name), QStringLiteral("Votre avis sur Voriko Zentap"));
    EXPECT_TRUE(interface->state().focusable);
    EXPECT_TRUE(interface->state().linked);

    QAccessibleActionInterface* actions = interface->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    // Not within the tool's call, which a message box would hold up: right after it.
    EXPECT_EQ(activations, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(activations, 1);
}

} // namespace
} // namespace vz
