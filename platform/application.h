// Application facts: title, version, the program's folder, and the end of the program.
#pragma once

#include <string>

class QApplication;

namespace vz {

inline constexpr char kTitreApplication[] = "Voriko Zentap";
inline constexpr int kVersionMajeure = 1;
inline constexpr int kVersionMineure = 2;
inline constexpr int kVersionRevision = 6;

// The folder that holds the settings file: the executable's folder while it can be
// written, otherwise the per-user configuration folder.
std::string DossierProgramme();

// Names, version, French for Qt's own dialogs, and the one style the program is drawn
// in, so that it looks alike on every desktop.
void PreparerApplication(QApplication& application);

// Ends the program at once with status 0: no further handler runs, nothing is saved.
[[noreturn]] void TerminerProgramme();

} // namespace vz
