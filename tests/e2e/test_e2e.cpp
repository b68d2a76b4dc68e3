// The real program under a private X server: it opens its window, a click on a figure
// shows on screen, F3 ends it with status 0 and no settings file is written.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

constexpr int kLargeurEcran = 1280;
constexpr int kHauteurEcran = 1024;

// A private Xvfb on the first free display, which it reports itself (-displayfd), so
// that parallel runs never share one.
class ServeurX {
public:
    bool Demarrer(QString& erreur)
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) {
            erreur = QStringLiteral("Xvfb is not installed (scripts/deps.sh installs it)");
            return false;
        }
        serveur_.setProgram(xvfb);
        serveur_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                               QStringLiteral("0"),
                               QStringLiteral("%1x%2x24").arg(kLargeurEcran).arg(kHauteurEcran),
                               QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        serveur_.setProcessChannelMode(QProcess::SeparateChannels);
        serveur_.start();
        if (!serveur_.waitForStarted(10000)) {
            erreur = QStringLiteral("Xvfb did not start");
            return false;
        }
        QByteArray sortie;
        while (!sortie.contains('\n') && serveur_.waitForReadyRead(20000))
            sortie += serveur_.readAllStandardOutput();
        bool ok = false;
        const int numero = sortie.trimmed().toInt(&ok);
        if (!ok) {
            erreur = QStringLiteral("Xvfb gave no display number: ") + QString::fromLocal8Bit(serveur_.readAllStandardError());
            return false;
        }
        affichage_ = QStringLiteral(":%1").arg(numero);
        return true;
    }
    ~ServeurX()
    {
        if (serveur_.state() != QProcess::NotRunning) {
            serveur_.terminate();
            if (!serveur_.waitForFinished(5000))
                serveur_.kill();
            serveur_.waitForFinished(5000);
        }
    }
    QString Affichage() const { return affichage_; }

private:
    QProcess serveur_;
    QString affichage_;
};

class Programme : public ::testing::Test {
protected:
    QProcessEnvironment Environnement() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), x_.Affichage());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // A home of its own: a settings file that went anywhere else would be seen.
        env.insert(QStringLiteral("HOME"), dossier_.filePath(QStringLiteral("maison")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dossier_.filePath(QStringLiteral("config")));
        return env;
    }

    // Runs a tool on the private display and gives its output; nullopt when it failed.
    std::optional<QByteArray> Outil(const QString& nom, const QStringList& arguments, int delaiMs = 20000)
    {
        QProcess outil;
        outil.setProcessEnvironment(Environnement());
        outil.start(nom, arguments);
        if (!outil.waitForFinished(delaiMs)) {
            outil.kill();
            outil.waitForFinished(2000);
            ADD_FAILURE() << nom.toStdString() << " " << arguments.join(' ').toStdString() << ": timed out";
            return std::nullopt;
        }
        if (outil.exitStatus() != QProcess::NormalExit || outil.exitCode() != 0) {
            ADD_FAILURE() << nom.toStdString() << " " << arguments.join(' ').toStdString() << ": "
                          << outil.readAllStandardError().toStdString();
            return std::nullopt;
        }
        return outil.readAllStandardOutput();
    }

    // The whole screen as 8-bit RGB triplets.
    std::optional<QByteArray> Ecran()
    {
        auto rgb = Outil(QStringLiteral("import"),
                         {QStringLiteral("-silent"), QStringLiteral("-window"), QStringLiteral("root"),
                          QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("rgb:-")});
        if (rgb && rgb->size() != kLargeurEcran * kHauteurEcran * 3) {
            ADD_FAILURE() << "screen of " << rgb->size() << " bytes";
            return std::nullopt;
        }
        return rgb;
    }

    static quint32 Pixel(const QByteArray& ecran, int x, int y)
    {
        const auto* p = reinterpret_cast<const uchar*>(ecran.constData()) + 3 * (y * kLargeurEcran + x);
        return quint32(p[0]) << 16 | quint32(p[1]) << 8 | p[2];
    }

    QTemporaryDir dossier_;
    ServeurX x_;
};

struct Rectangle {
    int gauche, haut, largeur, hauteur;
};

// The board is the largest area of one colour in the window: find the longest run of one
// colour down a column just inside its left edge, then across at its top.
std::optional<Rectangle> TrouverPlateau(const QByteArray& ecran, const Rectangle& fenetre,
                                        quint32 (*pixel)(const QByteArray&, int, int))
{
    const int x = fenetre.gauche + fenetre.largeur * 25 / 1000 + 3;
    int meilleurDebut = 0, meilleureLongueur = 0;
    for (int y = fenetre.haut, debut = fenetre.haut; y < fenetre.haut + fenetre.hauteur; ++y) {
        if (pixel(ecran, x, y) != pixel(ecran, x, debut))
            debut = y;
        if (y - debut + 1 > meilleureLongueur) {
            meilleureLongueur = y - debut + 1;
            meilleurDebut = debut;
        }
    }
    if (meilleureLongueur < fenetre.hauteur / 2)
        return std::nullopt;
    const int y = meilleurDebut + 2;
    const quint32 fond = pixel(ecran, x, y);
    int gauche = x, droite = x;
    while (gauche > fenetre.gauche && pixel(ecran, gauche - 1, y) == fond)
        --gauche;
    while (droite + 1 < fenetre.gauche + fenetre.largeur && pixel(ecran, droite + 1, y) == fond)
        ++droite;
    return Rectangle{gauche, meilleurDebut, droite - gauche + 1, meilleureLongueur};
}

