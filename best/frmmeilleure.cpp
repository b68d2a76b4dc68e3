// The best-game window: the search with its progress, then the game step by step.
#include "frmmeilleure.h"

#include "ligne_annonce.h"

#include "board/disposition.h"
#include "board/plateau.h"
#include "platform/echelle.h"
#include "platform/polices.h"
#include "platform/unites.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace vz {

namespace {

constexpr int kLargeurPlateau = 8175; // twips, as the main board's design
constexpr int kHauteurPlateau = 9015;
constexpr int kLargeurColonne = 4200; // twips: the controls beside the board
constexpr int kPasLecture = 1000; // ms per step: a pace one can follow
constexpr int kHauteurEcranPetit = 512; // logical pixels: 1280 x 1024 at twice the scale

QLabel* Valeur(QWidget* parent, const char* nom)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->setFont(Police("Roman", 15.75, false, true));
    l->setAlignment(Qt::AlignCenter);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return l;
}

QPushButton* Bouton(QWidget* parent, const char* nom, const QString& texte)
{
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(QString::fromLatin1(nom));
    return b;
}

} // namespace

frmMeilleure::frmMeilleure(std::uint32_t numero, const Couleurs& depart, const std::array<Image, 6>& references,
                           std::uint32_t fond, std::chrono::milliseconds duree, QWidget* parent, SansRecherche)
    : QWidget(parent, Qt::Window), numero_(numero), depart_(depart), references_(references), duree_(duree)
{
    setObjectName(QStringLiteral("frmMeilleure"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Meilleure partie de la donne n° %1").arg(numero));
    rejeu_ = std::make_unique<Rejeu>(depart_, recherche::Partie{}, references_);
    rejeu_->grille().Frame1BackColor = fond;
    CreerControles();
    Montrer(0);
}

frmMeilleure* frmMeilleure::MontrerPartie(const QString& titre, const QString& legende, const Couleurs& position,
                                          const recherche::Partie& partie, const std::array<Image, 6>& references,
                                          std::uint32_t fond, QWidget* parent)
{
    auto* w = new frmMeilleure(0, position, references, fond, std::chrono::milliseconds(0), parent, SansRecherche{});
    w->setWindowTitle(titre);
    w->barre_->hide();
    w->cmdArreter_->hide();
    w->Fini(partie); // as a search that just found it: the replay is the rules', step by step
    w->lblMeilleur_->setText(legende);
    // The legend may take more lines than the search's words: the window stays on its screen.
    w->adjustSize();
    if (const QScreen* ecran = w->screen())
        TenirDansLEcran(w, ecran->availableGeometry());
    return w;
}

frmMeilleure::frmMeilleure(std::uint32_t numero, const Couleurs& depart, const std::array<Image, 6>& references,
                           std::uint32_t fond, std::chrono::milliseconds duree, QWidget* parent,
                           std::optional<recherche::Partie> connue)
    : frmMeilleure(numero, depart, references, fond, duree, parent, SansRecherche{})
{
    connect(&chercheur_, &Chercheur::amelioration, this, [this](const recherche::Partie& partie) {
        lblMeilleur_->setText(QStringLiteral("Recherche en cours… meilleur score trouvé : %1").arg(partie.score));
    });
    connect(&chercheur_, &Chercheur::fini, this, [this](const recherche::Partie& partie) {
        emit trouvee(partie);
        // A search that did worse than the game already shown leaves that one on screen.
        Fini(connue_ && connue_->score >= partie.score ? *connue_ : partie);
        if (!connue_ || partie.score > connue_->score)
            connue_ = partie;
    });
    connect(cmdEncore_, &QPushButton::clicked, this, &frmMeilleure::ChercherEncore);
    connect(&progression_, &QTimer::timeout, this, [this] {
        const auto ms = std::max<std::int64_t>(1, duree_.count());
        barre_->setValue(static_cast<int>(std::min<std::int64_t>(100, ecoule_.elapsed() * 100 / ms)));
    });
    connect(&lecture_, &QTimer::timeout, this, &frmMeilleure::Avancer);
    lecture_.setInterval(kPasLecture);
    progression_.setInterval(100);

    cmdEncore_->show();
    if (connue) {
        connue_ = std::move(connue);
        Fini(*connue_);
    } else {
        Chercher(1);
    }
}

void frmMeilleure::Chercher(std::uint64_t graine)
{
    cmdEncore_->setEnabled(false);
    cmdArreter_->setEnabled(true);
    barre_->setValue(0);
    lblMeilleur_->setText(QStringLiteral("Recherche en cours…"));
    ecoule_.start();
    progression_.start();
    // Again: from the best game shown, which the search improves on.
    chercheur_.Lancer(depart_, duree_, graine, connue_ ? connue_->coups : std::vector<int>{});
}

void frmMeilleure::ChercherEncore()
{
    if (chercheur_.EnCours())
        return;
    // Another seed than the first search's, so that a second search tries other games.
    Chercher(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) | 2);
    cmdArreter_->setFocus();
}

frmMeilleure::~frmMeilleure() = default; // the searcher's end waits for its worker

void frmMeilleure::CreerControles()
{
    const QFont legende = Police("MS Sans Serif", 9.75);
    setFont(legende);

    lblMeilleur_ = new QLabel(QStringLiteral("Recherche en cours…"), this);
    lblMeilleur_->setObjectName(QStringLiteral("lblMeilleur"));
    lblJoueur_ = new QLabel(this);
    lblJoueur_->setObjectName(QStringLiteral("lblJoueur"));
    lblJoueur_->hide();

    barre_ = new QProgressBar(this);
    barre_->setObjectName(QStringLiteral("barre"));
    barre_->setRange(0, 100);
    barre_->setAccessibleName(QStringLiteral("Recherche"));
    cmdArreter_ = Bouton(this, "cmdArreter", QStringLiteral("&Arrêter"));
    connect(cmdArreter_, &QPushButton::clicked, this, &frmMeilleure::ArreterRecherche);
    cmdEncore_ = Bouton(this, "cmdEncore", QStringLiteral("&Chercher encore"));
    cmdEncore_->hide(); // a window that only shows a game has no search to run again

    auto* selection = new QLabel(QStringLiteral("Selection"), this);
    selection->setAccessibleName(QStringLiteral("Sélection"));
    lblPoints_ = Valeur(this, "lblPoints");
    QPalette rouge = lblPoints_->palette();
    rouge.setColor(QPalette::WindowText, Qt::red);
    lblPoints_->setPalette(rouge);
    selection->setBuddy(lblPoints_);
    auto* total = new QLabel(QStringLiteral("Total"), this);
    lblTotal_ = Valeur(this, "lblTotal");
    total->setBuddy(lblTotal_);

    plateau_ = new Plateau(rejeu_->grille(), this);
    plateau_->setAccessibleName(QStringLiteral("Meilleure partie"));

    cmdPrecedent_ = Bouton(this, "cmdPrecedent", QStringLiteral("&Précédent"));
    cmdLecture_ = Bouton(this, "cmdLecture", QStringLiteral("&Lecture"));
    cmdSuivant_ = Bouton(this, "cmdSuivant", QStringLiteral("&Suivant"));
    connect(cmdPrecedent_, &QPushButton::clicked, this, [this] {
        ArreterLecture();
        Montrer(rejeu_->Etape() - 1);
    });
    connect(cmdSuivant_, &QPushButton::clicked, this, [this] {
        ArreterLecture();
        Montrer(rejeu_->Etape() + 1);
    });
    connect(cmdLecture_, &QPushButton::clicked, this, &frmMeilleure::Lecture);
    for (QPushButton* b : {cmdPrecedent_, cmdLecture_, cmdSuivant_})
        b->setEnabled(false);

    lblCoup_ = new LigneAnnonce(this);
    lblCoup_->setObjectName(QStringLiteral("lblCoup"));
    lblCoup_->setWordWrap(true);

    // The board is as tall as the main board stands on this screen (up to its design
    // size), so that its figures read as large as the game's; the controls stand in a
    // column beside it, narrower than designed where the screen is.
    const QScreen* ecran = screen();
    const QRect libre = ecran ? ecran->availableGeometry() : QRect(0, 0, 1280, 1024);
    // Below the height of 1280 x 1024 at twice the scale, the column's text shrinks with
    // the screen, as the review's does: three buttons must stand in a narrower column.
    if (libre.height() < kHauteurEcranPetit)
        setFont(PoliceFois(font(), static_cast<double>(libre.height()) / kHauteurEcranPetit));
    const int hauteur = HauteurPlateauAnnexe(libre.height());
    plateau_->setFixedSize(hauteur * kLargeurPlateau / kHauteurPlateau, hauteur);
    PlacerBilles();

    auto* tout = new QHBoxLayout(this);
    const QMargins marges = tout->contentsMargins();
    // The rows of buttons may widen the column past its design where the screen has room,
    // as they always have; where it has none, they wrap or share it.
    const int place = PlaceDansLEcran(libre).width() - plateau_->width() - marges.left() - marges.right() -
                     std::max(0, tout->spacing());
    const int colonne = std::min(PixelsX(kLargeurColonne), place);
    for (QLabel* l : {lblMeilleur_, lblJoueur_, static_cast<QLabel*>(lblCoup_)}) {
        l->setWordWrap(true);
        l->setFixedWidth(colonne);
    }

    // The search's buttons beside its bar, or below it where the column is too narrow.
    auto* recherche = new QGridLayout;
    recherche->addWidget(barre_, 0, 0);
    const bool etroit = barre_->minimumSizeHint().width() + cmdArreter_->sizeHint().width() +
                            cmdEncore_->sizeHint().width() + 2 * std::max(0, tout->spacing()) >
                        place;
    auto* arret = new QHBoxLayout;
    arret->addWidget(cmdArreter_);
    arret->addWidget(cmdEncore_);
    if (etroit) {
        arret->addStretch();
        recherche->addLayout(arret, 1, 0);
    } else {
        recherche->addLayout(arret, 0, 1);
        recherche->setColumnStretch(0, 1);
    }

    auto* scores = new QGridLayout;
    scores->addWidget(selection, 0, 0);
    scores->addWidget(lblPoints_, 0, 1);
    scores->addWidget(total, 1, 0);
    scores->addWidget(lblTotal_, 1, 1);

    auto* boutons = new QHBoxLayout;
    boutons->addWidget(cmdPrecedent_);
    boutons->addWidget(cmdLecture_);
    boutons->addWidget(cmdSuivant_);
    // A style's least width for a button would push three of them past a narrow column:
    // they share it, their words still whole in the smaller text.
    const int espace = std::max(0, tout->spacing()); // a layout not yet set in place has none of its own
    int largeurBoutons = 2 * espace;
    for (QPushButton* b : {cmdPrecedent_, cmdLecture_, cmdSuivant_})
        largeurBoutons += b->sizeHint().width();
    if (largeurBoutons > place) {
        for (QPushButton* b : {cmdPrecedent_, cmdLecture_, cmdSuivant_})
            b->setFixedWidth((colonne - 2 * espace) / 3);
    }

    auto* droite = new QVBoxLayout;
    droite->addWidget(lblMeilleur_);
    droite->addWidget(lblJoueur_);
    droite->addLayout(recherche);
    droite->addSpacing(PixelsY(240));
    droite->addLayout(scores);
    droite->addStretch();
    droite->addLayout(boutons);
    droite->addWidget(lblCoup_);

    tout->addWidget(plateau_, 0, Qt::AlignTop);
    tout->addLayout(droite);
    tout->setSizeConstraint(QLayout::SetFixedSize);
    // Centred on its window, inside the screen; where even so the column would not fit
    // beside the board, its text shrinks.
    adjustSize();
    TenirDansLEcran(this, libre);

    // The arrows step the game wherever the keyboard is, except on the board, whose
    // arrows move its cursor from cell to cell as on the main board.
    for (QWidget* w : std::initializer_list<QWidget*>{this, cmdArreter_, cmdPrecedent_, cmdLecture_, cmdSuivant_})
        w->installEventFilter(this);
    setTabOrder(cmdArreter_, cmdEncore_);
    setTabOrder(cmdEncore_, cmdPrecedent_);
    setTabOrder(cmdPrecedent_, cmdLecture_);
    setTabOrder(cmdLecture_, cmdSuivant_);
    setTabOrder(cmdSuivant_, plateau_);
    // Escape closes it, as any tool window beside the game; even from the board, whose
    // own Escape (a click on the background) means nothing here.
    auto* echap = new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);
    echap->setContext(Qt::WindowShortcut);
    cmdArreter_->setFocus();
}

