// The chooser: controls from the design table, choosing a set, the player's own pictures.
#include "frmfigures.h"

#include "platform/couleurs.h"
#include "platform/dialogues.h"
#include "platform/echelle.h"
#include "platform/images.h"
#include "platform/unites.h"
#include "rules/regles.h"
#include "settings/modini.h"

#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <string>

namespace vz {

namespace {

constexpr int kLargeurClient = 4260; // twips
constexpr int kHauteurClient = 9795;

constexpr std::array<int, kJeux> kHautsCadres{120, 1440, 2760, 4080, 5400, 6720, 7920};
constexpr int kHauteurCadre = 1092;
constexpr int kHautImages = 360;  // twips, inside a frame
constexpr int kCoteImages = 480;  // the pictures' design box, twips
constexpr int kBordCadre = 3;     // pixels of a frame's etched line, and the light one under it
constexpr double kPointsLisibles = 8; // the hint never gets smaller than this
constexpr std::array<int, 6> kGauchesImages{0, 120, 660, 1200, 1740, 2280}; // by slot 1..5
constexpr std::array<const char*, 6> kNomsImages{"", "Rouge", "Vert", "Bleu", "Orange", "Violet"};

// The one entry the dialog offers: shown as "Icônes (*.ico)", matching "*ico" with no
// dot, so "x.ico" and "xico" are listed alike. Qt shows a filter's text up to its last
// parenthesis and takes its patterns from that parenthesis; with the details hidden, the
// first parenthesis stays part of the name shown.
const QString kFiltre = QStringLiteral("Icônes (*.ico) (*ico)");

QRect Place(int gauche, int haut, int largeur, int hauteur)
{
    return QRect(PixelsX(gauche), PixelsY(haut), PixelsX(largeur), PixelsY(hauteur));
}

// A button that is neither the window's default nor pressed by Enter from the focus.
QPushButton* Bouton(QWidget* parent, const QString& nom, const QString& texte, QRect place)
{
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(nom);
    b->setGeometry(place);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// A set's frame: its colour fills it whole, under an etched line that the caption
// interrupts at the top left. Qt's own group box shades its inside, which would show
// under the pictures' transparent parts as a colour slightly off the set's.
class CadreJeu final : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter peintre(this);
        const QColor fond = palette().color(QPalette::Window);
        peintre.fillRect(rect(), fond);

        const QFontMetrics mesures(font());
        const QRect ligne = rect().adjusted(0, mesures.height() / 2, -2, -2);
        peintre.setPen(palette().color(QPalette::Dark));
        peintre.drawRect(ligne);
        peintre.setPen(palette().color(QPalette::Light));
        peintre.drawRect(ligne.translated(1, 1));

        const QRect legende(6, 0, mesures.horizontalAdvance(title()) + 4, mesures.height());
        peintre.fillRect(legende, fond);
        peintre.setPen(palette().color(QPalette::WindowText));
        peintre.drawText(legende, Qt::AlignCenter, title());
    }
};

// The default pointer on every way out, the early ones included.
struct PointeurRetabli {
    PointeurRetabli() = default;
    PointeurRetabli(const PointeurRetabli&) = delete;
    PointeurRetabli& operator=(const PointeurRetabli&) = delete;
    ~PointeurRetabli() { PointeurNormal(); }
};

} // namespace

// ---- The file dialog -----------------------------------------------------------------

DialogueFichierQt::DialogueFichierQt(QWidget* proprietaire) : QObject(proprietaire), proprietaire_(proprietaire)
{
    setObjectName(QStringLiteral("CommonDialog1"));
}

DialogueFichierQt& DialogueFichierQt::De(QWidget* proprietaire)
{
    for (QObject* enfant : proprietaire->children()) {
        if (auto* dialogue = dynamic_cast<DialogueFichierQt*>(enfant))
            return *dialogue;
    }
    return *new DialogueFichierQt(proprietaire);
}

