// The CSV export of the history.
#include "export_csv.h"

#include <QByteArray>
#include <QFileInfo>
#include <QSaveFile>

namespace vz {

std::string ChampCsv(std::string_view champ)
{
    if (champ.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(champ);
    std::string cite = "\"";
    for (const char c : champ) {
        if (c == '"')
            cite += '"';
        cite += c;
    }
    return cite + '"';
}

std::string TexteCsv(const std::vector<historique::Partie>& parties, const std::map<std::uint32_t, int>& meilleures)
{
    std::string texte = "début,fin,donne,donne du jour,score,figures restantes,fin de partie,indice,"
                        "coups annulés,meilleur trouvé,coups\r\n";
    for (const historique::Partie& p : parties) {
        const auto meilleure = meilleures.find(p.donne);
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
            meilleure != meilleures.end() ? std::to_string(meilleure->second) : std::string(),
            p.coups,
        };
        bool premier = true;
        for (const std::string& champ : champs) {
            if (!premier)
                texte += ',';
            texte += ChampCsv(champ);
            premier = false;
        }
        texte += "\r\n";
    }
    return texte;
}

std::optional<QString> EcrireFichier(const QString& chemin, const QByteArray& contenu)
{
    const QString nom = QFileInfo(chemin).fileName();
    QSaveFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly))
        return QStringLiteral("Le fichier %1 n'a pas pu être créé : %2").arg(nom, fichier.errorString());
    // QSaveFile can report success on a full disk: every write and the flush are checked.
    if (fichier.write(contenu) != contenu.size() || !fichier.flush()) {
        const QString erreur = fichier.errorString();
        fichier.cancelWriting();
        return QStringLiteral("Le fichier %1 n'a pas pu être écrit : %2").arg(nom, erreur);
    }
    if (!fichier.commit())
        return QStringLiteral("Le fichier %1 n'a pas pu être enregistré : %2").arg(nom, fichier.errorString());
    return std::nullopt;
}

} // namespace vz
