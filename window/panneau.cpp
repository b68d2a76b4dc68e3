// The score panel's controls, built from their design values.
#include "panneau.h"

#include "platform/couleurs.h"
#include "platform/images.h"
#include "platform/polices.h"
#include "platform/unites.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>

namespace vz {

namespace {

constexpr std::uint32_t kJauneClair = 0x00C0FFFF;
constexpr std::uint32_t kOrangeClair = 0x0080C0FF;
constexpr std::uint32_t kBleu = 0x00FF0000;
constexpr int kHautMessage = 720;        // twips: the message's box
constexpr int kHauteurMessage = 495;
constexpr int kHautMessageAide = 600;    // and with a second line, down to the score's box
constexpr int kHauteurMessageAide = 945;
const QString kPasComptee = QStringLiteral("(avec indice, non comptée)");

QRect Place(int gauche, int haut, int largeur, int hauteur)
{
    return QRect(PixelsX(gauche), PixelsY(haut), PixelsX(largeur), PixelsY(hauteur));
}

void Colorer(QWidget* w, QPalette::ColorRole role, std::uint32_t couleur)
{
    QPalette p = w->palette();
    p.setColor(role, CouleurQt(couleur));
    w->setPalette(p);
}

QLabel* Etiquette(QWidget* parent, const char* nom, const QString& texte, QRect place, const QFont& police)
{
    auto* l = new QLabel(texte, parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->setGeometry(place);
    l->setFont(police);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setAutoFillBackground(true);
    Colorer(l, QPalette::Window, kJauneClair);
    return l;
}

// A result field: light orange, blue text, single border.
QLabel* Champ(QWidget* parent, const char* nom, QRect place, const QFont& police, Qt::Alignment alignement)
{
    QLabel* l = Etiquette(parent, nom, QString(), place, police);
    l->setAlignment(alignement | Qt::AlignTop);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setLineWidth(1);
    Colorer(l, QPalette::Window, kOrangeClair);
    Colorer(l, QPalette::WindowText, kBleu);
    return l;
}

QPushButton* Bouton(QWidget* parent, const char* nom, const QString& texte, QRect place)
{
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->setGeometry(place);
    b->setFont(Police("Roman", 12, false, true));
    b->setAutoDefault(false);
    Colorer(b, QPalette::Button, kOrangeClair);
    return b;
}

// The panel as a screen reader meets it when the focus enters: Orca says the names of
// the containers the focus enters, once, before the focused button, so the name carries
// the title and then the values ("Meilleur score. Score 312, meilleur score 312, …").
// Tried with Orca 43 on entering the panel: a description is never read for a container;
// as a dialog or an alert the values are read but with "dialog" or "alert" in the middle
// or in front; as a panel Orca says "panel" and reads no value. The frame's own role
// adds no word. Read from the widgets when asked, so no event is needed when they change.
class PanneauAccessible final : public QAccessibleWidget {
public:
    explicit PanneauAccessible(PanneauScore* panneau) : QAccessibleWidget(panneau, QAccessible::Border) {}

    QString text(QAccessible::Text t) const override
    {
        const auto* panneau = static_cast<const PanneauScore*>(widget());
        if (t == QAccessible::Name)
            return panneau->Titre() + QStringLiteral(". ") + panneau->Resume();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* FabriquePanneau(const QString& classe, QObject* objet)
{
    if (objet && objet->isWidgetType() && classe == QLatin1String(PanneauScore::staticMetaObject.className()))
        return new PanneauAccessible(static_cast<PanneauScore*>(objet));
    return nullptr;
}

} // namespace

BoutonImage::BoutonImage(QString chemin, QWidget* parent) : QAbstractButton(parent), chemin_(std::move(chemin))
{
    setFocusPolicy(Qt::StrongFocus);
}

void BoutonImage::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    const QRect r = rect();
    peintre.fillRect(r, palette().color(QPalette::Button));
    // A raised edge that sinks while the button is held down.
    const bool enfonce = isDown();
    const QColor clair = palette().color(QPalette::Light);
    const QColor sombre = palette().color(QPalette::Dark);
    peintre.setPen(enfonce ? sombre : clair);
    peintre.drawLine(r.topLeft(), r.topRight());
    peintre.drawLine(r.topLeft(), r.bottomLeft());
    peintre.setPen(enfonce ? clair : sombre);
    peintre.drawLine(r.bottomLeft(), r.bottomRight());
    peintre.drawLine(r.topRight(), r.bottomRight());
    if (!image_)
        image_ = ImageSvg(chemin_);
    if (const ImageQt* image = VersImageQt(*image_)) {
        // Smaller only where the button is smaller than its picture (a small screen).
        const QSize naturelle = image->TailleLogique();
        const double echelle = std::min({1.0, (r.width() - 2.0) / std::max(1, naturelle.width()),
                                         (r.height() - 2.0) / std::max(1, naturelle.height())});
        const QSize taille = image->TailleLogique(echelle);
        QPoint coin((r.width() - taille.width()) / 2, (r.height() - taille.height()) / 2);
        if (enfonce)
            coin += QPoint(1, 1);
        image->Peindre(peintre, coin, echelle);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = r.adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &peintre, this);
    }
}

PanneauScore::PanneauScore(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("fraScore"));
    setGeometry(Place(600, 3360, 7095, 5655));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setAutoFillBackground(true);
    Colorer(this, QPalette::Window, kJauneClair);