std::unique_ptr<QFileDialog> DialogueFichierQt::Creer() const
{
    // Over the chooser when it is open, so that it stacks above it.
    QWidget* parent = QApplication::activeModalWidget();
    auto dialogue = std::make_unique<QFileDialog>(parent ? parent : proprietaire_);
    dialogue->setObjectName(QStringLiteral("dlgOuvrir"));
    // Qt's own dialog everywhere: a desktop's dialog might show or apply the filter
    // otherwise.
    dialogue->setOption(QFileDialog::DontUseNativeDialog);
    dialogue->setOption(QFileDialog::HideNameFilterDetails);
    dialogue->setAcceptMode(QFileDialog::AcceptOpen);
    // A typed name is taken as it is, existing or not; reading it decides.
    dialogue->setFileMode(QFileDialog::AnyFile);
    dialogue->setNameFilter(kFiltre);
    if (!dernier_.isEmpty())
        dialogue->selectFile(dernier_);
    return dialogue;
}

std::optional<QString> DialogueFichierQt::Ouvrir()
{
    const std::unique_ptr<QFileDialog> dialogue = Creer();
    if (dialogue->exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList noms = dialogue->selectedFiles();
    if (noms.isEmpty())
        return std::nullopt;
    dernier_ = noms.first();
    return dernier_;
}

// ---- Picture control -----------------------------------------------------------------

ControleImage::ControleImage(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void ControleImage::DefinirPicture(Image image)
{
    image_ = std::move(image);
    // No stretching: the control takes its picture's size.
    const ImageQt* qt = VersImageQt(image_);
    setFixedSize(qt ? qt->TailleLogique(echelle_) : QSize(0, 0));
    update();
}

void ControleImage::DefinirEchelle(double echelle)
{
    echelle_ = echelle;
    DefinirPicture(image_);
}

void ControleImage::DefinirActivable()
{
    setFocusPolicy(Qt::StrongFocus);
}

void ControleImage::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    // Transparent parts show the frame beneath.
    if (const ImageQt* qt = VersImageQt(image_))
        qt->Peindre(peintre, QPoint(0, 0), echelle_);
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &peintre, this);
    }
}

void ControleImage::keyPressEvent(QKeyEvent* evenement)
{
    const int touche = evenement->key();
    if (evenement->modifiers() == Qt::NoModifier && !evenement->isAutoRepeat() &&
        (touche == Qt::Key_Space || touche == Qt::Key_Return || touche == Qt::Key_Enter)) {
        evenement->accept();
        if (Click)
            Click();
        return;
    }
    QWidget::keyPressEvent(evenement);
}

void ControleImage::mousePressEvent(QMouseEvent* evenement)
{
    appui_ = evenement->button() == Qt::LeftButton;
    evenement->accept();
}

void ControleImage::mouseReleaseEvent(QMouseEvent* evenement)
{
    const bool click =
        appui_ && evenement->button() == Qt::LeftButton && rect().contains(evenement->position().toPoint());
    appui_ = false;
    evenement->accept();
    if (click && Click)
        Click();
}

// ---- The chooser ---------------------------------------------------------------------

frmFigures::frmFigures(ContexteFigures contexte)
    : QDialog(contexte.proprietaire, Qt::Dialog | Qt::FramelessWindowHint)
    , contexte_(std::move(contexte))
    , table_(contexte_.store)
{
    setObjectName(QStringLiteral("frmFigures"));
    setModal(true);
    setFixedSize(PixelsX(kLargeurClient), PixelsY(kHauteurClient));
    CreerControles();
    // On a screen too small for the design (a scaled one), the whole chooser shrinks to
    // fit, its pictures drawn smaller at the screen's pixel ratio.
    const QWidget* fenetre = contexte_.proprietaire ? contexte_.proprietaire->window() : nullptr;
    if (const QScreen* ecran = fenetre ? fenetre->screen() : screen()) {
        const double echelle = EchellePourEcran(size(), ecran->availableGeometry());
        if (echelle < 1) {
            Echelonner(this, echelle);
            for (const auto& jeu : images_)
                for (ControleImage* image : jeu)
                    if (image)
                        image->DefinirEchelle(echelle);
        }
    }
}

