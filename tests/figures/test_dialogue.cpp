// The real file dialog of the custom set: its one filter, what it lists, the name it offers.
#include "figures_test.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QListView>
#include <QTimer>

#include <functional>

namespace vz::test {
namespace {

// Waits for the dialog's folder to be read, which Qt does on a thread of its own.
bool Attendre(const std::function<bool()>& condition)
{
    for (int essai = 0; essai < 500 && !condition(); ++essai)
        QTest::qWait(10);
    return condition();
}

class Dialogue : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dossier.isValid());
        for (const char* nom : {"a.ico", "bico", "c.png", "d.ico.bak", "e.gif", "f.ICO"}) {
            QFile f(dossier.filePath(QString::fromLatin1(nom)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(QDir(dossier.path()).mkdir(QStringLiteral("sous-dossier")));
    }

    QString Chemin(const char* nom) const { return dossier.filePath(QString::fromLatin1(nom)); }

    QTemporaryDir dossier;
    QWidget proprietaire;
};

// One entry, shown as "Icônes (*.ico)", listing every name that ends in "ico" with or
// without a dot, and folders to walk through; a "*.ico" pattern would hide "bico".
TEST_F(Dialogue, UnSeulFiltreQuiListeToutCeQuiFinitParIco)
{
    DialogueFichierQt commun(&proprietaire);
    const std::unique_ptr<QFileDialog> dialogue = commun.Creer();
    auto* types = dialogue->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(types->count(), 1);
    EXPECT_EQ(types->itemText(0), QStringLiteral("Icônes (*.ico)"));
    EXPECT_EQ(dialogue->fileMode(), QFileDialog::AnyFile); // a typed name need not exist
    EXPECT_EQ(dialogue->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialogue->windowTitle(), dialogue->windowTitle().trimmed());

    dialogue->setDirectory(dossier.path());
    dialogue->show();
    auto* liste = dialogue->findChild<QListView*>(QStringLiteral("listView"));
    ASSERT_NE(liste, nullptr);
    auto listes = [&] {
        QStringList noms;
        const QAbstractItemModel* modele = liste->model();
        for (int r = 0; r < modele->rowCount(liste->rootIndex()); ++r) {
            const QModelIndex i = modele->index(r, 0, liste->rootIndex());
            if (modele->flags(i) & Qt::ItemIsEnabled)
                noms << i.data().toString();
        }
        noms.sort();
        return noms;
    };
    const QStringList attendus = {QStringLiteral("a.ico"), QStringLiteral("bico"), QStringLiteral("sous-dossier")};
    EXPECT_TRUE(Attendre([&] { return listes().contains(QStringLiteral("sous-dossier")); }));
    QStringList vus = listes();
    vus.removeAll(QStringLiteral("f.ICO")); // a case-blind file system model may add it
    EXPECT_EQ(vus, attendus);
}

// The dialog belongs to the main window and offers the name it returned last; a cancel
// returns nothing and keeps that name; a typed name of no file is returned as it is.
TEST_F(Dialogue, OffreLeDernierNomRendu)
{
    DialogueFichierQt& commun = DialogueFichierQt::De(&proprietaire);
    EXPECT_EQ(&DialogueFichierQt::De(&proprietaire), &commun);
    EXPECT_EQ(commun.parent(), &proprietaire);

    auto repondre = [](std::function<void(QFileDialog&)> geste) {
        QTimer::singleShot(0, [geste] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            geste(*d);
        });
    };

    repondre([&](QFileDialog& d) {
        d.selectFile(Chemin("a.ico"));
        static_cast<QDialog&>(d).accept(); // as the Open button does
    });
    EXPECT_EQ(commun.Ouvrir(), std::optional<QString>(Chemin("a.ico")));

    repondre([&](QFileDialog& d) {
        EXPECT_EQ(d.selectedFiles(), QStringList{Chemin("a.ico")});
        EXPECT_EQ(d.directory().absolutePath(), QDir(dossier.path()).absolutePath());
        d.reject();
    });
    EXPECT_EQ(commun.Ouvrir(), std::nullopt);
    EXPECT_EQ(commun.DernierNom(), Chemin("a.ico"));

    repondre([&](QFileDialog& d) {
        d.selectFile(Chemin("nouveau.ico"));
        static_cast<QDialog&>(d).accept(); // as the Open button does
    });
    EXPECT_EQ(commun.Ouvrir(), std::optional<QString>(Chemin("nouveau.ico")));
    EXPECT_EQ(commun.DernierNom(), Chemin("nouveau.ico"));
}

} // namespace
} // namespace vz::test
