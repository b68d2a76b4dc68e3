// The line chart: axes with a few round values, a legend, series told apart by line
// style and point shape as well as colour, and a selected point.
#include "graphique.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace vz {

namespace {

constexpr int kMarge = 6;       // around everything, logical pixels
constexpr int kTrait = 22;      // a legend entry's sample
constexpr double kRayon = 3.5;  // a point's half size
constexpr int kGraduations = 5; // at most about this many steps up the values' axis

// Round steps for the values' axis: 1, 2 or 5 times a power of ten, or 25, 250…, which
// spare a scores' axis a third of empty height (1 056 tops at 1 250, not 1 500); never 2.5,
// which would label whole scores with halves.
double PasRond(double etendue, int graduations)
{
    if (!(etendue > 0))
        return 1;
    const double brut = etendue / std::max(1, graduations);
    const double puissance = std::pow(10.0, std::floor(std::log10(brut)));
    for (const double facteur : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (facteur == 2.5 && puissance < 10)
            continue;
        if (brut <= facteur * puissance)
            return facteur * puissance;
    }
    return 10 * puissance;
}

struct Echelle {
    double bas = 0, haut = 1, pas = 1;

    // The round values up the axis, counted rather than summed: a step below the values'
    // precision would never move a running sum.
    std::vector<double> Graduations() const
    {
        const auto n = std::clamp<long>(std::lround((haut - bas) / pas), 1, 4 * kGraduations);
        std::vector<double> valeurs;
        for (long i = 0; i <= n; ++i)
            valeurs.push_back(bas + static_cast<double>(i) * pas);
        return valeurs;
    }
};

// The values' axis from the lowest to the highest value, widened to round steps: about
// `graduations` of them, fewer where a short plot has no room for their labels.
Echelle EchelleDe(const std::vector<Graphique::Serie>& series, int graduations = kGraduations)
{
    double bas = INFINITY, haut = -INFINITY;
    for (const Graphique::Serie& serie : series) {
        for (const double v : serie.valeurs) {
            if (std::isfinite(v)) {
                bas = std::min(bas, v);
                haut = std::max(haut, v);
            }
        }
    }
    if (!std::isfinite(bas))
        return {};
    if (haut - bas < std::max(1e-9, std::abs(haut) * 1e-9)) { // one value: keep it in the middle
        const double ecart = std::max(1.0, std::abs(haut) * 0.1);
        bas -= ecart;
        haut += ecart;
    }
    // A round step may leave one more label than asked for: a wider step then.
    Echelle e;
    for (int voulues = std::max(1, graduations);; --voulues) {
        e.pas = PasRond(haut - bas, voulues);
        e.bas = std::floor(bas / e.pas) * e.pas;
        e.haut = std::ceil(haut / e.pas) * e.pas;
        if (std::lround((e.haut - e.bas) / e.pas) <= std::max(1, graduations) || voulues == 1)
            break;
    }
    // Two steps, say, where even the widest round step gives more: the labels stay apart.
    for (int fois = 0; fois < 30 && std::lround((e.haut - e.bas) / e.pas) > std::max(1, graduations); ++fois) {
        e.pas *= 2;
        e.bas = std::floor(bas / e.pas) * e.pas;
        e.haut = std::ceil(haut / e.pas) * e.pas;
    }
    return e;
}

// The plot's height inside a chart this tall: the legend and half the top label above
// it, the points' labels and their ticks below.
int Dessus(const QFontMetrics& fm, int rangeesLegende)
{
    return kMarge + (rangeesLegende > 0 ? rangeesLegende * fm.height() + kMarge : 0) + fm.height() / 2;
}

int Dessous(const QFontMetrics& fm)
{
    return kMarge + fm.height() + 4;
}

// As many steps as there is room for labels a line apart, up to the usual few.
int GraduationsPour(int hauteurTrace, const QFontMetrics& fm)
{
    return std::clamp(hauteurTrace / (fm.height() + 1), 1, kGraduations);
}

QString TexteValeur(double v)
{
    // French grouping ("1 180"); whole numbers unless the steps are fractions.
    const QLocale francais(QLocale::French);
    if (std::abs(v - std::round(v)) < 1e-9)
        return francais.toString(static_cast<qlonglong>(std::llround(v)));
    return francais.toString(v, 'g', 3);
}

// A series' colour as it reads on the chart's background: a colour chosen for a light
// background is lightened on a dark one (a dark theme), keeping its hue.
QColor Lisible(const QColor& couleur, const QColor& fond)
{
    if (fond.lightness() >= 128 || couleur.lightness() >= 150)
        return couleur;
    QColor clair = couleur.toHsl();
    clair.setHsl(clair.hslHue(), clair.hslSaturation(), 170);
    return clair;
}

// A point's shape: one per series, so that series read apart without their colour.
void DessinerPoint(QPainter& p, QPointF c, int forme, const QColor& couleur)
{
    const double r = kRayon;
    p.setPen(QPen(couleur, 1.5));
    switch (forme % 4) {
    case 0: // full disc
        p.setBrush(couleur);
        p.drawEllipse(c, r, r);
        break;
    case 1: // hollow square
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r));
        break;
    case 2: { // full triangle
        p.setBrush(couleur);
        const QPolygonF t{QPointF(c.x(), c.y() - r * 1.2), QPointF(c.x() + r * 1.1, c.y() + r * 0.9),
                          QPointF(c.x() - r * 1.1, c.y() + r * 0.9)};
        p.drawPolygon(t);
        break;
    }
    default: { // hollow diamond
        p.setBrush(Qt::NoBrush);
        const QPolygonF l{QPointF(c.x(), c.y() - r * 1.3), QPointF(c.x() + r * 1.3, c.y()),
                          QPointF(c.x(), c.y() + r * 1.3), QPointF(c.x() - r * 1.3, c.y())};
        p.drawPolygon(l);
        break;
    }
    }
}

