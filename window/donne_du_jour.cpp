// The deal of the day.
#include "donne_du_jour.h"

namespace vz {

namespace {

std::tm Local(std::time_t instant)
{
    std::tm local{};
    localtime_r(&instant, &local);
    return local;
}

} // namespace

std::uint32_t NumeroDonneDuJour(std::time_t instant)
{
    const std::tm jour = Local(instant);
    return static_cast<std::uint32_t>((jour.tm_year + 1900) * 10000 + (jour.tm_mon + 1) * 100 + jour.tm_mday);
}

QString TexteDonneDuJour(std::time_t instant)
{
    static const char* const mois[] = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                                       "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
    const std::tm jour = Local(instant);
    const QString premier = jour.tm_mday == 1 ? QStringLiteral("1er") : QString::number(jour.tm_mday);
    return QStringLiteral("Donne du &jour (%1 %2 %3)")
        .arg(premier, QString::fromUtf8(mois[jour.tm_mon]), QString::number(jour.tm_year + 1900));
}

} // namespace vz
