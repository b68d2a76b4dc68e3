// Drives the real program under a private X server (or a Wayland compositor): the
// server, the tools run on it, screen captures, and finding the board and a figure that
// forms a group.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace vz::e2e {

struct Rectangle {
    int gauche = 0, haut = 0, largeur = 0, hauteur = 0;
};

// A private Xvfb on the first free display, which it reports itself (-displayfd), so
// that parallel runs never share one.
class ServeurX {
public:
    explicit ServeurX(int largeur = 1280, int hauteur = 1024) : largeur_(largeur), hauteur_(hauteur) {}
    // An X server another program runs, such as a compositor's XWayland.
    ServeurX(const QString& affichage, int largeur, int hauteur)
        : largeur_(largeur), hauteur_(hauteur), affichage_(affichage)
    {
    }
    ServeurX(const ServeurX&) = delete;
    ServeurX& operator=(const ServeurX&) = delete;
    ~ServeurX()
    {
        if (serveur_.state() != QProcess::NotRunning) {
            serveur_.terminate();
            if (!serveur_.waitForFinished(5000))
                serveur_.kill();
            serveur_.waitForFinished(5000);
        }
    }

    bool Demarrer(QString& erreur)
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) {
            erreur = QStringLiteral("Xvfb is not installed (scripts/deps.sh installs it)");
            return false;
        }
        serveur_.setProgram(xvfb);
        serveur_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                               QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(largeur_).arg(hauteur_),
                               QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                               // No reset when the last client leaves: a client connecting
                               // during one is dropped.
                               QStringLiteral("-noreset")});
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
            erreur = QStringLiteral("Xvfb gave no display number: ") +
                     QString::fromLocal8Bit(serveur_.readAllStandardError());
            return false;
        }
        affichage_ = QStringLiteral(":%1").arg(numero);
        return true;
    }
    QString Affichage() const { return affichage_; }
    int Largeur() const { return largeur_; }
    int Hauteur() const { return hauteur_; }

private:
    int largeur_, hauteur_;
    QProcess serveur_;
    QString affichage_;
};

// A window manager on the server: openbox, as a desktop runs one, with its own settings.
class GestionnaireFenetres {
public:
    GestionnaireFenetres() = default;
    GestionnaireFenetres(const GestionnaireFenetres&) = delete;
    GestionnaireFenetres& operator=(const GestionnaireFenetres&) = delete;
    ~GestionnaireFenetres()
    {
        if (gestionnaire_.state() != QProcess::NotRunning) {
            gestionnaire_.terminate();
            if (!gestionnaire_.waitForFinished(5000))
                gestionnaire_.kill();
            gestionnaire_.waitForFinished(5000);
        }
    }

    // Starts it and waits until it has started up, as on a desktop where it is up long
    // before any program: a window mapped while it still starts up may be managed with
    // the size it had when created. False with the reason otherwise.
    bool Demarrer(const ServeurX& x, const QString& maison, QString& erreur)
    {
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (openbox.isEmpty()) {
            erreur = QStringLiteral("openbox is not installed (scripts/deps.sh installs it)");
            return false;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), x.Affichage());
        env.insert(QStringLiteral("HOME"), maison); // no settings of the person running the tests
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), maison + QStringLiteral("/config"));
        gestionnaire_.setProcessEnvironment(env);
        gestionnaire_.setStandardOutputFile(QProcess::nullDevice());
        gestionnaire_.setStandardErrorFile(QProcess::nullDevice());
        // It runs the command once its start-up is over.
        const QString pret = maison + QStringLiteral("/openbox-pret");
        gestionnaire_.start(openbox, {QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                                      QStringLiteral("touch ") + pret});
        if (!gestionnaire_.waitForStarted(10000)) {
            erreur = QStringLiteral("openbox did not start");
            return false;
        }
        for (int essai = 0; essai < 600; ++essai) {
            if (QFile::exists(pret))
                return true;
            if (gestionnaire_.state() == QProcess::NotRunning)
                break;
            QThread::msleep(50);
        }
        erreur = QStringLiteral("openbox did not finish starting up");
        return false;
    }

private:
    QProcess gestionnaire_;
};

// The program copied into a folder of its own, with a home of its own, on the server.
class Pilote {
public:
    explicit Pilote(const ServeurX& x) : x_(x) {}

