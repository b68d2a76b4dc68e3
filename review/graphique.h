// A small line chart drawn with QPainter, for the progress of Mes parties and the graph
// of a reviewed game: a few series of values over the same points, one of them
// selectable by click and by keys. Its accessible description is given by its owner,
// which says in words what it shows.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

namespace vz {

class Graphique : public QWidget {
    Q_OBJECT

public:
    enum class Trace { Ligne, Points, Marches }; // Marches: steps, held until the next point

    struct Serie {
        QString nom;               // shown in the legend
        std::vector<double> valeurs; // one per point; NaN for none
        QColor couleur;
        Trace trace = Trace::Ligne;
        Qt::PenStyle style = Qt::SolidLine; // so series differ by more than colour
    };

    explicit Graphique(QWidget* parent = nullptr);

    // The points' labels across (move numbers, dates), one per point. `ruptures`: a label
    // only where it changes from the point before (a new day), so that a gap between two
    // labels reads as a gap; otherwise as many as fit, evenly spread.
    void DefinirAbscisses(std::vector<QString> etiquettes, bool ruptures = false);
    void DefinirSeries(std::vector<Serie> series);
    const std::vector<Serie>& Series() const { return series_; }
    // The point marked by a vertical line; none by default.
    void Selectionner(std::optional<int> point);
    std::optional<int> Selection() const { return selection_; }
    // Whether clicks and keys (Left, Right, PageUp and PageDown by ten, Home, End) move the
    // selection.
    void DefinirSelectionnable(bool oui);
    int Points() const { return static_cast<int>(etiquettes_.size()); }

    // The point under x (widget coordinates), for clicks and tests.
    std::optional<int> PointSous(int x) const;
    // The points whose labels are drawn across, left to right, none touching another.
    std::vector<int> PointsEtiquetes() const;
    // The values' labels up the axis and where they are drawn: as many as the height
    // leaves room for, a line apart.
    std::vector<std::pair<QString, QRect>> EtiquettesValeurs() const;
    // Where each series' legend entry (its sample and its name) is drawn: across the top,
    // on another row where the chart is too narrow for the next one.
    std::vector<QRect> PlacesLegende() const;

signals:
    void pointChoisi(int point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QRect Zone() const; // the plot area inside the axes' labels
    int RangeesLegende() const;

    std::vector<QString> etiquettes_;
    bool ruptures_ = false;
    std::vector<Serie> series_;
    std::optional<int> selection_;
    bool selectionnable_ = false;
};

} // namespace vz
