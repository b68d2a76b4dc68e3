// The set table, the Figure text to a set, Choix, and the stored set at start-up.
#include "figures_test.h"

#include <QApplication>

#include <set>

namespace vz::test {
namespace {

// The captions are the program's own texts and the colours give Fond: a typo in either
// shows on screen and in every settings file written after it.
TEST(TableFigures, LegendesEtCouleursDesSeptJeux)
{
    struct Attendu {
        const char* caption;
        std::uint32_t couleur;
        const char* fond;
    };
    const Attendu attendus[kJeux] = {
        {"Winnie", 0x00FFC0FF, "16761087"}, {"Standard", 0x00FFC0C0, "16761024"},
        {"Snoopy", 0x00FF8080, "16744576"}, {"Tintin", 0x00C0FFC0, "12648384"},
        {"Disney", 0x00008080, "32896"},    {"Simpson", 0x00FFC0FF, "16761087"},
        {"Personnalisés", 0x0080FFFF, "8454143"},
    };
    for (int i = 0; i < kJeux; ++i) {
        const DescriptionJeu& jeu = kDescriptionsJeux[static_cast<std::size_t>(i)];
        EXPECT_STREQ(jeu.Caption, attendus[i].caption) << i;
        EXPECT_EQ(jeu.Couleur, attendus[i].couleur) << i;
        EXPECT_EQ(std::to_string(static_cast<std::int32_t>(jeu.Couleur)), attendus[i].fond) << i;
    }
}

// Every built-in picture loads, is 32 x 32, has transparent parts, and no two of the 35
// look alike: a missing resource or a copied file would show here.
TEST(TableFigures, TrenteCinqImagesDifferentesDe32Sur32)
{
    ModIni store;
    const TableFigures table(store);
    std::set<QByteArray> vus;
    for (int i = 0; i < kJeux; ++i) {
        for (int k = 1; k <= 5; ++k) {
            const Image& image = table.Images(i)[static_cast<std::size_t>(k)];
            const ImageQt* qt = VersImageQt(image);
            ASSERT_NE(qt, nullptr) << i << "/" << k;
            EXPECT_EQ(qt->TailleLogique(), QSize(32, 32)) << i << "/" << k;
            const QImage rendu = Rendu(image);
            EXPECT_EQ(rendu.pixelColor(0, 0).alpha(), 0) << "corner not transparent " << i << "/" << k;
            const QByteArray pixels(reinterpret_cast<const char*>(rendu.constBits()), rendu.sizeInBytes());
            EXPECT_TRUE(vus.insert(pixels).second) << "same picture twice " << i << "/" << k;
        }
    }
}

// Rounding as a whole-number conversion does it, and only the numbers of the seven sets
// name one: a truncation would take "2.5" to 2 but also "3.5" to 3.
TEST(TableFigures, IndiceDuTexteFigure)
{
    struct Cas {
        const char* figure;
        std::optional<int> indice;
    };
    const Cas cas[] = {
        {"0", 0},        {"6", 6},         {"3", 3},          {"2.5", 2},        {"3.5", 4},
        {"2,5", 2},      {"0.5", 0},       {"1.5", 2},        {"5.5", 6},        {"6.5", 6},
        {"6.4", 6},      {" 4 ", 4},       {"+1", 1},         {"-0.4", 0},       {"-0.5", 0},
        {"-0.6", {}},    {"-1", {}},       {"7", {}},         {"6.6", {}},       {"32767", {}},
        {"40000", {}},   {"-40000", {}},   {"1e3", {}},       {"", {}},          {"abc", {}},
        {"0x1", {}},     {"1 2", {}},      {"99999999999999999999999", {}},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(IndiceJeu(c.figure), c.indice) << '"' << c.figure << '"';
}

// Choix shares the table's pictures with the references and touches nothing else; a
// Figure naming no set leaves the references as they were.
TEST(TableFigures, ChoixPartageLesImagesDuJeu)
{
    ModIni store;
    const TableFigures table(store);
    Grille g;
    const Image avant = ImageSvg(QStringLiteral(":/pictures/grille/vert.svg"));
    for (int k = 1; k <= 5; ++k)
        g.Reference[static_cast<std::size_t>(k)] = avant;
    g.Bille[0].Tag = "3";
    g.Bille[0].Visible = true;
    g.Bille[0].Picture = avant;
    g.Frame1BackColor = 0x00123456;

    for (const char* figure : {"7", "-1", "abc", "", "40000"}) {
        EXPECT_FALSE(table.Choix(figure, g)) << figure;
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(g.Reference[static_cast<std::size_t>(k)], avant) << figure;
    }

    for (int i = 0; i < kJeux; ++i) {
        ASSERT_TRUE(table.Choix(std::to_string(i), g));
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(g.Reference[static_cast<std::size_t>(k)], table.Images(i)[static_cast<std::size_t>(k)]) << i;
    }
    ASSERT_TRUE(table.Choix("3.5", g));
    EXPECT_EQ(g.Reference[2], table.Images(4)[2]);

    // Only the references: no cell, no background.
    EXPECT_EQ(g.Bille[0].Picture, avant);
    EXPECT_EQ(g.Frame1BackColor, 0x00123456u);
}

// The custom set takes each Perso file that loads, slot by slot; the others keep their
// built-in picture and Perso keeps its text.
TEST(TableFigures, JeuPersoDepuisLesFichiersDuJoueur)
{
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    auto ecrire = [&dossier](const char* nom, const QByteArray& octets) {
        QFile f(dossier.filePath(QString::fromLatin1(nom)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
        return f.fileName().toStdString();
    };
    ModIni store;
    store.Perso[1] = ecrire("un.ico", Ico({32, 32}, Qt::red));
    store.Perso[2] = ecrire("deux.txt", "pas une image");
    store.Perso[3] = dossier.filePath(QStringLiteral("disparu.ico")).toStdString();
    store.Perso[4] = ecrire("quatre.gif", Gif({20, 12}, Qt::blue));
    store.Perso[5] = "";
    const ModIni copie = store;

    const TableFigures table(store);
    const ImagesJeu& perso = table.Images(kJeuPerso);
    EXPECT_EQ(Rendu(perso[1]), Rendu(ImageDepuisOctets(Ico({32, 32}, Qt::red))));
    EXPECT_TRUE(MemeRendu(perso[2], Integree(kJeuPerso, 2)));
    EXPECT_TRUE(MemeRendu(perso[3], Integree(kJeuPerso, 3)));
    EXPECT_EQ(VersImageQt(perso[4])->TailleLogique(), QSize(20, 12)); // its own size
    EXPECT_TRUE(MemeRendu(perso[5], Integree(kJeuPerso, 5)));
    EXPECT_EQ(store.Perso, copie.Perso);

    // The other sets never read the player's files.
    for (int i = 0; i < kJeuPerso; ++i)
        EXPECT_TRUE(MemeRendu(table.Images(i)[1], Integree(i, 1))) << i;
}

// ---- Start-up --------------------------------------------------------------------------

class Demarrage : public AvecFenetre {};

// With "2.5" set 2 is applied, with "3.5" set 4: the board's first deal already shows
// it, and no window besides the main one was made for it.
TEST_F(Demarrage, FigureAMiCheminPrendLeJeuPair)
{
    struct Cas {
        const char* figure;
        int jeu;
    };
    for (const Cas c : {Cas{"2.5", 2}, Cas{"3.5", 4}, Cas{"0", 0}, Cas{"6", 6}, Cas{"1", 1}}) {
        store.Figure = c.figure;
        Demarrer();
        for (int k = 1; k <= 5; ++k)
            EXPECT_TRUE(MemeRendu(g().Reference[static_cast<std::size_t>(k)], Integree(c.jeu, k))) << c.figure;
        for (const vz::Bille& b : g().Bille) {
            ASSERT_TRUE(b.Tag >= "1" && b.Tag <= "5");
            EXPECT_EQ(b.Picture, g().Reference[static_cast<std::size_t>(b.Tag[0] - '0')]);
        }
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_EQ(qobject_cast<frmFigures*>(w), nullptr);
        EXPECT_EQ(store.Figure, c.figure); // applied, never rewritten
        fenetre.reset();
    }
}

// A Figure that is no number, or names no set, keeps the main window's own pictures
// (set 0's, and its own green) and the game starts as usual.
TEST_F(Demarrage, FigureQuiNeNommeAucunJeu)
{
    for (const char* figure : {"", "abc", "7", "-1", "40000", "1e2", "99999999999999999999"}) {
        store.Figure = figure;
        Demarrer();
        EXPECT_TRUE(MemeRendu(g().Reference[1], Integree(0, 1))) << figure;
        EXPECT_TRUE(MemeRendu(g().Reference[2], ImageSvg(QStringLiteral(":/pictures/grille/vert.svg")))) << figure;
        for (int k = 3; k <= 5; ++k)
            EXPECT_TRUE(MemeRendu(g().Reference[static_cast<std::size_t>(k)], Integree(0, k))) << figure;
        for (const vz::Bille& b : g().Bille)
            EXPECT_TRUE(b.Visible && b.Picture) << figure;
        EXPECT_EQ(g().lblTotal, "");
        fenetre.reset();
    }
}

// "6" with Perso3 gone since the last run: set 6 with its built-in picture in slot 3 and
// the player's pictures in the slots whose files load.
TEST_F(Demarrage, JeuPersoAvecUnFichierDisparu)
{
    const QColor couleurs[6] = {{}, Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta};
    for (int k = 1; k <= 5; ++k)
        store.Perso[static_cast<std::size_t>(k)] =
            Ecrire(QStringLiteral("perso%1.ico").arg(k), Ico({32, 32}, couleurs[k])).toStdString();
    ASSERT_TRUE(QFile::remove(QString::fromStdString(store.Perso[3])));
    store.Figure = "6";
    Demarrer();

    for (int k = 1; k <= 5; ++k) {
        const Image attendue = k == 3 ? Integree(kJeuPerso, 3) : ImageDepuisOctets(Ico({32, 32}, couleurs[k]));
        EXPECT_TRUE(MemeRendu(g().Reference[static_cast<std::size_t>(k)], attendue)) << k;
    }
    EXPECT_EQ(store.Perso[3], Chemin(QStringLiteral("perso3.ico")).toStdString()); // not cleared
}

} // namespace
} // namespace vz::test