    QString Dossier() const { return dossier_.path(); }
    QString Erreur() const { return erreur_; }

    QProcessEnvironment Environnement() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), x_.Affichage());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // A settings file that went anywhere but the program's folder would be seen here.
        env.insert(QStringLiteral("HOME"), dossier_.filePath(QStringLiteral("maison")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dossier_.filePath(QStringLiteral("config")));
        if (ajustement_)
            ajustement_(env);
        return env;
    }

    // Changes what the program and the tools find in their environment.
    void Ajuster(std::function<void(QProcessEnvironment&)> ajustement) { ajustement_ = std::move(ajustement); }

    // Copies the program and starts it; false with Erreur() on failure.
    bool Lancer(const QString& original, QProcess& jeu)
    {
        if (!dossier_.isValid() || !QDir(dossier_.path()).mkpath(QStringLiteral("maison")))
            return Echec(QStringLiteral("no temporary folder"));
        const QString programme = dossier_.filePath(QStringLiteral("voriko-zentap"));
        if (!QFile::copy(original, programme))
            return Echec(QStringLiteral("cannot copy ") + original);
        jeu.setProcessEnvironment(Environnement());
        jeu.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        jeu.start(programme, QStringList());
        if (!jeu.waitForStarted(10000))
            return Echec(QStringLiteral("the program did not start"));
        return true;
    }

    // Runs a tool on the display; its output, or nullopt with Erreur() set.
    std::optional<QByteArray> Outil(const QString& nom, const QStringList& arguments, int delaiMs = 20000)
    {
        QProcess outil;
        outil.setProcessEnvironment(Environnement());
        outil.start(nom, arguments);
        const QString commande = nom + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
        if (!outil.waitForFinished(delaiMs)) {
            outil.kill();
            outil.waitForFinished(2000);
            Echec(commande + QStringLiteral(": no answer"));
            return std::nullopt;
        }
        if (outil.exitStatus() != QProcess::NormalExit || outil.exitCode() != 0) {
            Echec(commande + QStringLiteral(": ") + QString::fromLocal8Bit(outil.readAllStandardError()));
            return std::nullopt;
        }
        return outil.readAllStandardOutput();
    }
    bool Xdotool(const QStringList& arguments) { return Outil(QStringLiteral("xdotool"), arguments).has_value(); }

    // The window of that title once it is shown, focused; its id.
    std::optional<QString> Fenetre(const QString& titre)
    {
        const auto trouve = Outil(QStringLiteral("xdotool"),
                                  {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                   QStringLiteral("--name"), QLatin1Char('^') + titre + QLatin1Char('$')},
                                  60000);
        if (!trouve)
            return std::nullopt;
        const QString id = QString::fromLatin1(trouve->split('\n').first().trimmed());
        // Shortcut keys need the focus; without a window manager nobody else gives it.
        if (id.isEmpty() || !Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id}))
            return std::nullopt;
        return id;
    }

    std::optional<Rectangle> Geometrie(const QString& fenetre)
    {
        const auto sortie = Outil(QStringLiteral("xdotool"),
                                  {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), fenetre});
        if (!sortie)
            return std::nullopt;
        Rectangle r;
        for (const QByteArray& ligne : sortie->split('\n')) {
            const QList<QByteArray> cle = ligne.split('=');
            if (cle.size() != 2)
                continue;
            const int v = cle[1].toInt();
            if (cle[0] == "X")
                r.gauche = v;
            else if (cle[0] == "Y")
                r.haut = v;
            else if (cle[0] == "WIDTH")
                r.largeur = v;
            else if (cle[0] == "HEIGHT")
                r.hauteur = v;
        }
        if (r.largeur <= 0 || r.hauteur <= 0)
            return std::nullopt;
        return r;
    }

    // The 32-bit values of a window's property (an atom's name for atoms), or an empty
    // list where the window has no such property.
    std::optional<QList<QByteArray>> Propriete(const QString& fenetre, const char* nom)
    {
        const auto sortie = Outil(QStringLiteral("xprop"), {QStringLiteral("-id"), fenetre, QString::fromLatin1(nom)});
        if (!sortie)
            return std::nullopt;
        const int egal = sortie->indexOf('=');
        if (egal < 0)
            return QList<QByteArray>(); // "not found"
        QList<QByteArray> valeurs;
        for (const QByteArray& v : sortie->mid(egal + 1).split(','))
            valeurs.push_back(v.trimmed());
        return valeurs;
    }

    // The whole screen as 8-bit RGB triplets.
    std::optional<QByteArray> Ecran()
    {
        auto rgb = Outil(QStringLiteral("import"),
                         {QStringLiteral("-silent"), QStringLiteral("-window"), QStringLiteral("root"),
                          QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("rgb:-")});
        if (rgb && rgb->size() != qsizetype(x_.Largeur()) * x_.Hauteur() * 3) {
            Echec(QStringLiteral("a screen of %1 bytes").arg(rgb->size()));
            return std::nullopt;
        }
        return rgb;
    }

    quint32 Pixel(const QByteArray& ecran, int x, int y) const
    {
        const auto* p = reinterpret_cast<const uchar*>(ecran.constData()) + 3 * (qsizetype(y) * x_.Largeur() + x);
        return quint32(p[0]) << 16 | quint32(p[1]) << 8 | p[2];
    }

    // The board is the largest area of one colour in the window: the longest run of one
    // colour down a column just inside its left edge, then across at its top.
    std::optional<Rectangle> TrouverPlateau(const QByteArray& ecran, const Rectangle& fenetre) const
    {
        const int x = fenetre.gauche + fenetre.largeur * 25 / 1000 + 3;
        int meilleurDebut = 0, meilleureLongueur = 0;
        for (int y = fenetre.haut, debut = fenetre.haut; y < fenetre.haut + fenetre.hauteur; ++y) {
            if (Pixel(ecran, x, y) != Pixel(ecran, x, debut))
                debut = y;
            if (y - debut + 1 > meilleureLongueur) {
                meilleureLongueur = y - debut + 1;
                meilleurDebut = debut;
            }
        }
        if (meilleureLongueur < fenetre.hauteur / 2)
            return std::nullopt;
        const int y = meilleurDebut + 2;
        const quint32 fond = Pixel(ecran, x, y);
        int gauche = x, droite = x;
        while (gauche > fenetre.gauche && Pixel(ecran, gauche - 1, y) == fond)
            --gauche;
        while (droite + 1 < fenetre.gauche + fenetre.largeur && Pixel(ecran, droite + 1, y) == fond)
            ++droite;
        return Rectangle{gauche, meilleurDebut, droite - gauche + 1, meilleureLongueur};
    }

    // Waits for the board to stand on screen; the screen then.
    std::optional<std::pair<Rectangle, QByteArray>> AttendrePlateau(const Rectangle& fenetre)
    {
        for (int essai = 0; essai < 50; ++essai) {
            auto ecran = Ecran();
            if (!ecran)
                return std::nullopt;
            if (auto plateau = TrouverPlateau(*ecran, fenetre))
                return std::make_pair(*plateau, *ecran);
            QThread::msleep(200);
        }
        Echec(QStringLiteral("no board on screen"));
        return std::nullopt;
    }

    // Clicks figures from the middle outwards until one shows a change on screen: the
    // first that belongs to a group shows its selection; a lone one shows nothing.
    bool CliquerJusquASelection(const Rectangle& plateau, const QByteArray& avant)
    {
        const int pas = plateau.largeur / 11; // near enough to find a 32-pixel figure's middle
        const int marge = 8;                  // 120 twips at 96 DPI
        const std::vector<std::pair<int, int>> cellules = {{5, 5}, {6, 4}, {4, 6}, {7, 5}, {5, 7}, {6, 6},
                                                           {3, 4}, {8, 3}, {2, 5}, {9, 6}, {5, 2}, {6, 8}};
        for (const auto& [rangee, colonne] : cellules) {
            const int x = plateau.gauche + marge + colonne * pas + 16;
            const int y = plateau.haut + marge + rangee * pas + 16;
            if (!Xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(x),
                          QString::number(y), QStringLiteral("click"), QStringLiteral("1")}))
                return false;
            for (int attente = 0; attente < 15; ++attente) {
                QThread::msleep(100);
                auto ecran = Ecran();
                if (!ecran)
                    return false;
                if (*ecran != avant)
                    return true;
            }
        }
        return Echec(QStringLiteral("no click on a figure showed a selection"));
    }

