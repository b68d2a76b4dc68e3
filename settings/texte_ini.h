// Text of the settings file: UTF-8 when valid, Windows-1252 otherwise.
#pragma once

#include <string>
#include <string_view>

namespace vz {

bool EstUtf8(std::string_view octets);

// Bytes as the file holds them, to UTF-8: valid UTF-8 is kept as it is, anything else
// is read as Windows-1252 (files carried over from another system).
std::string VersUtf8(std::string_view octets);

} // namespace vz
