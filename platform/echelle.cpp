// Design places shrunk to fit a small screen.
#include "echelle.h"

#include <QFont>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace vz {

namespace {

// Logical pixels kept for a window manager's title bar and borders.
constexpr int kCadreHaut = 30;
constexpr int kCadreCotes = 10;

int Fois(int n, double echelle)
{
    return static_cast<int>(std::lround(n * echelle));
}

QRect Fois(const QRect& r, double echelle)
{
    return QRect(Fois(r.x(), echelle), Fois(r.y(), echelle), Fois(r.width(), echelle), Fois(r.height(), echelle));
}


} // namespace

QFont PoliceFois(QFont police, double echelle)
{
    if (police.pointSizeF() > 0)
        police.setPointSizeF(police.pointSizeF() * echelle);
    else if (police.pixelSize() > 0)
        police.setPixelSize(std::max(1, Fois(police.pixelSize(), echelle)));
    return police;
}

QSize PlaceDansLEcran(const QRect& libre)
{
    return QSize(std::max(0, libre.width() - kCadreCotes), std::max(0, libre.height() - kCadreHaut));
}

double EchellePourEcran(QSize taille, const QRect& libre)
{
    if (taille.isEmpty() || libre.isEmpty())
        return 1;
    const double largeur = static_cast<double>(libre.width() - kCadreCotes) / taille.width();
    const double hauteur = static_cast<double>(libre.height() - kCadreHaut) / taille.height();
    return std::clamp(std::min(largeur, hauteur), 0.1, 1.0);
}

void Echelonner(QWidget* fenetre, double echelle)
{
    if (!fenetre || !(echelle > 0) || echelle == 1)
        return;
    // Every font is read before any is changed: a font that is inherited follows its
    // parent's and must not be scaled twice.
    std::vector<std::pair<QWidget*, QFont>> polices;
    polices.emplace_back(fenetre, fenetre->font());
    const QList<QWidget*> tous = fenetre->findChildren<QWidget*>();
    for (QWidget* w : tous) {
        if (!w->isWindow() && w->testAttribute(Qt::WA_SetFont))
            polices.emplace_back(w, w->font());
    }
    for (const auto& [w, police] : polices)
        w->setFont(PoliceFois(police, echelle));

    for (QWidget* w : tous) {
        if (w->isWindow())
            continue;
        const QRect place = Fois(w->geometry(), echelle);
        if (w->minimumSize() == w->maximumSize())
            w->setFixedSize(place.size());
        w->setGeometry(place);
    }
    const QSize taille(Fois(fenetre->width(), echelle), Fois(fenetre->height(), echelle));
    if (fenetre->minimumSize() == fenetre->maximumSize())
        fenetre->setFixedSize(taille);
    else
        fenetre->resize(taille);
}

void DessinAEchelle::Retenir(QWidget* controle)
{
    elements_.push_back({controle, controle->geometry(), controle->font()});
}

void DessinAEchelle::Appliquer(double echelle) const
{
    for (const Element& e : elements_) {
        e.controle->setGeometry(Fois(e.place, echelle));
        e.controle->setFont(PoliceFois(e.police, echelle));
    }
}

QPoint DansLEcran(QPoint coin, QSize taille, const QRect& libre)
{
    const int x = std::clamp(coin.x(), libre.left(), std::max(libre.left(), libre.right() + 1 - taille.width()));
    const int y = std::clamp(coin.y(), libre.top() + kCadreHaut,
                             std::max(libre.top() + kCadreHaut, libre.bottom() + 1 - taille.height()));
    return QPoint(x, y);
}

QPoint AuCentreDe(const QWidget& fenetre, QSize taille)
{
    const QPoint coin = fenetre.frameGeometry().center() - QPoint(taille.width() / 2, taille.height() / 2);
    const QScreen* ecran = fenetre.screen();
    return ecran ? DansLEcran(coin, taille, ecran->availableGeometry()) : coin;
}

void TenirDansLEcran(QWidget* fenetre, const QRect& libre)
{
    if (!fenetre || libre.isEmpty())
        return;
    const QSize place = PlaceDansLEcran(libre);
    // Where even the layouts' least size runs off the screen, the text shrinks, and with
    // it every control the layouts size from it; a few rounds, since sizes round to pixels.
    for (int essai = 0; essai < 3; ++essai) {
        const QSize minimum = fenetre->minimumSizeHint();
        if (minimum.isEmpty() || (minimum.width() <= place.width() && minimum.height() <= place.height()))
            break;
        const double echelle = std::min(static_cast<double>(place.width()) / minimum.width(),
                                        static_cast<double>(place.height()) / minimum.height());
        fenetre->setFont(PoliceFois(fenetre->font(), echelle));
        fenetre->ensurePolished();
        if (fenetre->layout())
            fenetre->layout()->activate();
    }
    const QSize taille = fenetre->size().boundedTo(place).expandedTo(fenetre->minimumSizeHint());
    fenetre->resize(taille);
    QPoint coin = fenetre->pos();
    if (const QWidget* proprietaire = fenetre->parentWidget() ? fenetre->parentWidget()->window() : nullptr)
        coin = proprietaire->geometry().center() - QPoint(taille.width() / 2, taille.height() / 2);
    fenetre->move(DansLEcran(coin, taille, libre));
}

} // namespace vz
