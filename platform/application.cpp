// Application facts on Qt and Linux.
// No display name is set: Qt would append it to every title, "Bonus" included.
#include "application.h"

#include "polices.h"

#include "settings/dossier.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace vz {

namespace {

std::string Environnement(const char* nom)
{
    const char* valeur = std::getenv(nom);
    return valeur ? std::string(valeur) : std::string();
}

// An icon of the style that is looked up only when it is first drawn or measured.
class IconeDifferee final : public QIconEngine {
public:
    IconeDifferee(const QStyle* style, QStyle::StandardPixmap quelle, Qt::LayoutDirection sens)
        : style_(style), quelle_(quelle)
    {
        option_.direction = sens;
    }

    QIconEngine* clone() const override { return new IconeDifferee(style_, quelle_, option_.direction); }
    void paint(QPainter* peintre, const QRect& zone, QIcon::Mode mode, QIcon::State etat) override
    {
        Icone().paint(peintre, zone, Qt::AlignCenter, mode, etat);
    }
    QPixmap pixmap(const QSize& taille, QIcon::Mode mode, QIcon::State etat) override
    {
        return Icone().pixmap(taille, mode, etat);
    }
    QPixmap scaledPixmap(const QSize& taille, QIcon::Mode mode, QIcon::State etat, qreal echelle) override
    {
        return Icone().pixmap(taille, echelle, mode, etat);
    }
    QSize actualSize(const QSize& taille, QIcon::Mode mode, QIcon::State etat) override
    {
        return Icone().actualSize(taille, mode, etat);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State etat) override
    {
        return Icone().availableSizes(mode, etat);
    }
    bool isNull() override { return Icone().isNull(); }

private:
    const QIcon& Icone()
    {
        if (!icone_)
            icone_ = style_->standardIcon(quelle_, &option_);
        return *icone_;
    }

    const QStyle* style_;
    QStyle::StandardPixmap quelle_;
    QStyleOption option_; // only its direction: the arrow points the way the text runs
    std::optional<QIcon> icone_;
};

// Fusion, except that the menu bar's overflow arrow is read only if it is ever shown:
// the menu bar asks for it when it is made, and finding its picture file loads every
// picture reader of Qt, a good part of the start-up, for an arrow the game's menus
// never need.
class StyleJeu final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap quelle, const QStyleOption* option, const QWidget* widget) const override
    {
        if (quelle == SP_ToolBarHorizontalExtensionButton || quelle == SP_ToolBarVerticalExtensionButton) {
            const Qt::LayoutDirection sens = option ? option->direction
                                             : widget ? widget->layoutDirection()
                                                      : QGuiApplication::layoutDirection();
            return QIcon(new IconeDifferee(baseStyle(), quelle, sens));
        }
        return QProxyStyle::standardIcon(quelle, option, widget);
    }
};

} // namespace

ChoixPlateforme::ChoixPlateforme()
{
    const char* donnee = std::getenv("QT_QPA_PLATFORM");
    if (donnee == nullptr || *donnee == '\0')
        pose_ = ::setenv("QT_QPA_PLATFORM", "xcb;wayland", 1) == 0;
}

void ChoixPlateforme::Oublier()
{
    if (pose_)
        ::unsetenv("QT_QPA_PLATFORM");
    pose_ = false;
}

std::string DossierProgramme()
{
    FaitsDossier faits;
    faits.dossierExecutable = QCoreApplication::applicationDirPath().toStdString();
    faits.executableModifiable = DossierModifiable(faits.dossierExecutable);
    faits.xdgConfigHome = Environnement("XDG_CONFIG_HOME");
    faits.home = Environnement("HOME");
    return DossierProgramme(faits);
}

void PreparerApplication(QApplication& application)
{
    QApplication::setApplicationName(QString::fromLatin1(kTitreApplication));
    QApplication::setApplicationVersion(
        QStringLiteral("%1.%2.%3").arg(kVersionMajeure).arg(kVersionMineure).arg(kVersionRevision));
    QApplication::setDesktopFileName(QStringLiteral("io.github.vorikozentap.VorikoZentap"));
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(new StyleJeu(style));
    QApplication::setFont(Police("MS Sans Serif", 9));

    // The game speaks French whatever the desktop's language: so do Qt's buttons.
    auto* traduction = new QTranslator(&application);
    if (traduction->load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(traduction);
    else
        delete traduction;
}

void TerminerProgramme()
{
    // _Exit, not exit(): the call comes from inside an event handler while the
    // application object still lives on main's stack, and tearing down Qt's globals
    // under it would be neither quick nor safe.
    std::fflush(nullptr);
    std::_Exit(0);
}

} // namespace vz
