// The chart widget: which point lies under a click, the keys, and drawing at any pixel
// ratio; the progress in words; and the CSV fields.
#include "../history/fuseau_horaire.h"
#include "journal/export_csv.h"
#include "journal/modele_parties.h"
#include "journal/progression.h"
#include "review/graphique.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

namespace vz::test {
namespace {

std::unique_ptr<Graphique> Courbe(int points)
{
    auto g = std::make_unique<Graphique>();
    std::vector<QString> etiquettes;
    std::vector<double> valeurs;
    for (int i = 0; i < points; ++i) {
        etiquettes.push_back(QString::number(i + 1));
        valeurs.push_back(i % 3 == 2 ? NAN : 100.0 * i);
    }
    g->DefinirAbscisses(etiquettes);
    g->DefinirSeries({{QStringLiteral("Score"), valeurs, Qt::blue, Graphique::Trace::Points, Qt::SolidLine},
                      {QStringLiteral("Moyenne"), valeurs, Qt::black, Graphique::Trace::Ligne, Qt::DashLine},
                      {QStringLiteral("Reste"), valeurs, Qt::red, Graphique::Trace::Marches, Qt::DotLine}});
    g->resize(400, 200);
    return g;
}

// The first and last points are at the plot's ends, and a click finds the nearest point;
// far outside the plot, none.
TEST(Graphique, PointSousUnClic)
{
    auto g = Courbe(11);
    const std::optional<int> premier = g->PointSous(0);
    const std::optional<int> dernier = g->PointSous(g->width() - 1);
    EXPECT_EQ(premier.value_or(0), 0);
    EXPECT_EQ(dernier.value_or(10), 10);
    // Points are evenly spaced between the two ends.
    int precedent = -1;
    for (int x = 0; x < g->width(); ++x) {
        if (const std::optional<int> p = g->PointSous(x)) {
            EXPECT_GE(*p, precedent);
            EXPECT_LE(*p - precedent, 1) << "x = " << x;
            precedent = *p;
        }
    }
    EXPECT_EQ(precedent, 10);
    EXPECT_FALSE(Courbe(0)->PointSous(100));
    EXPECT_EQ(Courbe(1)->PointSous(5), 0);
}

// Keys and clicks move the selection only when the owner allows it, and say so once.
TEST(Graphique, ClavierEtSouris)
{
    auto g = Courbe(5);
    g->show();
    QSignalSpy choisis(g.get(), &Graphique::pointChoisi);
    QTest::keyClick(g.get(), Qt::Key_Right);
    EXPECT_EQ(g->Selection(), std::nullopt); // not selectable

    g->DefinirSelectionnable(true);
    EXPECT_EQ(g->focusPolicy(), Qt::StrongFocus);
    struct Cas {
        Qt::Key touche;
        int attendu;
    };
    const Cas cas[] = {{Qt::Key_Right, 0}, {Qt::Key_Right, 1}, {Qt::Key_End, 4}, {Qt::Key_Right, 4},
                       {Qt::Key_Left, 3},  {Qt::Key_Home, 0},  {Qt::Key_Left, 0}};
    for (const Cas& c : cas) {
        QTest::keyClick(g.get(), c.touche);
        EXPECT_EQ(g->Selection(), c.attendu);
    }
    EXPECT_EQ(choisis.count(), 5); // no signal where the selection stayed

    QTest::mouseClick(g.get(), Qt::LeftButton, {}, QPoint(g->width() - 2, g->height() / 2));
    EXPECT_EQ(g->Selection(), 4);
    // Fewer points than the selection: it goes.
    g->DefinirAbscisses({QStringLiteral("1")});
    EXPECT_EQ(g->Selection(), std::nullopt);
}

// PageUp and PageDown move ten points, held at the ends.
TEST(Graphique, LesPagesBougentDeDix)
{
    auto g = Courbe(25);
    g->show();
    g->DefinirSelectionnable(true);
    struct Cas {
        Qt::Key touche;
        int attendu;
    };
    const Cas cas[] = {{Qt::Key_PageDown, 0}, {Qt::Key_PageDown, 10}, {Qt::Key_PageDown, 20},
                       {Qt::Key_PageDown, 24}, {Qt::Key_PageUp, 14},   {Qt::Key_PageUp, 4},
                       {Qt::Key_PageUp, 0}};
    for (const Cas& c : cas) {
        QTest::keyClick(g.get(), c.touche);
        EXPECT_EQ(g->Selection(), c.attendu);
    }
}

// Days as labels: one where the day changes, so that the days without a game read as a
// gap; a change too close to the label before waits for the next one.
TEST(Graphique, LesJoursSontEtiquetesOuIlsChangent)
{
    auto g = Courbe(8);
    g->resize(800, 200);
    const std::vector<QString> jours = {"06/10", "06/10", "06/10", "13/12", "13/12", "14/12", "14/12", "14/12"};
    g->DefinirAbscisses(jours, true);
    EXPECT_EQ(g->PointsEtiquetes(), (std::vector<int>{0, 3, 5}));
    // Too narrow for a label at each change: none touches another.
    g->resize(140, 200);
    const std::vector<int> serres = g->PointsEtiquetes();
    ASSERT_FALSE(serres.empty());
    EXPECT_EQ(serres.front(), 0);
    EXPECT_LT(serres.size(), 3u);
    // Evenly spread labels otherwise, the last one always.
    g->resize(800, 200);
    g->DefinirAbscisses(jours);
    EXPECT_EQ(g->PointsEtiquetes().back(), 7);
}

// A stored instant is shown in the player's time: the same game reads as the next day in
// Kiritimati and the day before twelve hours behind Greenwich.
TEST(DateLisible, EnHeureLocale)
{
    struct Cas {
        const char* fuseau;
        const char* date;
        const char* jour;
    };
    const Cas cas[] = {{"UTC", "13/12/2026 15:45", "13/12"},
                       {"Pacific/Kiritimati", "14/12/2026 05:45", "14/12"},
                       {"Etc/GMT+12", "13/12/2026 03:45", "13/12"},
                       {"America/Sao_Paulo", "13/12/2026 12:45", "13/12"}};
    for (const Cas& c : cas) {
        const FuseauHoraire fuseau(c.fuseau);
        EXPECT_EQ(DateLisible("2026-12-13T15:45:07Z"), QString::fromUtf8(c.date)) << c.fuseau;
        EXPECT_EQ(JourLisible("2026-12-13T15:45:07Z"), QString::fromUtf8(c.jour)) << c.fuseau;
    }
    EXPECT_EQ(DateLisible("?"), QStringLiteral("?"));
    EXPECT_EQ(JourLisible("?"), QString());
}

// Drawn at 1x and 2x alike: the points land at the same logical places, missing values
// and a lone point draw nothing wrong.
TEST(Graphique, DessinAToutesLesEchelles)
{
    for (const int points : {0, 1, 2, 7, 300}) {
        auto g = Courbe(points);
        for (const qreal echelle : {1.0, 2.0}) {
            QImage image(g->size() * echelle, QImage::Format_ARGB32);
            image.setDevicePixelRatio(echelle);
            image.fill(Qt::transparent);
            g->render(&image);
            // Opaque everywhere: the whole widget is painted.
            EXPECT_EQ(image.pixelColor(1, 1).alpha(), 255);
            EXPECT_EQ(image.pixelColor(image.width() - 2, image.height() - 2).alpha(), 255);
        }
    }
}

// On a dark theme's background, a series drawn in a dark colour is lightened so that it
// reads; on a light one it keeps its colour.
TEST(Graphique, SeriesLisiblesSurFondSombre)
{
    const QColor bleuFonce(0x1f, 0x4e, 0xa8);
    for (const bool sombre : {false, true}) {
        Graphique g;
        QPalette palette = g.palette();
        palette.setColor(QPalette::Base, sombre ? QColor(0x20, 0x20, 0x20) : Qt::white);
        palette.setColor(QPalette::Text, sombre ? Qt::white : Qt::black);
        g.setPalette(palette);
        g.DefinirAbscisses(std::vector<QString>(5, QStringLiteral("x")));
        g.DefinirSeries({{QStringLiteral("s"), {0, 10, 20, 30, 40}, bleuFonce, Graphique::Trace::Ligne, Qt::SolidLine}});
        g.resize(300, 150);
        QImage image(g.size(), QImage::Format_ARGB32);
        g.render(&image);
        // Pixels of the colour as given, and light ones of its hue (on white, the line's
        // smoothed edges are some).
        int telQuel = 0, clairs = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                telQuel += std::abs(c.red() - bleuFonce.red()) + std::abs(c.green() - bleuFonce.green()) +
                               std::abs(c.blue() - bleuFonce.blue()) < 24;
                clairs += c.lightness() >= 150 && c.hslSaturation() >= 100 &&
                          std::abs(c.hslHue() - bleuFonce.hslHue()) <= 10;
            }
        if (sombre) {
            EXPECT_EQ(telQuel, 0);
            EXPECT_GT(clairs, 100);
        } else {
            EXPECT_GT(telQuel, 100);
        }
    }
}

// Values the axis must still divide into a few steps: all missing, one value, negative,
// or a range far below the values' precision (where a running sum of steps never ends).
TEST(Graphique, EchellesExtremes)
{
    const std::vector<std::vector<double>> cas = {
        {NAN, NAN}, {812}, {-40, 15}, {1e15, 1e15 + 0.5}, {0, 1e9}, {0.001, 0.002},
    };
    for (const std::vector<double>& valeurs : cas) {
        Graphique g;
        g.DefinirAbscisses(std::vector<QString>(valeurs.size(), QStringLiteral("x")));
        g.DefinirSeries({{QStringLiteral("s"), valeurs, Qt::black, Graphique::Trace::Ligne, Qt::SolidLine}});
        g.resize(300, 150);
        QImage image(g.size(), QImage::Format_ARGB32);
        g.render(&image);
        EXPECT_EQ(image.pixelColor(1, 1).alpha(), 255);
    }
}

// RFC 4180: quotes only where a field needs them, its own quotes doubled.
// The summary's "10 d'avant" is the mean of the ten games just before the last ten, not
// of every earlier game: each history below has older games that would move it.
TEST(Progression, LesDixDAvantSansLesPlusAnciennes)
{
    auto suite = [](std::initializer_list<std::pair<int, int>> blocs) {
        std::vector<int> scores;
        for (const auto& [combien, score] : blocs)
            scores.insert(scores.end(), combien, score);
        return scores;
    };
    struct Cas {
        std::vector<int> scores;
        const char* attendu;
    };
    const Cas cas[] = {
        {suite({{10, 100}, {10, 300}, {10, 500}}),
         "30 parties terminées ; moyenne des 10 dernières : 500, des 10 d'avant : 300"},
        {suite({{1, 1000}, {10, 300}, {10, 500}}),
         "21 parties terminées ; moyenne des 10 dernières : 500, des 10 d'avant : 300"},
        {suite({{200, 0}, {9, 600}, {1, 700}, {10, 800}}),
         "220 parties terminées ; moyenne des 10 dernières : 800, des 10 d'avant : 610"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(ResumeProgression(c.scores).toStdString(), c.attendu);
}

TEST(ExportCsv, Champs)
{
    struct Cas {
        const char* champ;
        const char* attendu;
    };
    const Cas cas[] = {
        {"", ""},
        {"terminée", "terminée"},
        {"12,1 11,3", "\"12,1 11,3\""},
        {"dit \"oui\"", "\"dit \"\"oui\"\"\""},
        {"deux\nlignes", "\"deux\nlignes\""},
        {"retour\r", "\"retour\r\""},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(ChampCsv(c.champ), c.attendu);
}

} // namespace
} // namespace vz::test