frmFigures::~frmFigures() = default;

void frmFigures::CreerControles()
{
    // Created first, "Annuler" heads the focus order; the Choisir buttons follow by set.
    cmdUndo_ = Bouton(this, QStringLiteral("cmdUndo"), QStringLiteral("Annuler"), Place(2760, 9240, 1452, 372));
    connect(cmdUndo_, &QPushButton::clicked, this, [this] { cmdUndo_Click(); });

    for (int i = 0; i < kJeux; ++i) {
        const DescriptionJeu& jeu = kDescriptionsJeux[static_cast<std::size_t>(i)];
        auto* cadre = new CadreJeu(QString::fromUtf8(jeu.Caption), this);
        cadre->setObjectName(QStringLiteral("fraPersonnages(%1)").arg(i));
        cadre->setGeometry(Place(120, kHautsCadres[static_cast<std::size_t>(i)], 3972, kHauteurCadre));
        cadre->setFocusPolicy(Qt::NoFocus);
        QPalette palette = cadre->palette();
        palette.setColor(QPalette::Window, CouleurQt(jeu.Couleur));
        cadre->setPalette(palette);
        cadre->setAutoFillBackground(true);
        cadres_[static_cast<std::size_t>(i)] = cadre;

        if (i == kJeuPerso)
            CreerIndice(cadre);

        for (int k = 1; k <= 5; ++k) {
            auto* image = new ControleImage(cadre);
            image->setObjectName(QStringLiteral("%1(%2)").arg(QString::fromLatin1(kNomsImages[k])).arg(i));
            // Read out by set and colour: "Standard, bleu".
            image->setAccessibleName(QStringLiteral("%1, %2").arg(QString::fromUtf8(jeu.Caption),
                                                                  QString::fromLatin1(kNomsEmplacements[k])));
            image->move(PixelsX(kGauchesImages[static_cast<std::size_t>(k)]), PixelsY(kHautImages));
            image->DefinirPicture(table_.Images(i)[static_cast<std::size_t>(k)]);
            image->Click = [this, i, k] { Image_Click(i, k); };
            if (i == kJeuPerso)
                image->DefinirActivable();
            images_[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)] = image;
        }

        QPushButton* choisir =
            Bouton(cadre, QStringLiteral("cmdChoix(%1)").arg(i), QStringLiteral("Choisir"), Place(2880, 360, 972, 372));
        // Every button reads "Choisir": a screen reader says which set it takes.
        choisir->setAccessibleName(QStringLiteral("Choisir %1").arg(QString::fromUtf8(jeu.Caption)));
        connect(choisir, &QPushButton::clicked, this, [this, i] { cmdChoix_Click(i); });
        choix_[static_cast<std::size_t>(i)] = choisir;
    }

    // The player's own pictures come between the last two Choisir buttons, in their frame.
    QWidget::setTabOrder(cmdUndo_, choix_[0]);
    for (int i = 1; i < kJeux; ++i) {
        QWidget* precedent = choix_[static_cast<std::size_t>(i - 1)];
        if (i == kJeuPerso) {
            for (int k = 1; k <= 5; ++k) {
                QWidget::setTabOrder(precedent, Vignette(i, k));
                precedent = Vignette(i, k);
            }
        }
        QWidget::setTabOrder(precedent, choix_[static_cast<std::size_t>(i)]);
    }
    cmdUndo_->setFocus();
}

