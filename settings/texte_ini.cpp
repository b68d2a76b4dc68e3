// Text of the settings file: UTF-8 when valid, Windows-1252 otherwise.
#include "texte_ini.h"

#include <cstdint>

namespace vz {

namespace {

// Windows-1252 0x80..0x9F; the five holes map to the C1 controls of the same number,
// as the system's own conversion does.
constexpr char16_t kCp1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void AjouteUtf8(std::string& sortie, char32_t c)
{
    if (c < 0x80) {
        sortie += static_cast<char>(c);
    } else if (c < 0x800) {
        sortie += static_cast<char>(0xC0 | (c >> 6));
        sortie += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        sortie += static_cast<char>(0xE0 | (c >> 12));
        sortie += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        sortie += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

bool EstUtf8(std::string_view octets)
{
    std::size_t i = 0;
    while (i < octets.size()) {
        const auto o = static_cast<std::uint8_t>(octets[i]);
        std::size_t suite;
        char32_t c;
        char32_t minimum;
        if (o < 0x80) {
            ++i;
            continue;
        } else if ((o & 0xE0) == 0xC0) {
            suite = 1, c = o & 0x1F, minimum = 0x80;
        } else if ((o & 0xF0) == 0xE0) {
            suite = 2, c = o & 0x0F, minimum = 0x800;
        } else if ((o & 0xF8) == 0xF0) {
            suite = 3, c = o & 0x07, minimum = 0x10000;
        } else {
            return false;
        }
        if (octets.size() - i - 1 < suite)
            return false;
        for (std::size_t k = 1; k <= suite; ++k) {
            const auto s = static_cast<std::uint8_t>(octets[i + k]);
            if ((s & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (s & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if (c < minimum || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
            return false;
        i += suite + 1;
    }
    return true;
}

std::string VersUtf8(std::string_view octets)
{
    if (EstUtf8(octets))
        return std::string(octets);
    std::string sortie;
    sortie.reserve(octets.size() * 2);
    for (char octet : octets) {
        const auto o = static_cast<std::uint8_t>(octet);
        if (o >= 0x80 && o < 0xA0)
            AjouteUtf8(sortie, kCp1252[o - 0x80]);
        else
            AjouteUtf8(sortie, o); // ASCII and Latin-1 agree with Windows-1252 here
    }
    return sortie;
}

} // namespace vz
