// The design's font names mapped to the faces the scripts install.
#pragma once

#include <string_view>

#include <QFont>
#include <QString>

namespace vz {

// "MS Sans Serif" -> Liberation Sans, "Roman" -> Liberation Serif, "Script" and
// "Lucida Handwriting" -> Dancing Script; any other name is looked up as it is. A face
// that is not installed falls back to the generic family of its kind. Each name is
// resolved once and remembered.
QString FamillePolice(std::string_view nom);

// A font by design name and size in points.
QFont Police(std::string_view nom, double points, bool gras = false, bool italique = false);

} // namespace vz
