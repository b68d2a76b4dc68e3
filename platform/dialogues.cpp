// Message boxes, pending events and the pointer on Qt Widgets.
#include "dialogues.h"

#include <QApplication>
#include <QMessageBox>

namespace vz {

void BoiteMessage(QWidget* parent, const QString& texte, IconeMessage icone, const QString& titre)
{
    QString lignes = texte;
    lignes.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lignes.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox boite(icone == IconeMessage::Information ? QMessageBox::Information : QMessageBox::Warning,
                      titre, lignes, QMessageBox::Ok, parent);
    boite.setTextFormat(Qt::PlainText); // a path or a name is never read as markup
    boite.exec();
}

bool BoiteQuestion(QWidget* parent, const QString& texte, const QString& titre)
{
    QMessageBox boite(QMessageBox::Question, titre, texte, QMessageBox::Yes | QMessageBox::No, parent);
    boite.setTextFormat(Qt::PlainText);
    boite.setDefaultButton(QMessageBox::Yes);
    boite.setEscapeButton(QMessageBox::No);
    return boite.exec() == QMessageBox::Yes;
}

void TraiterEvenementsEnAttente()
{
    QCoreApplication::processEvents();
}

void PointeurSablier()
{
    // One hourglass at a time: a second call must not need a second restore.
    const QCursor* actuel = QApplication::overrideCursor();
    if (actuel && actuel->shape() == Qt::WaitCursor)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void PointeurNormal()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace vz
