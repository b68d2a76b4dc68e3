// The hint: asked for once per game, searched off the interface thread on the board as it
// stands, shown by marking the first group of the best game found.
#pragma once

#include "chercheur.h"

#include "rules/donne.h"
#include "rules/grille.h"
#include "search/revue.h"

#include <QObject>
#include <QString>

#include <array>
#include <chrono>
#include <functional>
#include <optional>

namespace vz {

class Plateau;
class Regles;

class Indice : public QObject {
    Q_OBJECT

public:
    // What the hint needs of the window that shows it.
    struct Liens {
        Grille& grille;
        Regles& regles;
        Plateau& plateau;
        // A yes-or-no question to the player, modal; true for yes.
        std::function<bool(const QString& texte)> question;
        // Mirrors the model into the window, after the hint has marked its group.
        std::function<void()> rafraichir;
    };

    // Long enough for a good move, short enough that the player does not wait for it.
    static constexpr std::chrono::milliseconds kDuree{500};

    explicit Indice(Liens liens, QObject* parent = nullptr);

    // A hint can be given: the board is shown, takes clicks and holds a group.
    bool Possible() const;
    // The command: asks once per game whether the player accepts that the game will not
    // count, then searches; the group is marked when the search ends, unless the board
    // changed meanwhile. Does nothing when no hint can be given.
    void Demander();
    // Drops the hint under way and stops its search at once: a deal, quitting, closing.
    void Abandonner();

    const Chercheur& chercheur() const { return chercheur_; }

    // What analysis kept from the board (the history), which the search starts from, and
    // where what it finds is kept in turn; each left empty, nothing is known or kept.
    std::function<std::optional<recherche::LigneConnue>(const Couleurs& position)> connue;
    std::function<void(const Couleurs& position, const recherche::Partie& partie)> garder;

    // The question of the first hint of a game.
    static QString Question();

signals:
    // A hint's search ended and its group was marked (`montre`), or the result was
    // dropped because the board had changed.
    void termine(bool montre);

private:
    // What the hint was asked about: the figures and the marks.
    struct Etat {
        Couleurs couleurs{};
        std::array<bool, kCellules> marques{};
        bool operator==(const Etat&) const = default;
    };
    Etat EtatActuel() const;
    void Recu(const recherche::Partie& partie);
    bool Marquer(const recherche::Partie& partie);

    Liens l_;
    Chercheur chercheur_;
    bool attendu_ = false; // a hint was asked for and its search has not ended
    Etat demande_;
};

} // namespace vz
