// The CSV export of the history.
#include "export_csv.h"

#include "history/liste_parties.h"

#include <QFileInfo>
#include <QSaveFile>

namespace vz {

// Example: the field a"b becomes "a""b" (outer quotes added, inner quote doubled), while ab stays
// ab.
std::string ChampCsv(std::string_view champ)
{
    if (champ.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(champ);
    std::string cite = "\"";
    for (const char c : champ) {
        // RFC 4180 escapes a quote inside a quoted field by writing it twice.
        if (c == '"')
            cite += '"';
        cite += c;
    }
    return cite + '"';
}

std::string EnTeteCsv()
{
    return "début,fin,donne,donne du jour,score,figures restantes,fin de partie,indice,"
           "coups annulés,meilleur trouvé,% du meilleur trouvé,coups\r\n";
}

// An unknown best leaves both best and percent fields empty, so the row keeps its twelve fields.
std::string LigneCsv(const historique::Partie& p, std::optional<int> meilleure)
{
    const std::optional<int> pourcent = historique::PourcentDuMeilleur(p, meilleure);
    const std::string champs[] = {
        p.debut,
        p.fin,
        std::to_string(p.donne),
        p.duJour ? "oui" : "non",
        std::to_string(p.score),
        std::to_string(p.restantes),
        historique::TexteEtat(p.etat),
        p.indice ? "oui" : "non",
        std::to_string(p.annulations),
        meilleure ? std::to_string(*meilleure) : std::string(),
        pourcent ? std::to_string(*pourcent) : std::string(), // as the table shows it, without " %"
        p.coups,
    };
    std::string ligne;
    bool premier = true;
    // A comma goes before every field but the first, so no row starts or ends with one.
    for (const std::string& champ : champs) {
        if (!premier)
            ligne += ',';
        ligne += ChampCsv(champ);
        premier = false;
    }
    return ligne + "\r\n";
}

std::optional<QString> EcrireCsv(const QString& chemin, const std::function<bool(std::string& lignes)>& suite)
{
    const QString nom = QFileInfo(chemin).fileName();
    QSaveFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly))
        return QStringLiteral("Le fichier %1 n'a pas pu être créé : %2").arg(nom, fichier.errorString());
    // The header row opens the buffer, so it is written with the first batch even if suite adds
    // nothing.
    std::string lignes = EnTeteCsv();
    bool encore = true;
    while (true) {
        // Once suite has returned false it is never called again; the loop only writes what
        // remains and leaves.
        if (encore)
            encore = suite(lignes);
        // The buffer is written once it reaches 65536 bytes, or at the end whatever its size, even
        // empty.
        if (lignes.size() >= (1u << 16) || !encore) {
            // QSaveFile can report success on a full disk: every write and the flush are checked.
            const auto taille = static_cast<qint64>(lignes.size());
            if (fichier.write(lignes.data(), taille) != taille) {
                const QString erreur = fichier.errorString();
                // Cancelling leaves any file already at the path as it was.
                fichier.cancelWriting();
                return QStringLiteral("Le fichier %1 n'a pas pu être écrit : %2").arg(nom, erreur);
            }
            lignes.clear();
        }
        if (!encore)
            break;
    }
    if (!fichier.flush()) {
        const QString erreur = fichier.errorString();
        fichier.cancelWriting();
        return QStringLiteral("Le fichier %1 n'a pas pu être écrit : %2").arg(nom, erreur);
    }
    // Only this commit replaces the target file.
    if (!fichier.commit())
        return QStringLiteral("Le fichier %1 n'a pas pu être enregistré : %2").arg(nom, fichier.errorString());
    return std::nullopt;
}

} // namespace vz