bool frmMeilleure::eventFilter(QObject* objet, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && rejeu_->Etapes() > 0) {
        const auto* touche = static_cast<QKeyEvent*>(event);
        if ((touche->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
            (touche->key() == Qt::Key_Left || touche->key() == Qt::Key_Right)) {
            (touche->key() == Qt::Key_Left ? cmdPrecedent_ : cmdSuivant_)->click();
            return true;
        }
    }
    return QWidget::eventFilter(objet, event);
}

void frmMeilleure::ArreterRecherche()
{
    chercheur_.Arreter();
}

void frmMeilleure::Fini(const recherche::Partie& partie)
{
    progression_.stop();
    barre_->setValue(100);
    // The keyboard leaves the button that goes grey for the next step.
    const bool focusArreter = focusWidget() == cmdArreter_ || !focusWidget();
    cmdArreter_->setEnabled(false);
    cmdEncore_->setEnabled(true);

    rejeu_->Remplacer(partie);
    lblMeilleur_->setText(QStringLiteral("Meilleur score trouvé : %1").arg(rejeu_->Score()));
    const bool jouable = rejeu_->Etapes() > 0;
    for (QPushButton* b : {cmdPrecedent_, cmdLecture_, cmdSuivant_})
        b->setEnabled(jouable);
    // The focus moves before the step is told: a screen reader says the newly focused
    // button and then the step, where the button's name would cut the step short.
    if (focusArreter)
        (jouable ? cmdSuivant_ : static_cast<QWidget*>(plateau_))->setFocus();
    Montrer(0);
    if (!jouable)
        lblCoup_->Annoncer(QStringLiteral("Aucune partie trouvée."));
    emit rechercheFinie();
}