    const QFont titre = Police("Roman", 18, false, true);
    const QFont normal = Police("MS Sans Serif", 8.25);
    const QFont gras = Police("MS Sans Serif", 8.25, true);

    lblMessage = Champ(this, "lblMessage", Place(1200, kHautMessage, 4575, kHauteurMessage), titre, Qt::AlignHCenter);
    Label3 = Etiquette(this, "Label3", QStringLiteral("Score :"), Place(2040, 1680, 1575, 255), gras);
    lblScore = Champ(this, "lblScore", Place(3720, 1560, 975, 375), Police("MS Sans Serif", 12, true),
                     Qt::AlignRight);
    Label4 = Etiquette(this, "Label4", QStringLiteral("Meilleur score :"), Place(2040, 2160, 1575, 255), normal);
    lblBest = Champ(this, "lblBest", Place(3720, 2160, 975, 255), gras, Qt::AlignRight);
    Label5 = Etiquette(this, "Label5", QStringLiteral("Score Moyen :"), Place(2040, 2640, 1575, 255), normal);
    lblMoyenne = Champ(this, "lblMoyenne", Place(3720, 2640, 975, 255), gras, Qt::AlignRight);
    Label6 = Etiquette(this, "Label6", QStringLiteral("Parties jouées :"), Place(2040, 3120, 1575, 255), normal);
    lblParties = Champ(this, "lblParties", Place(3720, 3120, 975, 255), gras, Qt::AlignRight);

    cmdRetour = Bouton(this, "cmdRetour", QStringLiteral("OK"), Place(2040, 3600, 2655, 495));
    cmdRetour->hide();
    cmdNew = Bouton(this, "cmdNew", QStringLiteral("Nouvelle partie"), Place(2040, 4320, 2655, 495));
    cmdQuit = Bouton(this, "cmdQuit", QStringLiteral("Quitter"), Place(2040, 5040, 2655, 495));

    cmdCloseStat = new BoutonImage(QStringLiteral(":/pictures/fermer.svg"), this);
    cmdCloseStat->setObjectName(QStringLiteral("cmdCloseStat"));
    cmdCloseStat->setGeometry(Place(7095 - 278, 120, 252, 252));
    cmdCloseStat->setToolTip(QStringLiteral("Fermer"));

    // A screen reader reads each value after its caption.
    Label3->setBuddy(lblScore);
    Label4->setBuddy(lblBest);
    Label5->setBuddy(lblMoyenne);
    Label6->setBuddy(lblParties);
    cmdCloseStat->setAccessibleName(QStringLiteral("Fermer"));
    static const bool fabrique = [] {
        QAccessible::installFactory(&FabriquePanneau);
        return true;
    }();
    (void)fabrique;

    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        dessin_.Retenir(w);

