// The numeric test the load sequence applies to stored texts.
#pragma once

#include <optional>
#include <string_view>

namespace vz {

// The value of a text that reads as a number: blanks around, an optional sign, decimal
// digits with an optional fraction after "." or ",". Empty text, words, hexadecimal and
// exponents are not numbers.
std::optional<double> ValeurNumerique(std::string_view texte);

inline bool EstNumerique(std::string_view texte)
{
    return ValeurNumerique(texte).has_value();
}

} // namespace vz