TEST_F(Programme, CliquerUneFigurePuisF3)
{
    ASSERT_TRUE(dossier_.isValid());
    QString erreur;
    ASSERT_TRUE(x_.Demarrer(erreur)) << erreur.toStdString();

    // The program, copied where nothing else lives: its folder is the settings folder.
    const QString programme = dossier_.filePath(QStringLiteral("voriko-zentap"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VZ_PROGRAMME), programme));
    ASSERT_TRUE(QDir(dossier_.path()).mkpath(QStringLiteral("maison")));

    QProcess jeu;
    jeu.setProcessEnvironment(Environnement());
    jeu.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    jeu.start(programme, QStringList());
    ASSERT_TRUE(jeu.waitForStarted(10000));
    struct Arret {
        QProcess& p;
        ~Arret()
        {
            if (p.state() != QProcess::NotRunning) {
                p.kill();
                p.waitForFinished(5000);
            }
        }
    } arret{jeu};

    const auto trouve = Outil(QStringLiteral("xdotool"),
                              {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                               QStringLiteral("--name"), QStringLiteral("^Voriko Zentap$")},
                              60000);
    ASSERT_TRUE(trouve);
    const QString fenetre = QString::fromLatin1(trouve->split('\n').first().trimmed());
    ASSERT_FALSE(fenetre.isEmpty());
    // Shortcut keys need the focus; without a window manager nobody else gives it.
    ASSERT_TRUE(Outil(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), fenetre}));

    const auto geometrie = Outil(QStringLiteral("xdotool"),
                                 {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), fenetre});
    ASSERT_TRUE(geometrie);
    Rectangle cadre{};
    for (const QByteArray& ligne : geometrie->split('\n')) {
        const QList<QByteArray> cle = ligne.split('=');
        if (cle.size() != 2)
            continue;
        const int v = cle[1].toInt();
        if (cle[0] == "X")
            cadre.gauche = v;
        else if (cle[0] == "Y")
            cadre.haut = v;
        else if (cle[0] == "WIDTH")
            cadre.largeur = v;
        else if (cle[0] == "HEIGHT")
            cadre.hauteur = v;
    }
    ASSERT_GT(cadre.largeur, 100);
    ASSERT_GT(cadre.hauteur, 100);
    ASSERT_LE(cadre.gauche + cadre.largeur, kLargeurEcran);
    ASSERT_LE(cadre.haut + cadre.hauteur, kHauteurEcran);

    // The first frame may still be on its way: wait until the board stands on screen.
    std::optional<Rectangle> plateau;
    QByteArray avant;
    for (int essai = 0; essai < 50 && !plateau; ++essai) {
        auto ecran = Ecran();
        ASSERT_TRUE(ecran);
        avant = *ecran;
        plateau = TrouverPlateau(avant, cadre, &Programme::Pixel);
        if (!plateau)
            QThread::msleep(200);
    }
    ASSERT_TRUE(plateau) << "no board on screen";

    // Cells from the middle outwards: the first figure that belongs to a group shows its
    // selection. A lone figure shows nothing, so the next one is tried.
    const int pas = plateau->largeur / 11; // close enough to find a 32-pixel figure's middle
    const int marge = 8;                   // 120 twips at 96 DPI
    bool selection = false;
    const std::vector<std::pair<int, int>> cellules = {{5, 5}, {6, 4}, {4, 6}, {7, 5}, {5, 7}, {6, 6},
                                                       {3, 4}, {8, 3}, {2, 5}, {9, 6}, {5, 2}, {6, 8}};
    for (const auto& [rangee, colonne] : cellules) {
        const int x = plateau->gauche + marge + colonne * pas + 16;
        const int y = plateau->haut + marge + rangee * pas + 16;
        ASSERT_TRUE(Outil(QStringLiteral("xdotool"),
                          {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(x),
                           QString::number(y), QStringLiteral("click"), QStringLiteral("1")}));
        for (int attente = 0; attente < 15 && !selection; ++attente) {
            QThread::msleep(100);
            auto ecran = Ecran();
            ASSERT_TRUE(ecran);
            selection = *ecran != avant;
        }
        if (selection)
            break;
    }
    EXPECT_TRUE(selection) << "no click on a figure showed a selection";

    ASSERT_TRUE(Outil(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("F3")}));
    ASSERT_TRUE(jeu.waitForFinished(30000)) << "F3 did not end the program";
    EXPECT_EQ(jeu.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(jeu.exitCode(), 0);

    // Quitting saves nothing, here or in the per-user folder.
    EXPECT_FALSE(QFile::exists(dossier_.filePath(QStringLiteral("Voriko.ini"))));
    EXPECT_FALSE(QFile::exists(dossier_.filePath(QStringLiteral("config/voriko-zentap/Voriko.ini"))));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
