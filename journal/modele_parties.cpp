// The table of games, read on demand.
#include "modele_parties.h"

#include <QDateTime>

#include <algorithm>

namespace vz {

using historique::Listee;
using historique::Tri;

// Maps a table column to the history's sort key. Any column not listed, Date among them, sorts by
// date: column Restantes gives Tri::Restantes, and column Date falls to the default.
Tri TriDeColonne(int colonne)
{
    switch (colonne) {
    case ModeleParties::Donne:
        return Tri::Donne;
    case ModeleParties::Score:
        return Tri::Score;
    case ModeleParties::Restantes:
        return Tri::Restantes;
    case ModeleParties::Fin:
        return Tri::Fin;
    case ModeleParties::Indice:
        return Tri::Indice;
    case ModeleParties::PourcentMeilleur:
        return Tri::PourcentMeilleur;
    default:
        return Tri::Date;
    }
}

// Reads the stored ISO timestamp and shows it in local time as dd/MM/yyyy HH:mm. Text that does
// not parse is shown as it was stored, so the cell is never blank.
QString DateLisible(const std::string& iso)
{
    const QDateTime quand = QDateTime::fromString(QString::fromStdString(iso), Qt::ISODate);
    if (!quand.isValid())
        return QString::fromStdString(iso);
    return quand.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

// Unlike DateLisible, text that does not parse gives an empty string here, not the raw text.
QString JourLisible(const std::string& iso)
{
    const QDateTime quand = QDateTime::fromString(QString::fromStdString(iso), Qt::ISODate);
    return quand.isValid() ? quand.toLocalTime().toString(QStringLiteral("dd/MM")) : QString();
}

ModeleParties::ModeleParties(QObject* parent) : QAbstractTableModel(parent) {}

ModeleParties::~ModeleParties() = default;

// Resets the whole model around the swap, so views drop every row and the cached pages go with it.
// If the order cannot be read, the table stays empty and erreur_ keeps the reason.
void ModeleParties::Definir(std::unique_ptr<historique::ListeParties> liste)
{
    beginResetModel();
    liste_ = std::move(liste);
    ids_.clear();
    OublierPages();
    if (liste_) {
        liste_->Change(); // what is read now is the mark to compare with
        if (auto ids = LireOrdre())
            ids_ = std::move(*ids);
    }
    endResetModel();
}

// With no list there is nothing to show, and that is an empty order, not a failure. Otherwise the
// ids come from the filter, deal, sort key and direction held now. erreur_ is cleared on success
// and set from the list on failure (nullopt).
std::optional<std::vector<std::int64_t>> ModeleParties::LireOrdre() const
{
    if (!liste_)
        return std::vector<std::int64_t>();
    auto ids = liste_->Ordre(choix_, donne_, TriDeColonne(colonneTri_), ordre_ == Qt::AscendingOrder);
    erreur_ = ids ? std::string() : liste_->Erreur();
    return ids;
}

// The cached pages are dropped because a row number may now name another game.
void ModeleParties::Remplacer(std::vector<std::int64_t> ids)
{
    beginResetModel();
    ids_ = std::move(ids);
    OublierPages();
    endResetModel();
}

void ModeleParties::Choisir(Choix choix, std::uint32_t donne)
{
    // The deal matters only for "Cette donne". Under the other filters a new deal changes nothing,
    // so donne_ keeps its old value. The rows are replaced only when the new order could be read.
    if (choix == Choix::CetteDonne ? choix == choix_ && donne == donne_ : choix == choix_)
        return; // nothing to read again, nor for assistive tools to hear as a change
    choix_ = choix;
    donne_ = donne;
    if (auto ids = LireOrdre())
        Remplacer(std::move(*ids));
}

// Appliquer gets the model's own sort and filter here, so its staleness check passes whenever the
// order was read.
bool ModeleParties::Relire()
{
    if (!liste_ || !liste_->Change())
        return false;
    auto ids = LireOrdre();
    if (!ids)
        return false; // what the table shows stays, and the notice says why it is not new
    return Appliquer(std::move(*ids), colonneTri_, ordre_, choix_, donne_);
}

bool ModeleParties::Appliquer(std::vector<std::int64_t> ids, int colonne, Qt::SortOrder ordre, Choix choix,
                              std::uint32_t donne)
{
    // Ids read elsewhere, for instance by a worker, carry the sort and filter they were read with.
    // If the table moved on since, they are stale and refused with false. The deal is compared
    // only under "Cette donne".
    if (colonne != colonneTri_ || ordre != ordre_ || choix != choix_ || (choix == Choix::CetteDonne && donne != donne_))
        return false;
    erreur_.clear();
    // A different list of games: a full reset, with every cached page dropped.
    if (ids != ids_) {
        Remplacer(std::move(ids));
        return true;
    }
    // The same games: a game still being played may have moved on. The rows read are read
    // again and only those that changed are told, so that a screen reader hears no more.
    const auto memes = [](const Listee& a, const Listee& b) {
        const historique::Partie &x = a.partie, &y = b.partie;
        return a.id == b.id && a.meilleure == b.meilleure && x.donne == y.donne && x.duJour == y.duJour &&
               x.debut == y.debut && x.score == y.score && x.restantes == y.restantes &&
               x.annulations == y.annulations && x.etat == y.etat && x.indice == y.indice;
    };
    // Only rows already cached are read again. Row number is page * kPage + i, so the fourth entry
    // of page 2 is row 2 * kPage + 3. A row that cannot be read becomes the id -1 placeholder,
    // which Ligne turns into an empty row.
    for (auto& [page, lignes] : pages_) {
        for (std::size_t i = 0; i < lignes.size(); ++i) {
            const int ligne = page * kPage + static_cast<int>(i);
            std::optional<Listee> lue = liste_ ? liste_->Lire(ids_[static_cast<std::size_t>(ligne)], false) : std::nullopt;
            Listee nouvelle = lue ? std::move(*lue) : Listee{-1, {}, std::nullopt};
            if (memes(nouvelle, lignes[i]))
                continue;
            lignes[i] = std::move(nouvelle);
            emit dataChanged(index(ligne, 0), index(ligne, NombreColonnes - 1));
        }
    }
    return true;
}

void ModeleParties::sort(int column, Qt::SortOrder order)
{
    // The column and order are stored before reading. If the read fails, the rows stay in their
    // old order.
    if (column < 0 || column >= NombreColonnes)
        return;
    colonneTri_ = column;
    ordre_ = order;
    auto ids = LireOrdre();
    if (!ids)
        return;
    // The rows move, the selection and the current row stay on their games.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Each persistent index (selection, current row) is tied to its game id before the ids change.
    // It is then moved to that game's new row. A game no longer listed gets an invalid index.
    const QModelIndexList avant = persistentIndexList();
    std::vector<std::int64_t> idsAvant;
    idsAvant.reserve(static_cast<std::size_t>(avant.size()));
    for (const QModelIndex& i : avant)
        idsAvant.push_back(ids_[static_cast<std::size_t>(i.row())]);
    ids_ = std::move(*ids);
    // The cached pages are indexed by row, and every row may have moved.
    OublierPages();
    QModelIndexList apres;
    for (qsizetype k = 0; k < avant.size(); ++k) {
        const int ligne = LigneDe(idsAvant[static_cast<std::size_t>(k)]);
        apres << (ligne < 0 ? QModelIndex() : index(ligne, avant[k].column()));
    }
    changePersistentIndexList(avant, apres);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ModeleParties::NoterMeilleure(std::uint32_t donne, int score)
{
    // Keeps the highest best per deal. try_emplace stores a deal seen for the first time. A known
    // deal keeps its value unless the new one is higher: with 120 noted, 100 is ignored and 150
    // replaces it.
    const auto [place, nouvelle] = notees_.try_emplace(donne, score);
    if (!nouvelle && place->second >= score)
        return;
    place->second = score;
    // Only the rows read can show it; the others read it when shown.
    for (const auto& [page, lignes] : pages_) {
        for (std::size_t i = 0; i < lignes.size(); ++i) {
            if (lignes[i].partie.donne == donne) {
                const QModelIndex cellule = index(page * kPage + static_cast<int>(i), PourcentMeilleur);
                emit dataChanged(cellule, cellule);
            }
        }
    }
}

// A best noted in this session beside the one stored with the row: the larger wins. Stored 140 and
// noted 120 give 140. Without a stored value, the noted one is used.
std::optional<int> ModeleParties::Meilleure(std::uint32_t donne, std::optional<int> stockee) const
{
    const auto place = notees_.find(donne);
    if (place == notees_.end())
        return stockee;
    return std::max(place->second, stockee.value_or(place->second));
}

void ModeleParties::OublierPages() const
{
    pages_.clear();
    placePages_.clear();
}

// The page cache is kept in recency order. pages_ holds the most recent page at the front, and
// placePages_ maps a page number to its list node. A hit is spliced to the front, and splicing
// keeps every node's iterator valid. A miss reads the whole page, which is shorter at the end of
// the table because fin stops at rowCount. It then goes in front, and the oldest page is dropped
// past kPagesGardees. The pointer returned points into the cache, so a later call that evicts its
// page makes it dangle.
const Listee* ModeleParties::Ligne(int ligne) const
{
    if (ligne < 0 || ligne >= rowCount())
        return nullptr;
    const int page = ligne / kPage;
    auto place = placePages_.find(page);
    if (place != placePages_.end()) {
        pages_.splice(pages_.begin(), pages_, place->second);
    } else {
        std::vector<Listee> lignes;
        const int fin = std::min(rowCount(), (page + 1) * kPage);
        for (int i = page * kPage; i < fin; ++i) {
            std::optional<Listee> lue =
                liste_ ? liste_->Lire(ids_[static_cast<std::size_t>(i)], false) : std::nullopt;
            lignes.push_back(lue ? std::move(*lue) : Listee{-1, {}, std::nullopt});
        }
        pages_.emplace_front(page, std::move(lignes));
        placePages_[page] = pages_.begin();
        if (static_cast<int>(pages_.size()) > kPagesGardees) {
            placePages_.erase(pages_.back().first);
            pages_.pop_back();
        }
    }
    const Listee& l = pages_.front().second[static_cast<std::size_t>(ligne % kPage)];
    // A placeholder for a row that could not be read shows as no row at all.
    return l.id < 0 ? nullptr : &l;
}

std::optional<historique::Partie> ModeleParties::PartieMontree(int ligne) const
{
    const Listee* l = Ligne(ligne);
    if (!l)
        return std::nullopt;
    return l->partie;
}

// Nothing here is cached: each call reads the history again, by the row's id.
std::optional<historique::Partie> ModeleParties::Partie(int ligne) const
{
    // The table's rows leave out the end and the moves: the game chosen is read whole.
    if (!liste_ || ligne < 0 || ligne >= rowCount())
        return std::nullopt;
    std::optional<Listee> l = liste_->Lire(ids_[static_cast<std::size_t>(ligne)]);
    if (!l)
        return std::nullopt;
    return std::move(l->partie);
}

// Linear search through the listed ids. -1 when the game is not listed.
int ModeleParties::LigneDe(std::int64_t id) const
{
    const auto place = std::find(ids_.begin(), ids_.end(), id);
    return place == ids_.end() ? -1 : static_cast<int>(place - ids_.begin());
}

// -1 both for a key the history does not know and for a game filtered out.
int ModeleParties::LigneDe(const std::string& cle) const
{
    const std::optional<std::int64_t> id = liste_ ? liste_->IdDe(cle) : std::nullopt;
    return id ? LigneDe(*id) : -1;
}

int ModeleParties::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(ids_.size());
}

int ModeleParties::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : NombreColonnes;
}

QVariant ModeleParties::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // Dates, end states and the hint column read as text and align left; numbers align right.
    if (role == Qt::TextAlignmentRole) {
        if (index.column() == Date || index.column() == Fin || index.column() == Indice)
            return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Only these roles need the row, so other roles never read the history.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::AccessibleTextRole &&
        role != Qt::AccessibleDescriptionRole)
        return {};
    const Listee* l = Ligne(index.row());
    if (!l)
        return {};
    const historique::Partie& p = l->partie;
    const std::optional<int> meilleure = Meilleure(p.donne, l->meilleure);
    // -1 where there is none (an optional here trips a false warning of g++ 12).
    const int pourcent = historique::PourcentDuMeilleur(p, meilleure).value_or(-1);
    // When the cell has no tooltip, no value is returned for this role.
    if (role == Qt::AccessibleTextRole) {
        // What a screen reader says of the cell: what it shows, and what only a tooltip
        // would tell a mouse.
        const QString texte = data(index, Qt::DisplayRole).toString();
        const QString detail = data(index, Qt::ToolTipRole).toString();
        return detail.isEmpty() ? QVariant() : QVariant(texte + QStringLiteral(" ; ") + detail);
    }
    if (role == Qt::AccessibleDescriptionRole)
        return data(index, Qt::ToolTipRole);
    if (role == Qt::DisplayRole) {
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
        return {};
    }
    // The score's tooltip exists only when moves were undone, saying the total kept their points.
    // One undo and several undos are worded apart.
    if (index.column() == Score && p.annulations > 0) {
        return p.annulations == 1 ? QStringLiteral("1 coup annulé : le total garde ses points")
                                  : QStringLiteral("%1 coups annulés : le total garde leurs points").arg(p.annulations);
    }
    if (index.column() == PourcentMeilleur && pourcent >= 0) {
        QString texte = QStringLiteral("Meilleur trouvé : %1").arg(*meilleure);
        if (p.annulations > 0)
            texte += QStringLiteral(" ; pourcentage du score affiché en jeu, qui garde les points des coups annulés");
        return texte;
    }
    return {};
}

QVariant ModeleParties::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The percent column alone has a header tooltip. Vertical headers and other roles go to the
    // base class.
    if (orientation == Qt::Horizontal && section == PourcentMeilleur && role == Qt::ToolTipRole)
        return QStringLiteral("Score d'une partie terminée, en pourcentage du meilleur score trouvé pour sa donne ; "
                              "après un coup annulé, c'est le score affiché en jeu, qui garde les points du coup");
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

} // namespace vz