private:
    bool Echec(const QString& erreur)
    {
        erreur_ = erreur;
        return false;
    }

    const ServeurX& x_;
    QTemporaryDir dossier_;
    QString erreur_;
    std::function<void(QProcessEnvironment&)> ajustement_;
};

// Weston, the reference Wayland compositor, without a screen (headless, drawn in memory)
// and with XWayland, as a Wayland desktop runs X11 programs; in a runtime folder of its own.
class Weston {
public:
    Weston() = default;
    Weston(const Weston&) = delete;
    Weston& operator=(const Weston&) = delete;
    ~Weston()
    {
        if (weston_.state() != QProcess::NotRunning) {
            weston_.terminate();
            if (!weston_.waitForFinished(5000))
                weston_.kill();
            weston_.waitForFinished(5000);
        }
    }

    // Starts it and waits until it serves Wayland and X11; false with the reason otherwise.
    bool Demarrer(QString& erreur)
    {
        const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
        if (weston.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("Xwayland")).isEmpty()) {
            erreur = QStringLiteral("weston or Xwayland is not installed (scripts/deps.sh installs them)");
            return false;
        }
        if (!dossier_.isValid() || !QDir(dossier_.path()).mkpath(QStringLiteral("run")) ||
            !QFile::setPermissions(Execution(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ExeOwner)) {
            erreur = QStringLiteral("no runtime folder");
            return false;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Execution());
        weston_.setProcessEnvironment(env);
        weston_.setProcessChannelMode(QProcess::MergedChannels);
        weston_.setStandardOutputFile(dossier_.filePath(QStringLiteral("weston.log")));
        // --debug lets a client take screenshots.
        weston_.start(weston, {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--use-pixman"),
                               QStringLiteral("--xwayland"), QStringLiteral("--debug"),
                               QStringLiteral("--socket=") + Socket(), QStringLiteral("--width=1280"),
                               QStringLiteral("--height=1024"), QStringLiteral("--idle-time=0")});
        if (!weston_.waitForStarted(10000)) {
            erreur = QStringLiteral("weston did not start");
            return false;
        }
        static const QRegularExpression ecoute(QStringLiteral("listening on display (:[0-9]+)"));
        for (int essai = 0; essai < 600; ++essai) {
            QFile journal(dossier_.filePath(QStringLiteral("weston.log")));
            if (journal.open(QIODevice::ReadOnly)) {
                const QRegularExpressionMatch trouve = ecoute.match(QString::fromLocal8Bit(journal.readAll()));
                if (trouve.hasMatch() && QFile::exists(Execution() + QLatin1Char('/') + Socket())) {
                    affichageX_ = trouve.captured(1);
                    return true;
                }
            }
            if (weston_.state() == QProcess::NotRunning)
                break;
            QThread::msleep(50);
        }
        erreur = QStringLiteral("weston serves no Wayland socket or X display");
        return false;
    }

