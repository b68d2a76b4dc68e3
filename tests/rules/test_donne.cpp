// Deals by number: a number always deals the same board, and a typed number is read strictly.
#include "dessins.h"

#include "rules/donne.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace vz::test {
namespace {

// Pinned boards: a change of generator, of how a draw is made of its output, or of the
// quota rule deals other boards for the numbers players share, and fails here. The last
// rows show the quota: colours that reached 27 no longer appear.
TEST(Donne, UnNumeroDonneToujoursLaMemeGrille)
{
    struct Cas {
        std::uint32_t numero;
        const char* grille;
    };
    const Cas cas[] = {
        {1, R"(
            11312531341
            34232253224
            32211144423
            21352125231
            35455143341
            31111111253
            51444533254
            33344344542
            11344214355
            44541525123
            44312423225
            32222555555
        )"},
        {1234567, R"(
            54411132111
            12111113515
            34421441125
            43241335245
            24434542142
            13512554155
            54515522243
            32144144442
            23331252252
            14434124553
            22253555523
            32552333333
        )"},
        {4294967295u, R"(
            25532231225
            23431413544
            44143415111
            43244513314
            31212144254
            43353535455
            45321221214
            52411525444
            14555122542
            35254412252
            21333223233
            51311335315
        )"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(TexteCouleurs(DonneNumero(c.numero)), Dessin(c.grille)) << c.numero;
}

// Only plain decimal digits in range: what a player might type or paste by mistake is
// refused, never wrapped round or cut to a number nobody asked for.
TEST(Donne, LireNumeroDonne)
{
    struct Cas {
        std::string_view texte;
        std::optional<std::uint32_t> numero;
    };
    const Cas cas[] = {
        {"1", 1},
        {"1234567", 1234567},
        {"4294967295", kDonneMax},
        {"007", 7},
        {"000000000004294967295", kDonneMax}, // leading zeros, however many
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"12a", std::nullopt},
        {"0", std::nullopt},
        {"0000", std::nullopt},
        {"4294967296", std::nullopt},         // one past the largest
        {"18446744073709551617", std::nullopt}, // 2^64 + 1: would wrap to 1 in 64 bits
        {"99999999999999999999999", std::nullopt},
        {" 12", std::nullopt},
        {"12 ", std::nullopt},
        {"1 234 567", std::nullopt},
        {"1\u00a0234", std::nullopt}, // no-break space, as grouping is often written
        {"+12", std::nullopt},
        {"-12", std::nullopt},
        {"1.5", std::nullopt},
        {"0x10", std::nullopt},
        {"1e3", std::nullopt},
        {std::string_view("12\0" "3", 4), std::nullopt},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(LireNumeroDonne(c.texte), c.numero) << '"' << c.texte << '"';
}

} // namespace
} // namespace vz::test
