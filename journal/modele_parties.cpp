// The table of games and its filter.
#include "modele_parties.h"

#include <QDateTime>

#include <cmath>

namespace vz {

using historique::Etat;

QString DateLisible(const std::string& iso)
{
    const QDateTime quand = QDateTime::fromString(QString::fromStdString(iso), Qt::ISODate);
    if (!quand.isValid())
        return QString::fromStdString(iso);
    return quand.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

ModeleParties::ModeleParties(QObject* parent) : QAbstractTableModel(parent) {}

void ModeleParties::Definir(std::vector<historique::Partie> parties, std::map<std::uint32_t, int> meilleures)
{
    beginResetModel();
    parties_ = std::move(parties);
    meilleures_ = std::move(meilleures);
    endResetModel();
}

void ModeleParties::NoterMeilleure(std::uint32_t donne, int score)
{
    const auto [place, nouvelle] = meilleures_.try_emplace(donne, score);
    if (!nouvelle && place->second >= score)
        return;
    place->second = score;
    for (std::size_t i = 0; i < parties_.size(); ++i) {
        if (parties_[i].donne == donne) {
            const QModelIndex cellule = index(static_cast<int>(i), PourcentMeilleur);
            emit dataChanged(cellule, cellule);
        }
    }
}

std::optional<int> ModeleParties::Meilleure(std::uint32_t donne) const
{
    const auto place = meilleures_.find(donne);
    if (place == meilleures_.end())
        return std::nullopt;
    return place->second;
}

int ModeleParties::LigneDe(const std::string& cle) const
{
    for (std::size_t i = 0; i < parties_.size(); ++i) {
        if (parties_[i].cle == cle)
            return static_cast<int>(i);
    }
    return -1;
}

std::optional<int> ModeleParties::Pourcentage(const historique::Partie& partie) const
{
    const std::optional<int> meilleure = Meilleure(partie.donne);
    if (!meilleure || *meilleure <= 0)
        return std::nullopt;
    return static_cast<int>(std::lround(100.0 * partie.score / *meilleure));
}

int ModeleParties::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(parties_.size());
}

int ModeleParties::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : NombreColonnes;
}

QVariant ModeleParties::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const historique::Partie& p = Partie(index.row());
    // -1 where the deal's best is unknown (an optional here trips a false warning of g++ 12).
    const int pourcent = index.column() == PourcentMeilleur ? Pourcentage(p).value_or(-1) : -1;
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Date:
            return DateLisible(p.debut);
        case Donne:
            return p.duJour ? QStringLiteral("%1 (du jour)").arg(p.donne) : QString::number(p.donne);
        case Score:
            return p.score;
        case Restantes:
            return p.restantes;
        case Fin:
            return QString::fromUtf8(historique::TexteEtat(p.etat));
        case Indice:
            return p.indice ? QStringLiteral("oui") : QStringLiteral("non");
        case PourcentMeilleur:
            return pourcent >= 0 ? QStringLiteral("%1 %").arg(pourcent) : QString();
        }
        break;
    case RoleTri:
        switch (index.column()) {
        case Date:
            return QString::fromStdString(p.debut);
        case Donne:
            return static_cast<qulonglong>(p.donne);
        case Score:
            return p.score;
        case Restantes:
            return p.restantes;
        case Fin:
            return QString::fromUtf8(historique::TexteEtat(p.etat));
        case Indice:
            return p.indice;
        case PourcentMeilleur:
            return pourcent;
        }
        break;
    case Qt::TextAlignmentRole:
        if (index.column() == Date || index.column() == Fin || index.column() == Indice)
            return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::ToolTipRole:
        if (index.column() == Score && p.annulations > 0) {
            return p.annulations == 1
                       ? QStringLiteral("1 coup annulé : le total garde ses points")
                       : QStringLiteral("%1 coups annulés : le total garde leurs points").arg(p.annulations);
        }
        if (index.column() == PourcentMeilleur && pourcent >= 0)
            return QStringLiteral("Meilleur trouvé : %1").arg(*Meilleure(p.donne));
        break;
    default:
        break;
    }
    return {};
}

QVariant ModeleParties::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Date:
        return QStringLiteral("Date et heure");
    case Donne:
        return QStringLiteral("Donne");
    case Score:
        return QStringLiteral("Score");
    case Restantes:
        return QStringLiteral("Figures restantes");
    case Fin:
        return QStringLiteral("Fin");
    case Indice:
        return QStringLiteral("Indice");
    case PourcentMeilleur:
        return QStringLiteral("% du meilleur trouvé");
    }
    return {};
}

FiltreParties::FiltreParties(QObject* parent) : QSortFilterProxyModel(parent)
{
    setSortRole(ModeleParties::RoleTri);
}

void FiltreParties::Choisir(Choix choix, std::uint32_t donne)
{
    if (choix == choix_ && donne == donne_)
        return; // nothing to sort again, nor for assistive tools to hear as a change
    choix_ = choix;
    donne_ = donne;
    invalidateFilter();
}

bool FiltreParties::filterAcceptsRow(int ligne, const QModelIndex&) const
{
    const auto* modele = static_cast<const ModeleParties*>(sourceModel());
    const historique::Partie& p = modele->Partie(ligne);
    switch (choix_) {
    case Choix::Toutes:
        return true;
    case Choix::Terminees:
        return p.etat == Etat::Terminee;
    case Choix::CetteDonne:
        return p.donne == donne_;
    }
    return true;
}

} // namespace vz
