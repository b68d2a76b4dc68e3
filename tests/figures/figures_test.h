// Shared helpers of the figure-set tests: pictures made at run time, rendering, a main
// window with its services replaced, a scripted file dialog and the chooser over it.
#pragma once

#include "figures/frmfigures.h"
#include "figures/jeux.h"
#include "platform/images.h"
#include "rules/hasard.h"
#include "settings/modini.h"
#include "window/frmgrille.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vz::test {

// A picture file's bytes in one of Qt's formats.
inline QByteArray Encoder(const QImage& image, const char* format)
{
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&tampon, format)) << format;
    return octets;
}

// A plain picture of one colour, so tests tell pictures apart by their pixels.
inline QImage Unie(QSize taille, QColor couleur)
{
    QImage image(taille, QImage::Format_ARGB32);
    image.fill(couleur);
    return image;
}

inline QByteArray Ico(QSize taille, QColor couleur) { return Encoder(Unie(taille, couleur), "ICO"); }

// A GIF89a of one colour, written by hand since Qt reads GIF but does not write it. The
// picture data clears the code table before every pixel, so every code keeps 3 bits.
inline QByteArray Gif(QSize taille, QColor couleur)
{
    QByteArray octets("GIF89a");
    auto mot = [&octets](int valeur) {
        octets += static_cast<char>(valeur & 0xFF);
        octets += static_cast<char>((valeur >> 8) & 0xFF);
    };
    mot(taille.width());
    mot(taille.height());
    octets += static_cast<char>(0x80); // a global table of 2 colours
    octets += '\0';
    octets += '\0';
    for (const QColor& c : {couleur, QColor(Qt::black)}) {
        octets += static_cast<char>(c.red());
        octets += static_cast<char>(c.green());
        octets += static_cast<char>(c.blue());
    }
    octets += ',';
    mot(0);
    mot(0);
    mot(taille.width());
    mot(taille.height());
    octets += '\0';
    octets += static_cast<char>(2); // minimum code size: clear is 4, end is 5

    QByteArray donnees;
    quint32 tampon = 0;
    int bits = 0;
    auto code = [&](quint32 c) {
        tampon |= c << bits;
        bits += 3;
        while (bits >= 8) {
            donnees += static_cast<char>(tampon & 0xFF);
            tampon >>= 8;
            bits -= 8;
        }
    };
    for (int i = 0; i < taille.width() * taille.height(); ++i) {
        code(4);
        code(0);
    }
    code(5);
    if (bits > 0)
        donnees += static_cast<char>(tampon & 0xFF);
    for (qsizetype debut = 0; debut < donnees.size(); debut += 255) {
        const QByteArray bloc = donnees.mid(debut, 255);
        octets += static_cast<char>(bloc.size());
        octets += bloc;
    }
    octets += '\0';
    octets += ';';
    return octets;
}

// What a picture shows at a pixel ratio of 1.
inline QImage Rendu(const Image& image)
{
    const ImageQt* qt = VersImageQt(image);
    if (!qt)
        return {};
    return qt->Pixmap(1).toImage().convertToFormat(QImage::Format_ARGB32);
}

// A built-in picture of set i, slot k, read afresh.
inline Image Integree(int i, int k)
{
    return ImageSvg(QStringLiteral("%1/%2.svg")
                        .arg(QString::fromLatin1(kDescriptionsJeux.at(static_cast<std::size_t>(i)).Dossier),
                             QString::fromLatin1(kNomsEmplacements.at(static_cast<std::size_t>(k)))));
}

inline bool MemeRendu(const Image& a, const Image& b)
{
    const QImage ra = Rendu(a);
    return !ra.isNull() && ra == Rendu(b);
}

// Answers the chooser's file dialog from a list, as the player would; counts the calls.
class DialogueScripte final : public DialogueFichier {
public:
    std::optional<QString> Ouvrir() override
    {
        ++appels;
        if (reponses.empty())
            return std::nullopt;
        std::optional<QString> reponse = reponses.front();
        reponses.pop_front();
        return reponse;
    }

    std::deque<std::optional<QString>> reponses;
    int appels = 0;
};

// A main window built as at start-up, with the dice, message boxes and end replaced, its
// settings file in a temporary folder.
class AvecFenetre : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dossier.isValid());
        store.CheminIni = Chemin(QStringLiteral("Voriko.ini")).toStdString();
    }

    void Demarrer()
    {
        ServicesFenetre services;
        services.hasard = [this] { return de.Tirer(); };
        services.message = [this](const QString& texte, IconeMessage, const QString&) { messages.push_back(texte); };
        services.quitter = [] {};
        fenetre = std::make_unique<frmGrille>(store, services);
    }

    void DemarrerVisible()
    {
        Demarrer();
        fenetre->show();
        fenetre->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(fenetre.get()));
    }

    // The chooser over the main window, with the scripted dialog, shown as the menu
    // would show it (but not modally, so the test goes on).
    std::unique_ptr<frmFigures> Ouvrir()
    {
        ContexteFigures contexte{fenetre->grille(), fenetre->regles(), store,
                                 [this] {
                                     ++sauvegardes;
                                     if (avantSauvegarde)
                                         avantSauvegarde();
                                     return fenetre->SauveIni();
                                 },
                                 [this] { fenetre->RedessinerPlateau(); }, fenetre.get(), &dialogue};
        auto figures = std::make_unique<frmFigures>(contexte);
        figures->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(figures.get()));
        return figures;
    }

    QString Chemin(const QString& nom) const { return dossier.filePath(nom); }
    QString Ecrire(const QString& nom, const QByteArray& octets) const
    {
        QFile f(Chemin(nom));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << nom.toStdString();
        EXPECT_EQ(f.write(octets), octets.size());
        return f.fileName();
    }
    std::string Lu(const char* cle) const { return LireIni(cle, store.CheminIni); }

    Grille& g() { return fenetre->grille(); }

    QTemporaryDir dossier;
    ModIni store;
    vz::Hasard de{4242};
    std::vector<QString> messages;
    DialogueScripte dialogue;
    int sauvegardes = 0;
    std::function<void()> avantSauvegarde;
    std::unique_ptr<frmGrille> fenetre;
};

} // namespace vz::test
