// Qt's own dialogs and buttons speak French once the application is prepared.
#include "platform/application.h"

#include <QApplication>
#include <QColorDialog>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

struct Cas {
    const char* contexte;
    const char* anglais;
    const char* francais;
};

// Texts the game's dialogs show: message box buttons, the colour and file dialogs.
constexpr Cas kCas[] = {
    {"QPlatformTheme", "OK", "OK"},
    {"QPlatformTheme", "Cancel", "Annuler"},
    {"QPlatformTheme", "Open", "Ouvrir"},
    {"QColorDialog", "Select Color", "Sélectionner une couleur"},
    {"QColorDialog", "&Basic colors", "Couleurs de &base"},
    {"QFileDialog", "Look in:", "Voir dans :"},
};

// Guards against a start-up that loads no translation, or one that a desktop in
// another language (the tests run with LANG=C) would silently replace.
TEST(FrancaisQt, QtTextsAreFrenchAfterPreparation)
{
    // Before: Qt's own English, so the check below proves the preparation did it.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));

    vz::PreparerApplication(*qApp);

    for (const Cas& cas : kCas)
        EXPECT_EQ(QCoreApplication::translate(cas.contexte, cas.anglais), QString::fromUtf8(cas.francais))
            << cas.contexte << " / " << cas.anglais;

    QMessageBox boite;
    boite.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(boite.button(QMessageBox::Cancel)->text(), QStringLiteral("Annuler"));

    QColorDialog couleurs;
    couleurs.setOption(QColorDialog::DontUseNativeDialog);
    EXPECT_EQ(couleurs.windowTitle(), QStringLiteral("Sélectionner une couleur"));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
