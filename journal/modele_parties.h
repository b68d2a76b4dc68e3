// The recorded games as a table for a view, and the filter over it: every game, the
// finished ones, or the games of one deal.
#pragma once

#include "history/historique.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace vz {

class ModeleParties : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Colonne { Date, Donne, Score, Restantes, Fin, Indice, PourcentMeilleur, NombreColonnes };
    // The value a column sorts by: dates as ISO text, numbers as numbers, an unknown
    // percentage below every known one.
    static constexpr int RoleTri = Qt::UserRole;

    explicit ModeleParties(QObject* parent = nullptr);

    // The games, newest first as the store gives them, and each deal's best found score.
    void Definir(std::vector<historique::Partie> parties, std::map<std::uint32_t, int> meilleures);
    // Keeps a deal's best found score when better than the one known.
    void NoterMeilleure(std::uint32_t donne, int score);

    const std::vector<historique::Partie>& Parties() const { return parties_; }
    const historique::Partie& Partie(int ligne) const { return parties_[static_cast<std::size_t>(ligne)]; }
    const std::map<std::uint32_t, int>& Meilleures() const { return meilleures_; }
    std::optional<int> Meilleure(std::uint32_t donne) const;
    // The row of the game with this key, or -1.
    int LigneDe(const std::string& cle) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // The share of the deal's best found that the game scored, when a best is known.
    std::optional<int> Pourcentage(const historique::Partie& partie) const;

    std::vector<historique::Partie> parties_;
    std::map<std::uint32_t, int> meilleures_;
};

class FiltreParties : public QSortFilterProxyModel {
    Q_OBJECT

public:
    enum class Choix { Toutes, Terminees, CetteDonne };

    explicit FiltreParties(QObject* parent = nullptr);

    void Choisir(Choix choix, std::uint32_t donne = 0);
    Choix Choisi() const { return choix_; }

protected:
    bool filterAcceptsRow(int ligne, const QModelIndex& parent) const override;

private:
    Choix choix_ = Choix::Toutes;
    std::uint32_t donne_ = 0;
};

// The date and time of an ISO 8601 local time as the table shows it: "13/12/2026 16:45".
QString DateLisible(const std::string& iso);

} // namespace vz