void frmMeilleure::Montrer(int etape)
{
    rejeu_->Aller(etape);
    const Grille& g = rejeu_->grille();
    lblPoints_->setText(QString::fromStdString(g.lblPoints));
    lblTotal_->setText(QString::number(rejeu_->Total()));
    if (!chercheur_.EnCours() && rejeu_->Etapes() > 0) {
        lblCoup_->Annoncer(QString::fromStdString(rejeu_->Annonce()));
        cmdPrecedent_->setEnabled(rejeu_->Etape() > 0);
        cmdSuivant_->setEnabled(rejeu_->Etape() < rejeu_->Etapes());
    }
    plateau_->Actualiser();
    plateau_->update();
}

void frmMeilleure::ArreterLecture()
{
    lecture_.stop();
    cmdLecture_->setText(QStringLiteral("&Lecture"));
}

void frmMeilleure::Lecture()
{
    if (lecture_.isActive()) {
        ArreterLecture();
        return;
    }
    if (rejeu_->Etape() == rejeu_->Etapes())
        Montrer(0);
    cmdLecture_->setText(QStringLiteral("Pa&use")); // Alt+P is Précédent's
    lecture_.start();
}

void frmMeilleure::Avancer()
{
    Montrer(rejeu_->Etape() + 1);
    if (rejeu_->Etape() == rejeu_->Etapes())
        ArreterLecture();
}

void frmMeilleure::ScoreJoueur(std::optional<int> score)
{
    lblJoueur_->setVisible(score.has_value());
    if (score)
        lblJoueur_->setText(QStringLiteral("Votre score sur cette donne : %1").arg(*score));
}

void frmMeilleure::Apparence(const std::array<Image, 6>& references, std::uint32_t fond)
{
    if (references != references_) {
        references_ = references;
        rejeu_->ChangerReferences(references_);
    }
    rejeu_->grille().Frame1BackColor = fond;
    plateau_->update();
}

void frmMeilleure::PlacerBilles()
{
    // As the main board places its cells; the places stay with the cells through every
    // removal, and the crosses are set from them.
    vz::PlacerBilles(rejeu_->grille(), TwipsX(plateau_->width()));
    plateau_->AjusterEchelle(); // smaller figures where a small screen leaves them less room
}

void frmMeilleure::closeEvent(QCloseEvent* event)
{
    ArreterLecture();
    chercheur_.Arreter();
    QWidget::closeEvent(event);
}

} // namespace vz
