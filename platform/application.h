// Application facts: title, version, the program's folder, and the end of the program.
#pragma once

#include <string>

class QApplication;

namespace vz {

inline constexpr char kTitreApplication[] = "Voriko Zentap";
inline constexpr int kVersionMajeure = 1;
inline constexpr int kVersionMineure = 2;
inline constexpr int kVersionRevision = 6;

// Which windowing platform Qt takes when the application object is made: X11 where an X
// server answers (XWayland on a Wayland desktop), Wayland only where none does. The
// window is drawn for X11: its frame, its fixed size and its place are the window
// manager's there, while on Wayland Qt draws a title bar of its own and the compositor
// places the window. A platform the player names in QT_QPA_PLATFORM stands.
class ChoixPlateforme {
public:
    // Before the application object: puts the choice in the environment, where Qt reads it.
    ChoixPlateforme();
    // Once the application object exists: takes the choice back out, so that the
    // programs the game starts (the browser) choose for themselves.
    void Oublier();

private:
    bool pose_ = false;
};

// The folder that holds the settings file: the executable's folder while it can be
// written, otherwise the per-user configuration folder.
std::string DossierProgramme();

// Names, version, French for Qt's own dialogs, and the one style the program is drawn
// in, so that it looks alike on every desktop.
void PreparerApplication(QApplication& application);

// Ends the program at once with status 0: no further handler runs, nothing is saved.
[[noreturn]] void TerminerProgramme();

} // namespace vz
