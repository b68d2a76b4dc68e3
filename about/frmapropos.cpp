// The About box: controls from the design table, the title line at load, OK and the rating link.
#include "frmapropos.h"

#include "etiquette_lien.h"

#include "platform/application.h"
#include "platform/couleurs.h"
#include "platform/dialogues.h"
#include "platform/echelle.h"
#include "platform/polices.h"
#include "platform/unites.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace vz {

namespace {

constexpr int kLargeurClient = 6420; // twips
constexpr int kHauteurClient = 5655;

// Passed through CouleurQt as the link's text colour; only WindowText is changed, and the link
// does not fill its background, so the box shows behind it.
constexpr std::uint32_t kBleu = 0x00FF0000;

constexpr char kTexteLabel2[] = "Amusez-vous bien !";
constexpr char kTexteLabel4[] =
    "Le but du jeu est de supprimer le plus possible de figures en alignant verticalement et "
    "horizontalement les figures identiques pour obtenir un maximum de points.";
constexpr char kTexteLabel5[] =
    "Avec un click sur une des figures, vous visualisez toute les figures contigues que vous pouvez "
    "supprimer. Pour les supprimer, cliquez une deuxième fois sur une des figures de la série.";
constexpr char kTexteLabel6[] = "La touche [F4] permet d'annuler le dernier coup joué !";
constexpr char kTexteVote[] = "Votre avis sur Voriko Zentap";

// Converts a design rectangle from twips to pixels: x and width go through PixelsX, y and height
// through PixelsY, so the two axes may scale differently.
QRect Place(int gauche, int haut, int largeur, int hauteur)
{
    return QRect(PixelsX(gauche), PixelsY(haut), PixelsX(largeur), PixelsY(hauteur));
}

// Plain text, so no string is read as markup; AlignTop is always added, so callers pass only the
// horizontal flag.
QLabel* Etiquette(QWidget* parent, const char* nom, const char* texte, QRect place, Qt::Alignment alignement)
{
    auto* l = new QLabel(QString::fromUtf8(texte), parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(place);
    l->setAlignment(alignement | Qt::AlignTop);
    return l;
}

// autoFillBackground is required: without it the Window colour would not be painted and the label
// would show whatever lies behind it.
void Couleurs(QLabel* l, std::uint32_t fond, std::uint32_t texte)
{
    QPalette palette = l->palette();
    palette.setColor(QPalette::Window, CouleurQt(fond));
    palette.setColor(QPalette::WindowText, CouleurQt(texte));
    l->setPalette(palette);
    l->setAutoFillBackground(true);
}

// A rule text: highlight colour on highlighted-text background.
QLabel* Regle(QWidget* parent, const char* nom, const char* texte, QRect place, Qt::Alignment alignement)
{
    QLabel* l = Etiquette(parent, nom, texte, place, alignement);
    // Wrapping keeps the long rule sentences inside their fixed-width rectangles.
    l->setWordWrap(true);
    Couleurs(l, kSystemeTexteSurbrillance, kSystemeSurbrillance);
    return l;
}

// Message boxes of the box: modal over it, exclamation icon.
class AvertisseurBoite final : public Avertisseur {
public:
    // parent_ starts as the owner window; AfficherAPropos points it at the box once the box
    // exists, so warnings open over the box.
    explicit AvertisseurBoite(QWidget* parent) : parent_(parent) {}
    void Exclamation(const std::string& texte, const std::string& titre) override
    {
        BoiteMessage(parent_, QString::fromStdString(texte), IconeMessage::Exclamation, QString::fromStdString(titre));
    }
    void Parent(QWidget* parent) { parent_ = parent; }

private:
    QWidget* parent_;
};

} // namespace

std::string LigneTitre()
{
    return std::string(kTitreApplication) + " " + std::to_string(kVersionMajeure) + "." +
           std::to_string(kVersionMineure) + std::to_string(kVersionRevision);
}

frmAPropos::frmAPropos(EtatVote& etat, Coquille& coquille, Avertisseur& avertisseur, std::string dossierProgramme,
                       QWidget* proprietaire)
    : QDialog(proprietaire, Qt::Dialog | Qt::FramelessWindowHint)
    , etat_(etat)
    , coquille_(coquille)
    , avertisseur_(avertisseur)
    , dossierProgramme_(std::move(dossierProgramme))
{
    setObjectName(QStringLiteral("frmAPropos"));
    setModal(true);
    setFixedSize(PixelsX(kLargeurClient), PixelsY(kHauteurClient));
    CreerControles();
    // Must follow CreerControles: Form_Load writes to Label1_, which is null until CreerControles
    // creates it.
    Form_Load();
    // On a screen too small for the design (a scaled one), the whole box shrinks to fit.
    const QWidget* fenetre = proprietaire ? proprietaire->window() : nullptr;
    // Uses the screen of the owner's top-level window, else the box's own screen; with no screen
    // at all, the box keeps its design size.
    if (const QScreen* ecran = fenetre ? fenetre->screen() : screen())
        Echelonner(this, EchellePourEcran(size(), ecran->availableGeometry()));
}

void frmAPropos::CreerControles()
{
    // Starts empty; Form_Load fills it with the title line.
    Label1_ = Etiquette(this, "Label1", "", Place(0, 120, 6375, 735), Qt::AlignHCenter);
    Label1_->setFont(Police("Script", 36));
    Label2_ = Etiquette(this, "Label2", kTexteLabel2, Place(0, 840, 6375, 735), Qt::AlignHCenter);
    Label2_->setFont(Police("Script", 26.25));

    Label4_ = Regle(this, "Label4", kTexteLabel4, Place(600, 1800, 5172, 852), Qt::AlignLeft);
    Label5_ = Regle(this, "Label5", kTexteLabel5, Place(600, 2640, 5172, 852), Qt::AlignLeft);
    Label6_ = Regle(this, "Label6", kTexteLabel6, Place(600, 3600, 5175, 255), Qt::AlignHCenter);

    auto* lien = new EtiquetteLien(QString::fromUtf8(kTexteVote), this);
    lien->setObjectName(QStringLiteral("lblVote"));
    lien->setGeometry(Place(720, 4080, 5055, 255));
    lien->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Mouse, keys and an assistive tool's press all end here through Active; `this` as context
    // drops the connection when the box is destroyed.
    connect(lien, &EtiquetteLien::Active, this, [this] { lblVote_Click(); });
    lblVote_ = lien;
    QFont vote = Police("Lucida Handwriting", 9.75);
    vote.setUnderline(true);
    lblVote_->setFont(vote);
    // A copy of the current palette, so only the text colour changes.
    QPalette palette = lblVote_->palette();
    palette.setColor(QPalette::WindowText, CouleurQt(kBleu));
    lblVote_->setPalette(palette);

    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setGeometry(Place(4920, 5040, 1335, 375));
    // While the link has focus, its own keyPressEvent takes Enter and does not pass it on, so OK
    // is not triggered then.
    cmdOK_->setDefault(true);
    connect(cmdOK_, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    // First in the tab order, so it holds the focus when the box opens; the link follows.
    setTabOrder(cmdOK_, lblVote_);
    cmdOK_->setFocus();
}

void frmAPropos::Form_Load()
{
    Label1_->setText(QString::fromStdString(LigneTitre()));
}

void frmAPropos::cmdOK_Click()
{
    accept();
}

void frmAPropos::lblVote_Click()
{
    // Works on the run-long EtatVote, so a browser path found in one opening is reused in the
    // next.
    vz::lblVote_Click(etat_, dossierProgramme_, coquille_, avertisseur_);
}

void frmAPropos::showEvent(QShowEvent* evenement)
{
    // No owner is named when the box is shown: it centres on the window it belongs to.
    if (QWidget* proprietaire = parentWidget())
        move(AuCentreDe(*proprietaire->window(), size()));
    // Set again on every show, because the focus may have been left on the link.
    cmdOK_->setFocus();
    QDialog::showEvent(evenement);
}

void frmAPropos::paintEvent(QPaintEvent* evenement)
{
    QDialog::paintEvent(evenement);
    // The fixed single border: without a title bar the desktop draws none.
    QPainter peintre(this);
    peintre.setPen(palette().color(QPalette::Shadow));
    // Shrunk by one pixel because a 1-pixel pen draws a w-wide rectangle across w+1 pixels; for a
    // 428-pixel box, x runs from 0 to 427, keeping the right and bottom edges visible.
    peintre.drawRect(rect().adjusted(0, 0, -1, -1));
}

void AfficherAPropos(QWidget* proprietaire)
{
    // The browser path found by one opening of the box serves every later one.
    static EtatVote etat;
    Coquille coquille;
    AvertisseurBoite avertisseur(proprietaire);
    frmAPropos boite(etat, coquille, avertisseur, DossierProgramme(), proprietaire);
    // Only possible after construction, since the box did not exist when the avertisseur was made.
    avertisseur.Parent(&boite);
    // exec blocks until accept or close; locals are then destroyed in reverse order, so the box
    // goes before the objects it refers to.
    boite.exec();
}

} // namespace vz