void frmFigures::CreerIndice(QWidget* cadre)
{
    Label1_ = new QLabel(QStringLiteral("cliquez sur un icône pour le changer"), cadre);
    Label1_->setObjectName(QStringLiteral("Label1"));
    Label1_->setTextFormat(Qt::PlainText);
    Label1_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // Under the pictures, clear of them, down to the frame's etched line. The design's
    // place began above the pictures' lower edge: its text ran into them.
    const int haut = PixelsY(kHautImages + kCoteImages);
    const int bas = PixelsY(kHauteurCadre) - kBordCadre;
    Label1_->setGeometry(PixelsX(120), haut, PixelsX(2680), bas - haut);
    // Read whole: the face standing in for MS Sans Serif runs wider than the design's, so
    // the size gives way a little, never below what reads easily; past that the label
    // takes the frame's width instead.
    QFont police = Label1_->font();
    auto largeur = [&] { return QFontMetrics(police).horizontalAdvance(Label1_->text()); };
    while (largeur() > Label1_->width() && police.pointSizeF() - 0.25 >= kPointsLisibles)
        police.setPointSizeF(police.pointSizeF() - 0.25);
    Label1_->setFont(police);
    if (largeur() > Label1_->width())
        Label1_->setGeometry(PixelsX(120), haut, cadre->width() - 2 * PixelsX(120), bas - haut);
}

ControleImage* frmFigures::Vignette(int i, int emplacement) const
{
    return images_.at(static_cast<std::size_t>(i)).at(static_cast<std::size_t>(emplacement));
}

void frmFigures::cmdChoix_Click(int i)
{
    PointeurSablier();
    ModIni& store = contexte_.store;
    store.Figure = std::to_string(i);
    // The frame colour read as a 32-bit signed integer.
    store.Fond = std::to_string(static_cast<std::int32_t>(kDescriptionsJeux.at(static_cast<std::size_t>(i)).Couleur));
    table_.Choix(store.Figure, contexte_.grille);
    // Figure, Fond and the player's paths reach the file before the board changes. A
    // failed save is told by the owner; the set is applied all the same, and the store
    // keeps the values for the next save.
    if (contexte_.SauveIni)
        contexte_.SauveIni();
    contexte_.regles.ChangeFigure();
    if (const std::optional<std::uint32_t> fond = CouleurDeTexte(store.Fond))
        contexte_.grille.Frame1BackColor = *fond;
    if (contexte_.Rafraichir)
        contexte_.Rafraichir();
    PointeurNormal();
    accept();
}

void frmFigures::Image_Click(int i, int emplacement)
{
    if (i == kJeuPerso)
        ChoixPerso(static_cast<std::int16_t>(emplacement - 1));
}

void frmFigures::ChoixPerso(std::int16_t n)
{
    if (n < 0 || n > 4)
        return;
    PointeurRetabli pointeur;
    DialogueFichier& dialogue = contexte_.CommonDialog1
                                    ? *contexte_.CommonDialog1
                                    : DialogueFichierQt::De(contexte_.proprietaire ? contexte_.proprietaire : this);
    const std::optional<QString> chemin = dialogue.Ouvrir();
    if (!chemin || chemin->isEmpty())
        return;

    // Recorded before the file is read: it reaches the settings with the next save,
    // whether or not it loads now.
    const int emplacement = n + 1;
    contexte_.store.Perso[static_cast<std::size_t>(emplacement)] = chemin->toStdString();

    PointeurSablier();
    vz::Image image = ChargerImageFichier(*chemin);
    if (!image)
        return; // the slot keeps the picture it shows
    table_.RemplacerPerso(emplacement, image);
    Vignette(kJeuPerso, emplacement)->DefinirPicture(std::move(image));
}

void frmFigures::cmdUndo_Click()
{
    reject();
}

void frmFigures::keyPressEvent(QKeyEvent* evenement)
{
    // Escape is "Annuler". Enter presses nothing, since no button is a default one.
    if (evenement->key() == Qt::Key_Escape && evenement->modifiers() == Qt::NoModifier) {
        evenement->accept();
        cmdUndo_Click();
        return;
    }
    QDialog::keyPressEvent(evenement);
}

void frmFigures::showEvent(QShowEvent* evenement)
{
    if (contexte_.proprietaire)
        move(AuCentreDe(*contexte_.proprietaire->window(), size()));
    cmdUndo_->setFocus();
    QDialog::showEvent(evenement);
}

void frmFigures::paintEvent(QPaintEvent* evenement)
{
    QDialog::paintEvent(evenement);
    // The fixed single border: without a title bar the desktop draws none.
    QPainter peintre(this);
    peintre.setPen(palette().color(QPalette::Shadow));
    peintre.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace vz
