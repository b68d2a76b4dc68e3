// Application facts on Qt and Linux.
// No display name is set: Qt would append it to every title, "Bonus" included.
#include "application.h"

#include "polices.h"

#include "settings/dossier.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>

namespace vz {

namespace {

std::string Environnement(const char* nom)
{
    const char* valeur = std::getenv(nom);
    return valeur ? std::string(valeur) : std::string();
}

} // namespace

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
    QApplication::setDesktopFileName(QStringLiteral("voriko-zentap"));
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(style);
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
