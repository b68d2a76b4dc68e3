// The moving average and the progress in words.
#include "progression.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace vz {

namespace {

long Moyenne(std::vector<int>::const_iterator debut, std::vector<int>::const_iterator fin)
{
    const auto n = std::distance(debut, fin);
    return std::lround(std::accumulate(debut, fin, 0.0) / static_cast<double>(n));
}

} // namespace

std::vector<double> MoyenneMobile(const std::vector<int>& scores, int fenetre)
{
    std::vector<double> moyennes;
    moyennes.reserve(scores.size());
    double somme = 0;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        somme += scores[i];
        const std::size_t n = std::min<std::size_t>(i + 1, static_cast<std::size_t>(fenetre));
        if (i >= n)
            somme -= scores[i - n];
        moyennes.push_back(somme / static_cast<double>(n));
    }
    return moyennes;
}

static QString ResumeSansIndice(const std::vector<int>& scores, int total)
{
    const int n = std::max(total, static_cast<int>(scores.size()));
    if (n == 0)
        return QStringLiteral("Aucune partie terminée");
    if (n == 1)
        return QStringLiteral("1 partie terminée ; score : %1").arg(scores[0]);
    const QString debut = QStringLiteral("%1 parties terminées ; ").arg(n);
    if (n <= kFenetreMoyenne)
        return debut + QStringLiteral("moyenne : %1").arg(Moyenne(scores.begin(), scores.end()));
    const auto dernieres = scores.end() - kFenetreMoyenne;
    const long recente = Moyenne(dernieres, scores.end());
    const int avant = std::min({kFenetreMoyenne, n - kFenetreMoyenne, static_cast<int>(scores.size()) - kFenetreMoyenne});
    const long ancienne = Moyenne(dernieres - avant, dernieres);
    QString texte = debut + QStringLiteral("moyenne des %1 dernières : %2, ").arg(kFenetreMoyenne).arg(recente);
    if (avant == 1)
        return texte + QStringLiteral("celle d'avant : %1").arg(ancienne);
    return texte + QStringLiteral("des %1 d'avant : %2").arg(avant).arg(ancienne);
}

QString ResumeProgression(const std::vector<int>& scores, int total, int avecIndice)
{
    // The games left out, as Statistiques leaves them, said after the figures.
    const QString sans = avecIndice <= 0 ? QString()
                         : avecIndice == 1
                             ? QStringLiteral(" ; 1 partie terminée avec un indice n'est pas comptée")
                             : QStringLiteral(" ; %1 parties terminées avec un indice ne sont pas comptées").arg(avecIndice);
    return ResumeSansIndice(scores, total) + sans;
}

} // namespace vz