// A chart to assistive tools, named and described by its owner.
QAccessibleInterface* Fabrique(const QString& classe, QObject* objet)
{
    if (objet && objet->isWidgetType() && classe == QLatin1String(Graphique::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget*>(objet), QAccessible::Chart);
    return nullptr;
}

} // namespace

Graphique::Graphique(QWidget* parent) : QWidget(parent)
{
    static const bool installee = [] {
        QAccessible::installFactory(&Fabrique);
        return true;
    }();
    (void)installee;
    setObjectName(QStringLiteral("graphique"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

void Graphique::DefinirAbscisses(std::vector<QString> etiquettes, bool ruptures)
{
    etiquettes_ = std::move(etiquettes);
    ruptures_ = ruptures;
    if (selection_ && *selection_ >= Points())
        selection_.reset();
    update();
}

void Graphique::DefinirSeries(std::vector<Serie> series)
{
    series_ = std::move(series);
    update();
}

void Graphique::Selectionner(std::optional<int> point)
{
    if (point && (*point < 0 || *point >= Points()))
        point.reset();
    if (point == selection_)
        return;
    selection_ = point;
    update();
}

void Graphique::DefinirSelectionnable(bool oui)
{
    selectionnable_ = oui;
    setFocusPolicy(oui ? Qt::StrongFocus : Qt::NoFocus);
}

namespace {

Echelle EchelleDans(const std::vector<Graphique::Serie>& series, int hauteur, const QFontMetrics& fm, int rangees)
{
    return EchelleDe(series, GraduationsPour(hauteur - Dessus(fm, rangees) - Dessous(fm), fm));
}

} // namespace

std::vector<QRect> Graphique::PlacesLegende() const
{
    const QFontMetrics fm(font());
    std::vector<QRect> places;
    int x = kMarge, y = kMarge;
    for (const Serie& serie : series_) {
        const int large = kTrait + kMarge + fm.horizontalAdvance(serie.nom);
        if (x > kMarge && x + large > width() - kMarge) {
            x = kMarge;
            y += fm.height();
        }
        places.emplace_back(x, y, large, fm.height());
        x += large + 3 * kMarge;
    }
    return places;
}

int Graphique::RangeesLegende() const
{
    const std::vector<QRect> places = PlacesLegende();
    return places.empty() ? 0 : (places.back().y() - kMarge) / std::max(1, QFontMetrics(font()).height()) + 1;
}

std::vector<std::pair<QString, QRect>> Graphique::EtiquettesValeurs() const
{
    const QFontMetrics fm(font());
    const QRect z = Zone();
    const Echelle e = EchelleDans(series_, height(), fm, RangeesLegende());
    std::vector<std::pair<QString, QRect>> etiquettes;
    for (const double v : e.Graduations()) {
        const double y = z.bottom() + 1 - (v - e.bas) / (e.haut - e.bas) * z.height();
        etiquettes.emplace_back(TexteValeur(v), QRect(kMarge, static_cast<int>(std::lround(y - fm.height() / 2.0)),
                                                      z.left() - 2 * kMarge, fm.height()));
    }
    return etiquettes;
}

QRect Graphique::Zone() const
{
    const QFontMetrics fm(font());
    const Echelle e = EchelleDans(series_, height(), fm, RangeesLegende());
    int largeurValeurs = 0;
    for (const double v : e.Graduations())
        largeurValeurs = std::max(largeurValeurs, fm.horizontalAdvance(TexteValeur(v)));
    const int gauche = kMarge + largeurValeurs + kMarge;
    const int haut = Dessus(fm, RangeesLegende()); // the top value's label fits
    const int bas = Dessous(fm);                   // the points' labels and their ticks
    // The last point's label is centred on it: half of it stands beyond the plot.
    const int derniere = etiquettes_.empty() ? 0 : fm.horizontalAdvance(etiquettes_.back());
    const int droite = kMarge + std::max(fm.horizontalAdvance(QStringLiteral("0000")), derniere) / 2;
    return QRect(gauche, haut, std::max(1, width() - gauche - droite), std::max(1, height() - haut - bas));
}

std::optional<int> Graphique::PointSous(int x) const
{
    const int n = Points();
    if (n == 0)
        return std::nullopt;
    const QRect z = Zone();
    if (n == 1)
        return 0;
    const double pas = double(z.width()) / (n - 1);
    const double i = std::round((x - z.left()) / pas);
    // Half a step beyond either end still means the end point.
    if (i < -0.5 || i > n - 0.5 || x < z.left() - pas / 2 - kMarge || x > z.right() + pas / 2 + kMarge)
        return std::nullopt;
    return std::clamp(static_cast<int>(i), 0, n - 1);
}

std::vector<int> Graphique::PointsEtiquetes() const
{
    const int n = Points();
    std::vector<int> points;
    if (n == 0)
        return points;
    const QFontMetrics fm(font());
    const QRect z = Zone();
    auto X = [&](int i) { return n <= 1 ? z.center().x() + 0.5 : z.left() + double(z.width()) * i / (n - 1); };
    int large = 0;
    for (const QString& t : etiquettes_)
        large = std::max(large, fm.horizontalAdvance(t));
    const double ecart = large + 2 * kMarge;
    if (ruptures_) {
        // Each change, unless it would touch the label before: the next change then.
        for (int i = 0; i < n; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if ((i == 0 || etiquettes_[k] != etiquettes_[k - 1]) && (points.empty() || X(i) - X(points.back()) >= ecart))
                points.push_back(i);
        }
        return points;
    }
    // As many as fit without touching, the last one always.
    const double place = n <= 1 ? z.width() : double(z.width()) / (n - 1);
    const int saut = std::max(1, static_cast<int>(std::ceil(ecart / std::max(place, 1.0))));
    for (int i = 0; i < n - 1; i += saut) {
        if (X(n - 1) - X(i) < ecart)
            break; // it would touch the last one
        points.push_back(i);
    }
    points.push_back(n - 1);
    return points;
}

void Graphique::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    const QColor fond = pal.color(QPalette::Base);
    p.fillRect(rect(), fond);
    const QColor texte = pal.color(QPalette::Text);
    const QColor discret = pal.color(QPalette::Mid);
    const QFontMetrics fm(font());
    const QRect z = Zone();
    const int n = Points();
    const Echelle e = EchelleDans(series_, height(), fm, RangeesLegende());

    auto X = [&](int i) { return n <= 1 ? z.center().x() + 0.5 : z.left() + double(z.width()) * i / (n - 1); };
    auto Y = [&](double v) { return z.bottom() + 1 - (v - e.bas) / (e.haut - e.bas) * z.height(); };

    // Grid and the values' labels: thin lines on whole device pixels stay sharp at any ratio.
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen grille(discret, 0, Qt::DotLine); // cosmetic: one device pixel
    for (const double v : e.Graduations()) {
        const double y = Y(v);
        p.setPen(grille);
        p.drawLine(QPointF(z.left(), y), QPointF(z.right(), y));
    }
    p.setPen(texte);
    for (const auto& [t, place] : EtiquettesValeurs())
        p.drawText(place, Qt::AlignRight | Qt::AlignVCenter, t);
    p.setPen(QPen(texte, 0));
    p.drawLine(z.bottomLeft() + QPoint(0, 1), z.bottomRight() + QPoint(0, 1));
    p.drawLine(z.topLeft(), z.bottomLeft() + QPoint(0, 1));

    // The points' labels.
    if (n > 0) {
        int large = 0;
        for (const QString& t : etiquettes_)
            large = std::max(large, fm.horizontalAdvance(t));
        const int yTexte = z.bottom() + 5;
        for (const int i : PointsEtiquetes()) {
            p.drawLine(QPointF(X(i), z.bottom() + 1), QPointF(X(i), z.bottom() + 4));
            p.drawText(QRectF(X(i) - large / 2.0, yTexte, large, fm.height()), Qt::AlignHCenter | Qt::AlignTop,
                       i < static_cast<int>(etiquettes_.size()) ? etiquettes_[static_cast<std::size_t>(i)] : QString());
        }
    }

    // The selected point: a line across the plot in the highlight colour, solid and wide
    // enough to tell from the dotted grid.
    if (selection_ && n > 0) {
        p.setPen(QPen(pal.color(QPalette::Highlight), 2));
        p.drawLine(QPointF(X(*selection_), z.top()), QPointF(X(*selection_), z.bottom()));
    }

    // The series, antialiased; a missing value breaks a line.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.save();
    p.setClipRect(z.adjusted(-kMarge, -kMarge, kMarge, kMarge));
    for (std::size_t s = 0; s < series_.size(); ++s) {
        const Serie& serie = series_[s];
        const QColor couleur = serie.couleur.isValid() ? Lisible(serie.couleur, fond) : texte;
        const int m = std::min(n, static_cast<int>(serie.valeurs.size()));
        if (serie.trace == Trace::Points) {
            for (int i = 0; i < m; ++i) {
                const double v = serie.valeurs[static_cast<std::size_t>(i)];
                if (std::isfinite(v))
                    DessinerPoint(p, QPointF(X(i), Y(v)), static_cast<int>(s), couleur);
            }
            continue;
        }
        QPen trait(couleur, 2, serie.style, Qt::FlatCap, Qt::MiterJoin);
        p.setPen(trait);
        p.setBrush(Qt::NoBrush);
        QPainterPath chemin;
        bool ouvert = false;
        for (int i = 0; i < m; ++i) {
            const double v = serie.valeurs[static_cast<std::size_t>(i)];
            if (!std::isfinite(v)) {
                ouvert = false;
                continue;
            }
            const QPointF q(X(i), Y(v));
            if (!ouvert)
                chemin.moveTo(q);
            else if (serie.trace == Trace::Marches) {
                chemin.lineTo(QPointF(q.x(), chemin.currentPosition().y()));
                chemin.lineTo(q);
            } else {
                chemin.lineTo(q);
            }
            ouvert = true;
        }
        p.drawPath(chemin);
        if (n == 1 && m == 1 && std::isfinite(serie.valeurs[0])) // a lone value shows as a point
            DessinerPoint(p, QPointF(X(0), Y(serie.valeurs[0])), static_cast<int>(s), couleur);
    }
    p.restore();

    // The legend across the top: each series' sample as drawn, then its name; a second
    // row where a narrow chart has no room for the next name.
    const std::vector<QRect> places = PlacesLegende();
    for (std::size_t s = 0; s < series_.size(); ++s) {
        const Serie& serie = series_[s];
        const QColor couleur = serie.couleur.isValid() ? Lisible(serie.couleur, fond) : texte;
        const double x = places[s].x();
        const double yLegende = places[s].y() + fm.height() / 2.0;
        if (serie.trace == Trace::Points) {
            DessinerPoint(p, QPointF(x + kTrait / 2.0, yLegende), static_cast<int>(s), couleur);
        } else {
            p.setPen(QPen(couleur, 2, serie.style, Qt::FlatCap));
            p.drawLine(QPointF(x, yLegende), QPointF(x + kTrait, yLegende));
        }
        p.setPen(texte);
        const int l = fm.horizontalAdvance(serie.nom);
        p.drawText(QRectF(x + kTrait + kMarge, places[s].y(), l + 1, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   serie.nom);
    }

    if (hasFocus()) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(pal.color(QPalette::Highlight), 0, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void Graphique::mousePressEvent(QMouseEvent* event)
{
    if (!selectionnable_ || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (const std::optional<int> point = PointSous(qRound(event->position().x()))) {
        Selectionner(point);
        emit pointChoisi(*point);
    }
}

void Graphique::keyPressEvent(QKeyEvent* event)
{
    const int n = Points();
    if (!selectionnable_ || n == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int actuel = selection_.value_or(-1);
    int voulu = actuel;
    switch (event->key()) {
    case Qt::Key_Left:
        voulu = actuel < 0 ? n - 1 : std::max(0, actuel - 1);
        break;
    case Qt::Key_Right:
        voulu = actuel < 0 ? 0 : std::min(n - 1, actuel + 1);
        break;
    case Qt::Key_PageUp:
        voulu = actuel < 0 ? n - 1 : std::max(0, actuel - 10);
        break;
    case Qt::Key_PageDown:
        voulu = actuel < 0 ? 0 : std::min(n - 1, actuel + 10);
        break;
    case Qt::Key_Home:
        voulu = 0;
        break;
    case Qt::Key_End:
        voulu = n - 1;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (voulu == actuel)
        return;
    Selectionner(voulu);
    emit pointChoisi(voulu);
}

QSize Graphique::sizeHint() const
{
    return {480, 220};
}

QSize Graphique::minimumSizeHint() const
{
    const QFontMetrics fm(font());
    return {240, 6 * fm.height()};
}

} // namespace vz
