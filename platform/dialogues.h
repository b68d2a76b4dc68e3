// Message boxes, pending events and the mouse pointer.
#pragma once

#include <QString>

class QWidget;

namespace vz {

enum class IconeMessage { Information, Exclamation };

// A modal box with the text, the icon, the title and one OK button; returns once it is
// closed. Carriage returns in the text break lines, as the game's messages expect.
void BoiteMessage(QWidget* parent, const QString& texte, IconeMessage icone, const QString& titre);

// A modal question with Yes and No buttons (French through Qt's translations), Yes
// the default and Escape for No; true for Yes.
bool BoiteQuestion(QWidget* parent, const QString& texte, const QString& titre);

// Lets the user-interface events waiting in the queue run, from inside a handler.
void TraiterEvenementsEnAttente();

// The screen's mouse pointer: the hourglass while work runs, then the default again.
void PointeurSablier();
void PointeurNormal();

} // namespace vz