    setTabOrder(cmdRetour, cmdQuit);
    setTabOrder(cmdQuit, cmdNew);
    setTabOrder(cmdNew, cmdCloseStat);
    hide();
}

void PanneauScore::DefinirEchelle(double echelle)
{
    echelle = std::clamp(echelle, 0.1, 1.0);
    if (echelle == echelle_)
        return;
    echelle_ = echelle;
    dessin_.Appliquer(echelle);
    PlacerMessage();
}

void PanneauScore::PlacerMessage()
{
    lblMessage->setGeometry(lblMessage->x(), PixelsY(hautMessage_ * echelle_), lblMessage->width(),
                            PixelsY(hauteurMessage_ * echelle_));
}

void PanneauScore::Afficher(const Grille& g)
{
    // The points of the group that ended the game: a removal clears the Selection box,
    // so they are the last ones it showed during play.
    if (!g.fraScoreVisible && !g.lblPoints.empty())
        pointsVus_ = QString::fromStdString(g.lblPoints);
    const bool vueFin = g.fraScoreVisible && !g.cmdRetourVisible;
    if (vueFin && !vueFin_) {
        pointsDernierGroupe_ = pointsVus_;
        pointsVus_.clear();
    } else if (!vueFin) {
        pointsDernierGroupe_.clear();
    }
    vueFin_ = vueFin;
    // A game helped by a hint shows its score beside a best it did not count: the
    // message says why, on a second, smaller line in the box grown down to the score.
    const QString message = QString::fromStdString(g.lblMessage);
    const bool aide = vueFin && g.IndiceDemande;
    titre_ = aide ? message + QLatin1Char(' ') + kPasComptee : message;
    if (aide) {
        lblMessage->setTextFormat(Qt::RichText);
        lblMessage->setText(message.toHtmlEscaped() +
                            QStringLiteral("<br><span style=\"font-size: %1pt\">").arg(11 * echelle_, 0, 'f', 2) +
                            kPasComptee + QStringLiteral("</span>"));
        hautMessage_ = kHautMessageAide;
        hauteurMessage_ = kHauteurMessageAide;
    } else {
        lblMessage->setTextFormat(Qt::PlainText);
        lblMessage->setText(message);
        hautMessage_ = kHautMessage;
        hauteurMessage_ = kHauteurMessage;
    }
    PlacerMessage();
    lblMessage->setAccessibleName(titre_);
    lblScore->setText(QString::fromStdString(g.lblScore));
    lblBest->setText(QString::fromStdString(g.lblBest));
    lblMoyenne->setText(QString::fromStdString(g.lblMoyenne));
    lblParties->setText(QString::fromStdString(g.lblParties));
    Label3->setVisible(g.lblScoreVisible);
    lblScore->setVisible(g.lblScoreVisible);
    cmdRetour->setVisible(g.cmdRetourVisible);
    // Cut off by the statistics view's lower edge, the game's two buttons cannot be
    // seen there: Tab passes them by.
    const Qt::FocusPolicy jeu = g.cmdRetourVisible ? Qt::NoFocus : Qt::StrongFocus;
    cmdNew->setFocusPolicy(jeu);
    cmdQuit->setFocusPolicy(jeu);
    resize(width(), PixelsY(g.fraScoreHeight * echelle_));
    setVisible(g.fraScoreVisible);
}

QString PanneauScore::Titre() const
{
    return titre_;
}

QString PanneauScore::Resume() const
{
    QStringList valeurs;
    if (lblScore->isVisibleTo(this))
        valeurs << QStringLiteral("score ") + lblScore->text();
    valeurs << QStringLiteral("meilleur score ") + lblBest->text();
    valeurs << QStringLiteral("score moyen ") + lblMoyenne->text();
    // French counts 0 and 1 in the singular.
    const QString jouees = lblParties->text();
    valeurs << jouees + (jouees.toLongLong() > 1 ? QStringLiteral(" parties jouées") : QStringLiteral(" partie jouée"));
    QString texte = valeurs.join(QStringLiteral(", "));
    texte[0] = texte[0].toUpper();
    if (!pointsDernierGroupe_.isEmpty())
        texte = pointsDernierGroupe_ + QStringLiteral(" points gagnés. ") + texte;
    return texte;
}

void PanneauScore::keyPressEvent(QKeyEvent* event)
{
    const int touche = event->key();
    if (touche == Qt::Key_Escape) {
        QAbstractButton* bouton = cmdRetour->isVisible() ? static_cast<QAbstractButton*>(cmdRetour) : cmdCloseStat;
        if (bouton->isVisible())
            bouton->click();
        return;
    }
    if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
        auto* bouton = qobject_cast<QAbstractButton*>(focusWidget());
        if (bouton && bouton->isVisible() && isAncestorOf(bouton)) {
            bouton->click();
            return;
        }
    }
    QFrame::keyPressEvent(event);
}

} // namespace vz
