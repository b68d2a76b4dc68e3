// What assistive tools see of a link label: a link named by its text, that their press action opens.
#pragma once

namespace vz {

// Installs the factory that gives EtiquetteLien its interface. A label would otherwise
// read as static text: a screen reader would neither say "link" nor offer to open it.
void InstallerLienAccessible();

} // namespace vz
