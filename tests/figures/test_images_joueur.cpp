// The player's picture files: which image of an icon shows, and files that must fail quietly.
#include "figures_test.h"

#include <QApplication>
#include <QDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>
#include <vector>

namespace vz::test {
namespace {

void Ecrire16(QByteArray& octets, qsizetype position, quint16 valeur)
{
    octets[position] = static_cast<char>(valeur & 0xFF);
    octets[position + 1] = static_cast<char>(valeur >> 8);
}

void Ecrire32(QByteArray& octets, qsizetype position, quint32 valeur)
{
    for (int i = 0; i < 4; ++i)
        octets[position + i] = static_cast<char>((valeur >> (8 * i)) & 0xFF);
}

quint32 Lire32(const QByteArray& octets, qsizetype position)
{
    quint32 valeur = 0;
    for (int i = 3; i >= 0; --i)
        valeur = valeur << 8 | static_cast<quint8>(octets[position + i]);
    return valeur;
}

// One image of an icon file: the picture and the colour depth its directory entry gives.
struct ImageIcone {
    QImage image;
    quint16 bits = 32;
};

// An icon file with several images, built from Qt's one-image icons: one directory
// entry each, in this order, then their data.
QByteArray IcoMultiple(const std::vector<ImageIcone>& images)
{
    QByteArray entete(6, '\0');
    Ecrire16(entete, 2, 1);
    Ecrire16(entete, 4, static_cast<quint16>(images.size()));
    QByteArray entrees;
    QByteArray donnees;
    const qsizetype debut = 6 + 16 * static_cast<qsizetype>(images.size());
    for (const ImageIcone& i : images) {
        const QByteArray seule = Encoder(i.image, "ICO");
        QByteArray entree = seule.mid(6, 16);
        Ecrire16(entree, 6, i.bits);
        Ecrire32(entree, 12, static_cast<quint32>(debut + donnees.size()));
        entrees += entree;
        donnees += seule.mid(Lire32(seule, 6 + 12));
    }
    return entete + entrees + donnees;
}

// From an icon with several images, the 32 x 32 one (of the most colours) where there
// is one, else the largest: taking the first image would show a 16 x 16 figure in a
// 32 x 32 place.
TEST(ImagesJoueur, ImageChoisieDUneIcone)
{
    struct Cas {
        const char* nom;
        std::vector<ImageIcone> images;
        QSize taille;
        QColor couleur;
    };
    const QColor r = Qt::red, v = Qt::green, b = Qt::blue, j = Qt::yellow;
    const std::vector<Cas> cas = {
        {"32 among others", {{Unie({16, 16}, r)}, {Unie({48, 48}, v)}, {Unie({32, 32}, b)}}, {32, 32}, b},
        {"no 32: largest", {{Unie({16, 16}, r)}, {Unie({48, 48}, v)}, {Unie({24, 24}, j)}}, {48, 48}, v},
        {"largest first", {{Unie({64, 64}, j)}, {Unie({16, 16}, r)}}, {64, 64}, j},
        {"two 32: most colours", {{Unie({32, 32}, r), 8}, {Unie({32, 32}, b), 32}}, {32, 32}, b},
        {"two 32: most colours first", {{Unie({32, 32}, b), 32}, {Unie({32, 32}, r), 4}}, {32, 32}, b},
        {"two 32 alike: the first", {{Unie({32, 32}, v), 8}, {Unie({32, 32}, r), 8}}, {32, 32}, v},
        {"one image", {{Unie({16, 16}, j)}}, {16, 16}, j},
        {"not square", {{Unie({16, 16}, r)}, {Unie({40, 20}, v)}}, {40, 20}, v},
    };
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    for (const Cas& c : cas) {
        QFile f(dossier.filePath(QStringLiteral("icone.ico")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(IcoMultiple(c.images));
        f.close();
        const Image image = ChargerImageFichier(f.fileName());
        const ImageQt* qt = VersImageQt(image);
        ASSERT_NE(qt, nullptr) << c.nom;
        EXPECT_EQ(qt->TailleLogique(), c.taille) << c.nom;
        EXPECT_EQ(Rendu(image).pixelColor(1, 1), c.couleur) << c.nom;
    }

    // A directory that claims 65535 images and holds one: the entries past the end are
    // passed over, and the real image shows.
    QByteArray menteur = Ico({32, 32}, Qt::red);
    Ecrire16(menteur, 4, 0xFFFF);
    const Image image = ImageDepuisOctets(menteur);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(Rendu(image).pixelColor(1, 1), QColor(Qt::red));
}

// Paths that name no readable picture, each failing like a missing file: the slot keeps
// its built-in picture, and nothing hangs on the way. Made at run time in the test's
// folder.
class FichiersHostiles : public AvecFenetre {
protected:
    void SetUp() override
    {
        AvecFenetre::SetUp();

        const QByteArray fifo = QFile::encodeName(Chemin(QStringLiteral("tube.ico")));
        ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
        hostiles.emplace_back("FIFO without writer", QFile::decodeName(fifo));
        // A FIFO that a writer holds open with data waiting: a blocking reader would
        // read it, then wait for the rest forever.
        const QByteArray plein = QFile::encodeName(Chemin(QStringLiteral("plein.ico")));
        ASSERT_EQ(::mkfifo(plein.constData(), 0600), 0);
        ecrivain = ::open(plein.constData(), O_RDWR | O_NONBLOCK);
        ASSERT_GE(ecrivain, 0);
        const QByteArray ico = Ico({32, 32}, Qt::red);
        ASSERT_EQ(::write(ecrivain, ico.constData(), static_cast<size_t>(ico.size())), ico.size());
        hostiles.emplace_back("FIFO with data", QFile::decodeName(plein));

        hostiles.emplace_back("endless device", QStringLiteral("/dev/zero"));
        ASSERT_TRUE(QDir(dossier.path()).mkdir(QStringLiteral("dossier.ico")));
        hostiles.emplace_back("folder", Chemin(QStringLiteral("dossier.ico")));
        hostiles.emplace_back("missing", Chemin(QStringLiteral("absent.ico")));
        hostiles.emplace_back("empty", Ecrire(QStringLiteral("vide.ico"), QByteArray()));
        hostiles.emplace_back("not a picture", Ecrire(QStringLiteral("texte.ico"), "Cumul=1\r\n"));

        // Over the size limit (sparse: costs no disk), starting as a real icon.
        const QString gros = Ecrire(QStringLiteral("gros.ico"), Ico({32, 32}, Qt::red));
        ASSERT_TRUE(QFile::resize(gros, kOctetsMaximum + 1));
        hostiles.emplace_back("huge", gros);

        // Icons cut short, in the image that would be shown: a copy that stopped half way.
        for (const int garde : {2, 3, 4}) {
            QByteArray coupe = IcoMultiple({{Unie({16, 16}, Qt::green)}, {Unie({32, 32}, Qt::red)}});
            coupe.truncate(coupe.size() * (garde - 1) / garde);
            hostiles.emplace_back("cut icon", Ecrire(QStringLiteral("coupe%1.ico").arg(garde), coupe));
        }
        QByteArray seule = Ico({32, 32}, Qt::red);
        seule.truncate(seule.size() - 1);
        hostiles.emplace_back("icon one byte short", Ecrire(QStringLiteral("court.ico"), seule));

        // 70-odd bytes claiming 50000 x 50000 pixels, ten gigabytes decoded.
        QByteArray geant = Encoder(Unie({2, 2}, Qt::red), "BMP");
        Ecrire32(geant, 18, 50000);
        Ecrire32(geant, 22, 50000);
        hostiles.emplace_back("bitmap claiming 50000 x 50000", Ecrire(QStringLiteral("geant.bmp"), geant));
        Ecrire32(geant, 18, 50000);
        Ecrire32(geant, 22, 1);
        hostiles.emplace_back("bitmap claiming 50000 x 1", Ecrire(QStringLiteral("large.bmp"), geant));

        // A GIF whose logical screen is 65535 x 65535 around a tiny frame.
        QByteArray gif = Gif({2, 2}, Qt::red);
        Ecrire16(gif, 6, 0xFFFF);
        Ecrire16(gif, 8, 0xFFFF);
        hostiles.emplace_back("GIF claiming 65535 x 65535", Ecrire(QStringLiteral("ecran.gif"), gif));
    }

    void TearDown() override
    {
        if (ecrivain >= 0)
            ::close(ecrivain);
    }

    std::vector<std::pair<const char*, QString>> hostiles;
    int ecrivain = -1;
};

// Each path loads nothing.
TEST_F(FichiersHostiles, ChargementRefuse)
{
    for (const auto& [nom, chemin] : hostiles)
        EXPECT_EQ(ChargerImageFichier(chemin), nullptr) << nom;
}

// Picked in the chooser: Perso records the path, the slot keeps its picture.
TEST_F(FichiersHostiles, ChoisisDansLeChoix)
{
    Demarrer();
    for (const auto& [nom, chemin] : hostiles)
        dialogue.reponses.push_back(chemin);
    const auto figures = Ouvrir();
    ControleImage* image = figures->Vignette(kJeuPerso, 4);
    const Image avant = image->Picture();
    for (const auto& [nom, chemin] : hostiles) {
        figures->Image_Click(kJeuPerso, 4);
        EXPECT_EQ(store.Perso[4], chemin.toStdString()) << nom;
        EXPECT_EQ(image->Picture(), avant) << nom;
        EXPECT_EQ(image->size(), QSize(32, 32)) << nom;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << nom;
    }
}

// Stored as Perso at start-up with Figure "6": every slot keeps its built-in picture,
// the paths stay, and the first game is dealt as usual.
TEST_F(FichiersHostiles, AuDemarrage)
{
    for (std::size_t debut = 0; debut < hostiles.size(); debut += 5) {
        store.Figure = "6";
        for (std::size_t k = 1; k <= 5; ++k)
            store.Perso[k] = hostiles[(debut + k - 1) % hostiles.size()].second.toStdString();
        const auto persos = store.Perso;
        Demarrer();
        for (int k = 1; k <= 5; ++k)
            EXPECT_TRUE(MemeRendu(g().Reference[static_cast<std::size_t>(k)], Integree(kJeuPerso, k)))
                << hostiles[(debut + static_cast<std::size_t>(k) - 1) % hostiles.size()].first;
        EXPECT_EQ(store.Perso, persos);
        for (const vz::Bille& b : g().Bille)
            EXPECT_TRUE(b.Visible && b.Picture);
        fenetre.reset();
    }
}

} // namespace
} // namespace vz::test