    QString Socket() const { return QStringLiteral("vz-wayland"); }
    QString Execution() const { return dossier_.filePath(QStringLiteral("run")); }
    QString AffichageX() const { return affichageX_; }

    // What a program finds on a Wayland desktop: Wayland, and X11 unless sansX.
    void Environnement(QProcessEnvironment& env, bool sansX) const
    {
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Execution());
        env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), Socket());
        if (sansX)
            env.remove(QStringLiteral("DISPLAY"));
        else
            env.insert(QStringLiteral("DISPLAY"), affichageX_);
    }

    // The whole output, as the compositor draws it.
    std::optional<QImage> Ecran()
    {
        QTemporaryDir ici;
        QProcess photo;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        Environnement(env, true);
        photo.setProcessEnvironment(env);
        photo.setWorkingDirectory(ici.path());
        photo.start(QStringLiteral("weston-screenshooter"), QStringList());
        if (!photo.waitForFinished(20000) || photo.exitCode() != 0)
            return std::nullopt;
        const QStringList images = QDir(ici.path()).entryList({QStringLiteral("*.png")});
        if (images.isEmpty())
            return std::nullopt;
        QImage image(QDir(ici.path()).filePath(images.first()));
        if (image.isNull())
            return std::nullopt;
        return image;
    }

private:
    QProcess weston_;
    QTemporaryDir dossier_;
    QString affichageX_;
};

} // namespace vz::e2e
