// The better group's mark on the review's board: a two-tone ring around each of its
// figures, as the board's keyboard cursor is drawn, so it reads on every background and
// every figure, and differs in shape from the frames and crosses of the group taken.
#pragma once

#include "rules/grille.h"

#include <QWidget>

#include <array>

namespace vz {

class Plateau;

class Anneaux : public QWidget {
    Q_OBJECT

public:
    // Lies over `plateau`, covering it, and lets every click through to it.
    explicit Anneaux(Plateau* plateau);

    void Marquer(const std::array<bool, kCellules>& cellules);
    const std::array<bool, kCellules>& Marquees() const { return cellules_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    Plateau* plateau_;
    std::array<bool, kCellules> cellules_{};
};

} // namespace vz
