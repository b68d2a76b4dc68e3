// The recorded games as a table for a view, read on demand: SQLite gives the order of the
// games the filter keeps (every game, the finished ones, or the games of one deal), and
// only the rows the view asks for are read, a page at a time.
#pragma once

#include "history/liste_parties.h"

#include <QAbstractTableModel>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace vz {

class ModeleParties : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Colonne { Date, Donne, Score, Restantes, Fin, Indice, PourcentMeilleur, NombreColonnes };
    using Choix = historique::Filtre;

    explicit ModeleParties(QObject* parent = nullptr);
    ~ModeleParties() override;

    // The history to read, or none; the table is read again.
    void Definir(std::unique_ptr<historique::ListeParties> liste);
    historique::ListeParties* Liste() const { return liste_.get(); }

    // The filter; the table is read again when it changed.
    void Choisir(Choix choix, std::uint32_t donne = 0);
    Choix Choisi() const { return choix_; }
    std::uint32_t DonneFiltree() const { return donne_; }
    // Reads the order again when another connection wrote: the table is rebuilt (which
    // loses a screen reader's place) only when the games listed changed, else its rows
    // are read again where shown. True when anything was read again.
    bool Relire();
    // The order read elsewhere (a worker's own connection) for the filter and sort now
    // chosen: applied as Relire applies its own. `colonne`, `ordre`, `choix` and `donne`
    // say what it was read for: an order read for another is dropped (false).
    bool Appliquer(std::vector<std::int64_t> ids, int colonne, Qt::SortOrder ordre, Choix choix, std::uint32_t donne);
    int ColonneTri() const { return colonneTri_; }
    Qt::SortOrder OrdreTri() const { return ordre_; }
    // Why the last reading failed, "" when it worked.
    const std::string& Erreur() const { return erreur_; }

    // Keeps a deal's best found score when better than the one known.
    void NoterMeilleure(std::uint32_t donne, int score);

    // The listed games' row numbers, in the table's order.
    const std::vector<std::int64_t>& Ids() const { return ids_; }
    std::int64_t Id(int ligne) const { return ids_[static_cast<std::size_t>(ligne)]; }
    // The game on a row, texts cut as read; nothing when it is gone meanwhile.
    std::optional<historique::Partie> Partie(int ligne) const;
    // The same as the table shows it, from the rows read: without its end and moves.
    std::optional<historique::Partie> PartieMontree(int ligne) const;
    // A deal's best found: the one stored, or a better one this window found since.
    std::optional<int> Meilleure(std::uint32_t donne, std::optional<int> stockee) const;
    // The row of the game with this row number (or key), or -1.
    int LigneDe(std::int64_t id) const;
    int LigneDe(const std::string& cle) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    // The row, from the page cache or read with its page.
    const historique::Listee* Ligne(int ligne) const;
    std::optional<std::vector<std::int64_t>> LireOrdre() const;
    void Remplacer(std::vector<std::int64_t> ids);
    void OublierPages() const;

    static constexpr int kPage = 64;      // rows read at once
    static constexpr int kPagesGardees = 32; // a few screens' worth

    std::unique_ptr<historique::ListeParties> liste_;
    std::vector<std::int64_t> ids_;
    Choix choix_ = Choix::Toutes;
    std::uint32_t donne_ = 0;
    int colonneTri_ = Date;
    Qt::SortOrder ordre_ = Qt::DescendingOrder;
    std::map<std::uint32_t, int> notees_; // bests found here, maybe not yet stored
    mutable std::string erreur_;
    // Pages read, the most recently used first.
    mutable std::list<std::pair<int, std::vector<historique::Listee>>> pages_;
    mutable std::unordered_map<int, decltype(pages_)::iterator> placePages_;
};

// The sort a column of the table asks of the history.
historique::Tri TriDeColonne(int colonne);

// The date and time of a stored UTC instant, in the player's local time, as the table shows
// it: "13/12/2026 16:45"; a text that is no date, as it is.
QString DateLisible(const std::string& iso);
// Its local day as the chart labels it, "13/12"; "" for a text that is no date.
QString JourLisible(const std::string& iso);

} // namespace vz
