// The main window: controls, menus, load sequence, layout and the commands.
#include "frmgrille.h"

#include "commandes.h"
#include "couleur_fond.h"
#include "donne_du_jour.h"
#include "panneau.h"
#include "suivi_partie.h"

#include "about/frmapropos.h"
#include "best/acces_meilleure.h"
#include "best/indice.h"
#include "board/disposition.h"
#include "board/plateau.h"
#include "figures/frmfigures.h"
#include "figures/jeux.h"
#include "journal/acces_journal.h"
#include "platform/application.h"
#include "platform/cadre_fenetre.h"
#include "platform/couleurs.h"
#include "platform/demande_donne.h"
#include "platform/images.h"
#include "platform/nombres.h"
#include "platform/polices.h"
#include "platform/premiere_image.h"
#include "platform/unites.h"
#include "review/acces_revue.h"
#include "review/coups_joues.h"
#include "settings/modini.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <utility>

namespace vz {

namespace {

constexpr std::uint32_t kRouge = 0x000000FF;
// twips: the narrowest window whose design places all fit, the panel's message box and
// the Total box the widest of them.
constexpr double kLargeurDessin = 7300;

QRect Place(int gauche, int haut, int largeur, int hauteur)
{
    return QRect(PixelsX(gauche), PixelsY(haut), PixelsX(largeur), PixelsY(hauteur));
}

QLabel* Etiquette(QWidget* parent, const char* nom, const QString& texte, QRect place, const QFont& police)
{
    auto* l = new QLabel(texte, parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->setGeometry(place);
    l->setFont(police);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

// A score label: single border, centred, "Roman" 15.75 pt italic. The serif face's line
// is taller than the box: set from the top, its digits sat on the bottom border with all
// the room above. Centred both ways, they stand in the middle of the box, as the design's
// face, whose line fitted the box, drew them.
QLabel* Score(QWidget* parent, const char* nom, QRect place)
{
    QLabel* l = Etiquette(parent, nom, QString(), place, Police("Roman", 15.75, false, true));
    l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setLineWidth(1);
    return l;
}

} // namespace

frmGrille::frmGrille(ModIni& store, ServicesFenetre services, QWidget* parent)
    : QMainWindow(parent), store_(store), services_(std::move(services)), regles_(g_, store_, *this)
{
    setObjectName(QStringLiteral("frmGrille"));
    setWindowTitle(QString::fromLatin1(kTitreApplication));
    // The icon is drawn from its SVG at three sizes for the window manager: a few
    // milliseconds the first frame does not wait for.
    ApresPremiereImage(*this, this, [this] { setWindowIcon(IconeSvg(QStringLiteral(":/pictures/icone.svg"))); });
    // Fixed border: minimise and system menu, no maximise. The size is fixed too, at
    // every change (RedimensionnerClient), so window managers offer neither maximise
    // nor resize.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    cadreFenetre_ = new CadreFenetre(*this, [this] { SuivreCadre(); });

    CreerMenus();
    CreerControles();
    Form_Load();
}

frmGrille::~frmGrille() = default;

void frmGrille::CreerControles()
{
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    client_->setAutoFillBackground(true);
    QPalette p = client_->palette();
    p.setColor(QPalette::Window, CouleurQt(kSystemeFaceBouton));
    client_->setPalette(p);
    setCentralWidget(client_);

    const QFont legende = Police("MS Sans Serif", 9.75);
    Label1_ = Etiquette(client_, "Label1", QStringLiteral("Selection"), Place(240, 240, 1335, 255), legende);
    lblPoints_ = Score(client_, "lblPoints", Place(1680, 120, 855, 375));
    QPalette rouge = lblPoints_->palette();
    rouge.setColor(QPalette::WindowText, CouleurQt(kRouge));
    lblPoints_->setPalette(rouge);
    Label2_ = Etiquette(client_, "Label2", QStringLiteral("Total"), Place(5520, 240, 855, 255), legende);
    lblTotal_ = Score(client_, "lblTotal", Place(6480, 120, 1935, 375));
    for (QLabel* l : {Label1_, lblPoints_, Label2_, lblTotal_})
        dessinEtiquettes_.Retenir(l);
    // A screen reader reads each value after its caption, the first one in good French.
    Label1_->setAccessibleName(QStringLiteral("Sélection"));
    Label1_->setBuddy(lblPoints_);
    Label2_->setBuddy(lblTotal_);

    // Created after the board, the panel lies above it.
    Frame1_ = new Plateau(g_, client_);
    Frame1_->setGeometry(Place(240, 1080, 8175, 9015));
    fraScore_ = new PanneauScore(client_);
    indice_ = std::make_unique<Indice>(Indice::Liens{g_, regles_, *Frame1_,
                                                     [this](const QString& texte) {
                                                         return Question(texte, QStringLiteral("Indice"));
                                                     },
                                                     [this] { Rafraichir(); }});
    // The hint starts from what the history keeps for the board, and keeps what it finds.
    indice_->connue = [this](const Couleurs& position) { return suivi_->LigneConnue(numeroDonne_, position); };
    indice_->garder = [this](const Couleurs& position, const recherche::Partie& partie) {
        suivi_->GarderLigne(numeroDonne_, position, partie, std::chrono::duration<double>(Indice::kDuree).count());
    };
    // The keyboard's home: it has the focus when the window opens.
    Frame1_->setFocus();

    connect(Frame1_, &Plateau::Bille_Click, this, [this](int i) {
        regles_.Bille_Click(static_cast<std::int16_t>(i));
        Rafraichir();
    });
    connect(Frame1_, &Plateau::Bille_DblClick, this, [this](int i) {
        regles_.Bille_DblClick(static_cast<std::int16_t>(i));
        Rafraichir();
    });
    connect(Frame1_, &Plateau::Frame1_Click, this, [this] {
        regles_.Frame1_Click();
        Rafraichir();
    });
    connect(Frame1_, &Plateau::Frame1_MenuFigures, this, [this](const QPoint& position) {
        mnuFigures_->popup(position);
    });
    connect(fraScore_->cmdRetour, &QPushButton::clicked, this, &frmGrille::cmdRetour_Click);
    connect(fraScore_->cmdNew, &QPushButton::clicked, this, &frmGrille::mnuNew_Click);
    connect(fraScore_->cmdQuit, &QPushButton::clicked, this, &frmGrille::mnuQuit_Click);
    connect(fraScore_->cmdCloseStat, &QAbstractButton::clicked, this, &frmGrille::cmdCloseStat_Click);

    // The design size of the client area and its place on the screen, before the load
    // sequence sizes the window from the screen.
    const QSize client(PixelsX(8430), PixelsY(10200));
    const int menu = menuBar()->sizeHint().height();
    setGeometry(QRect(QPoint(PixelsX(165), PixelsY(630) - menu), QSize(client.width(), client.height() + menu)));
}

void frmGrille::CreerMenus()
{
    auto action = [this](QMenu* menu, const char* nom, const QString& texte, QKeySequence touche,
                         void (frmGrille::*commande)()) {
        QAction* a = menu->addAction(texte);
        a->setObjectName(QString::fromLatin1(nom));
        if (!touche.isEmpty())
            a->setShortcut(touche);
        connect(a, &QAction::triggered, this, commande);
        return a;
    };

    QMenu* fichier = menuBar()->addMenu(QStringLiteral("&Fichier"));
    fichier->setObjectName(QStringLiteral("mnuFichier"));
    action(fichier, "mnuNew", QStringLiteral("&Nouvelle partie"), QKeySequence(Qt::Key_F2), &frmGrille::mnuNew_Click);
    mnuUndo_ = action(fichier, "mnuUndo", QStringLiteral("&Annuler dernier coup"), QKeySequence(Qt::Key_F4),
                      &frmGrille::mnuUndo_Click);
    fichier->addSeparator()->setObjectName(QStringLiteral("mnuSpace2"));
    action(fichier, "mnuQuit", QStringLiteral("&Quitter"), QKeySequence(Qt::Key_F3), &frmGrille::mnuQuit_Click);
    fichier->addSeparator()->setObjectName(QStringLiteral("mnuSpaceDonnes"));
    mnuRejouer_ = action(fichier, "mnuRejouer", TexteRejouerDonne(numeroDonne_), QKeySequence(Qt::Key_F5),
                         &frmGrille::mnuRejouer_Click);
    action(fichier, "mnuChoisirDonne", TitreChoisirDonne() + QStringLiteral("…"), QKeySequence(Qt::Key_F6),
           &frmGrille::mnuChoisirDonne_Click);
    mnuDonneDuJour_ = action(fichier, "mnuDonneDuJour", TexteDonneDuJour(std::time(nullptr)), QKeySequence(Qt::Key_F7),
                             &frmGrille::mnuDonneDuJour_Click);
    // The item names the day; a menu left open over midnight is the only stale case.
    connect(fichier, &QMenu::aboutToShow, this, [this] { mnuDonneDuJour_->setText(TexteDonneDuJour(std::time(nullptr))); });
    suivi_ = new SuiviPartie(this);
    fichier->addSeparator()->setObjectName(QStringLiteral("mnuSpaceIndice"));
    mnuIndice_ = action(fichier, "mnuIndice", QStringLiteral("&Indice"), QKeySequence(Qt::CTRL | Qt::Key_I),
                        &frmGrille::mnuIndice_Click);
    meilleure_ = new AccesMeilleure(this);
    suivi_->Relier(*meilleure_);
    fichier->addSeparator()->setObjectName(QStringLiteral("mnuSpaceMeilleure"));
    QAction* mnuMeilleure = fichier->addAction(QStringLiteral("Meilleure partie de la donne…"));
    mnuMeilleure->setObjectName(QStringLiteral("mnuMeilleure"));
    connect(mnuMeilleure, &QAction::triggered, this, [this] { meilleure_->Ouvrir(numeroDonne_, DonneDeDepart(), g_); });
    revue_ = new AccesRevue(this);
    suivi_->Relier(*revue_);
    coupsJoues_ = std::make_unique<CoupsJoues>();
    action(fichier, "mnuRevoir", QStringLiteral("Revoir la partie…"), {}, &frmGrille::mnuRevoir_Click);
    journal_ = new AccesJournal(this, [this] { return suivi_->Chemin(); }, [this] { return ServicesDuJournal(); });
    action(fichier, "mnuJournal", QStringLiteral("Mes parties…"), QKeySequence(Qt::CTRL | Qt::Key_H),
           &frmGrille::mnuJournal_Click);

    mnuFigures_ = menuBar()->addMenu(QStringLiteral("&Figures"));
    mnuFigures_->setObjectName(QStringLiteral("mnuFigures"));
    action(mnuFigures_, "mnuChoixFig", QStringLiteral("Changer Vorikos"), {}, &frmGrille::mnuChoixFig_Click);
    action(mnuFigures_, "mnuFond", QStringLiteral("Couleur de fond"), {}, &frmGrille::mnuFond_Click);

    QMenu* propos = menuBar()->addMenu(QStringLiteral("A &Propos"));
    propos->setObjectName(QStringLiteral("mnuPropo"));
    action(propos, "mnuStat", QStringLiteral("&Statistiques"), {}, &frmGrille::mnuStat_Click);
    propos->addSeparator()->setObjectName(QStringLiteral("mnuSpace1"));
    action(propos, "mnuInfo", QStringLiteral("de Voriko Zentap"), {}, &frmGrille::mnuInfo_Click);
}

void frmGrille::Form_Load()
{
    // The height sets the width and places everything through the layout.
    DefinirHauteurExterieure(HauteurEcranTwips() * 0.9);

    if (EstNumerique(store_.Figure))
        AppliquerFigure();
    // The main window's own reference pictures, which the deal copies into the cells,
    // where the stored set did not put its own: a picture replaced at once is not read.
    const char* const design[] = {nullptr, ":/pictures/set0/rouge.svg", ":/pictures/grille/vert.svg",
                                  ":/pictures/set0/bleu.svg", ":/pictures/set0/orange.svg",
                                  ":/pictures/set0/violet.svg"};
    for (int k = 1; k <= 5; ++k) {
        if (!g_.Reference[static_cast<std::size_t>(k)])
            g_.Reference[static_cast<std::size_t>(k)] = ImageSvg(QString::fromLatin1(design[k]));
    }

    // A number that names no colour, or lies beyond 32 bits, leaves the design background.
    if (EstNumerique(store_.Fond)) {
        if (const std::optional<std::uint32_t> fond = CouleurDeTexte(store_.Fond))
            g_.Frame1BackColor = *fond;
    }

    // The 132 crosses are part of the model; the board paints them above the cells.
    regles_.NouvellePartie();
    Rafraichir();
}

void frmGrille::AppliquerFigure()
{
    // Only the stored set is read, and no window is made: start-up stays quick.
    AppliquerFigureDemarrage(store_, g_);
}

// ---- Layout -------------------------------------------------------------------------

double frmGrille::HauteurExterieure() const
{
    const QMargins cadre = cadreFenetre_->Marges();
    return TwipsY(height() + cadre.top() + cadre.bottom());
}

double frmGrille::LargeurExterieure() const
{
    const QMargins cadre = cadreFenetre_->Marges();
    return TwipsX(width() + cadre.left() + cadre.right());
}

void frmGrille::DefinirHauteurExterieure(double twips)
{
    hauteurVoulue_ = twips;
    const QMargins cadre = cadreFenetre_->Marges();
    RedimensionnerClient(QSize(width(), std::max(1, PixelsY(twips) - cadre.top() - cadre.bottom())));
}

void frmGrille::DefinirLargeurExterieure(double twips)
{
    const QMargins cadre = cadreFenetre_->Marges();
    RedimensionnerClient(QSize(std::max(1, PixelsX(twips) - cadre.left() - cadre.right()), height()));
}

void frmGrille::RedimensionnerClient(QSize taille)
{
    if (taille == size())
        return;
    // The player cannot drag the border: the window's size is fixed at each change.
    const int passes = passes_;
    setFixedSize(taille);
    // A shown window raises its resize event at once, nested here; a hidden one only
    // when it is shown. Run the pass the change calls for now, as the layout expects;
    // a size that did not take calls for none, and asking for it again would never end.
    if (passes_ == passes && size() == taille)
        Form_Resize();
}

void frmGrille::Form_Resize()
{
    ++passes_;
    if (isMinimized())
        return;

    const double H = HauteurExterieure();
    DefinirLargeurExterieure(H * 0.78);
    const double W = LargeurExterieure();

    // A window narrower than the design's places need (a small screen, or a scaled one
    // whose logical screen is small) shows the labels and the panel's controls shrunk in
    // proportion, and the figures below; from that width on, nothing changes.
    const double echelle = std::min(1.0, W / kLargeurDessin);
    dessinEtiquettes_.Appliquer(echelle); // Label2's and lblTotal's left set below
    fraScore_->DefinirEchelle(echelle);

    // The board's top as the previous pass left it: the panel follows one pass behind.
    const double T = TwipsY(Frame1_->y());
    fraScore_->setGeometry(PixelsX(W * 0.1), PixelsY(T * 2), PixelsX(W * 0.8), fraScore_->height());
    fraScore_->cmdCloseStat->move(PixelsX(TwipsX(fraScore_->width()) - 278 * echelle), fraScore_->cmdCloseStat->y());

    lblTotal_->move(PixelsX(W * 0.7), lblTotal_->y());
    Label2_->move(PixelsX(W * 0.55), Label2_->y());

    // The board ends above the window's lower edge: on a short screen, where the menu bar
    // and the title bar take more of the height, it narrows to fit.
    double largeur = W - W * 0.05;
    const double placeEnHauteur = TwipsY(height() - menuBar()->height()) - H / 10;
    if (largeur / 11 * 12 > placeEnHauteur)
        largeur = std::max(0.0, placeEnHauteur) / 12 * 11;
    Frame1_->setGeometry(PixelsX(W * 0.025), PixelsY(H / 10), PixelsX(largeur), PixelsY(largeur / 11 * 12));

    // The width as it now reads, after the platform's rounding to whole pixels.
    PlacerBilles(g_, TwipsX(Frame1_->width()));
    Frame1_->AjusterEchelle();
    Frame1_->update();
}

void frmGrille::SuivreCadre()
{
    // The outer height the load set includes the window manager's frame, which is known
    // only once the manager has announced it: the client area gives way to it.
    const QMargins cadre = cadreFenetre_->Marges();
    if (cadre == cadre_)
        return;
    cadre_ = cadre;
    if (hauteurVoulue_ <= 0 || isMinimized())
        return;
    // Height and the width the layout gives it, in one change. Each change is a request
    // to the window server whose answer comes back later, and a window fitted in two
    // steps would meet the first step's size again and take it for a resize.
    const int hauteur = std::max(1, PixelsY(hauteurVoulue_) - cadre.top() - cadre.bottom());
    const double H = TwipsY(hauteur + cadre.top() + cadre.bottom());
    const int largeur = std::max(1, PixelsX(H * 0.78) - cadre.left() - cadre.right());
    RedimensionnerClient(QSize(largeur, hauteur));
}

void frmGrille::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    Form_Resize();
    SuivreCadre();
}

void frmGrille::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    SuivreCadre();
}

void frmGrille::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The window exists on the server but is not mapped yet: the manager's frame, asked
    // for now, sizes it before the player sees it, and the first frame is the last.
    if (!montree_) {
        montree_ = true;
        cadreFenetre_->Demander();
    }
    SuivreCadre();
    Form_Resize();
}

void frmGrille::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && !isMinimized())
        Form_Resize(); // restoring the window raises a resize
}

void frmGrille::closeEvent(QCloseEvent* event)
{
    // Any request to close the window, from its close box to the end of the session.
    event->ignore();
    mnuQuit_Click();
}

// ---- Model to widgets ---------------------------------------------------------------

void frmGrille::Rafraichir()
{
    lblPoints_->setText(QString::fromStdString(g_.lblPoints));
    lblTotal_->setText(QString::fromStdString(g_.lblTotal));
    mnuUndo_->setEnabled(g_.mnuUndoEnabled);
    mnuRejouer_->setText(TexteRejouerDonne(numeroDonne_));
    mnuIndice_->setEnabled(indice_->Possible());
    Frame1_->setEnabled(g_.Frame1Enabled);
    Frame1_->setVisible(g_.Frame1Visible);
    Frame1_->update();
    fraScore_->Afficher(g_);
    Frame1_->Actualiser();
    SuivreFocus();
    meilleure_->Suivre(numeroDonne_, g_);
    suivi_->Suivre(g_);
}

void frmGrille::SuivreFocus()
{
    const Vue vue = !g_.fraScoreVisible ? Vue::Plateau : g_.cmdRetourVisible ? Vue::Statistiques : Vue::FinDePartie;
    const bool jouable = g_.Frame1Visible && g_.Frame1Enabled;
    if (vue == vue_ && jouable == plateauJouable_)
        return;
    vue_ = vue;
    plateauJouable_ = jouable;
    // A keyboard player must see which button has the focus, as after a Tab; a mouse
    // player sees the panel as it always was.
    if (vue != Vue::Plateau && Frame1_->JoueAuClavier())
        setAttribute(Qt::WA_KeyboardFocusChange);
    if (vue == Vue::FinDePartie)
        fraScore_->cmdNew->setFocus();
    else if (vue == Vue::Statistiques)
        fraScore_->cmdRetour->setFocus();
    else if (jouable)
        Frame1_->setFocus();
    else
        client_->setFocus(); // neither board nor panel: the keys go to the window alone
}

// ---- Commands -----------------------------------------------------------------------

void frmGrille::mnuNew_Click()
{
    NouvellePartieCommande(g_, regles_);
    Rafraichir();
}

void frmGrille::mnuUndo_Click()
{
    if (g_.mnuUndoEnabled)
        coupsJoues_->Annule();
    if (g_.mnuUndoEnabled)
        suivi_->Annule();
    regles_.mnuUndo_Click();
    Rafraichir();
}

void frmGrille::mnuQuit_Click()
{
    // Nothing is asked and nothing is saved: the game in progress is lost, and left in the
    // history, written before the program ends.
    indice_->Abandonner();
    suivi_->Quitter();
    if (services_.quitter)
        services_.quitter();
    else
        TerminerProgramme();
}

void frmGrille::mnuStat_Click()
{
    VueStatistiques(g_, store_);
    Rafraichir();
}

void frmGrille::cmdRetour_Click()
{
    FermerStatistiques(g_);
    Rafraichir();
}

void frmGrille::cmdCloseStat_Click()
{
    FermerPanneau(g_);
    Rafraichir();
}

void frmGrille::mnuIndice_Click()
{
    indice_->Demander();
    // The flag reaches the record now: a game left before the hint's answer keeps it.
    suivi_->Suivre(g_);
}

void frmGrille::mnuChoixFig_Click()
{
    ContexteFigures contexte{g_, regles_, store_, [this] { return SauveIni(); }, [this] { RedessinerPlateau(); },
                             this, nullptr};
    frmFigures figures(std::move(contexte));
    figures.exec();
}

void frmGrille::mnuFond_Click()
{
    CouleurDeFond(*this);
}

void frmGrille::mnuInfo_Click()
{
    AfficherAPropos(this);
}

// ---- What the rules ask -------------------------------------------------------------

void frmGrille::Message(const QString& texte, IconeMessage icone, const QString& titre)
{
    // A modal box hands control to the platform in the middle of a rule: the window
    // shows the model as it now stands (settled board, new total) before it waits.
    Rafraichir();
    if (services_.message)
        services_.message(texte, icone, titre);
    else
        BoiteMessage(this, texte, icone, titre);
}

bool frmGrille::Question(const QString& texte, const QString& titre)
{
    Rafraichir();
    return services_.question ? services_.question(texte, titre) : BoiteQuestion(this, texte, titre);
}

void frmGrille::MessageBonus(const std::string& texte)
{
    Message(QString::fromStdString(texte), IconeMessage::Information, QStringLiteral("Bonus"));
}

void frmGrille::TraiterEvenements()
{
    // What the rules changed is on screen before the queued events run.
    Rafraichir();
    TraiterEvenementsEnAttente();
}

void frmGrille::RedessinerPlateau()
{
    Rafraichir();
    Frame1_->repaint();
}

bool frmGrille::SauveIni()
{
    const bool reussie = vz::SauveIni(store_);
    // The store keeps every value and the next save tries again; the player hears of
    // a failure once, not after every game.
    if (!reussie && !sauvegardeEchouee_) {
        Message(QStringLiteral("Les statistiques et les réglages n'ont pas pu être enregistrés dans\n%1.\n\n"
                               "Le jeu continue ; ils seront enregistrés dès que possible.")
                    .arg(QString::fromStdString(store_.CheminIni)),
                IconeMessage::Exclamation, QString::fromLatin1(kTitreApplication));
    }
    sauvegardeEchouee_ = !reussie;
    return reussie;
}

void frmGrille::RelireStatistiques()
{
    vz::RelireStatistiques(store_);
}

void frmGrille::AmorcerHasard()
{
    // Every deal has a number: the one asked for, else a fresh one from the clock, so
    // that play stays as random as ever and any game can be dealt again.
    indice_->Abandonner(); // every deal comes this way: a hint for the old board is dropped
    numeroDonne_ = donneDemandee_ ? *donneDemandee_ : NumeroDonneHorloge();
    donneDemandee_.reset();
    suivi_->NouvelleDonne(numeroDonne_, std::exchange(duJourDemande_, false));
    meilleure_->NouvelleDonne();
    coupsJoues_->Nouvelle(numeroDonne_, DonneDeDepart());
    if (!services_.hasard)
        hasard_.Amorcer(numeroDonne_);
}

void frmGrille::JouerDonne(std::uint32_t numero)
{
    donneDemandee_ = numero;
    mnuNew_Click();
}

void frmGrille::mnuRejouer_Click()
{
    JouerDonne(numeroDonne_);
}

void frmGrille::mnuDonneDuJour_Click()
{
    duJourDemande_ = true;
    JouerDonne(NumeroDonneDuJour(std::time(nullptr)));
}

void frmGrille::mnuChoisirDonne_Click()
{
    const std::optional<QString> tape =
        services_.demanderDonne ? services_.demanderDonne(numeroDonne_) : DemanderNumeroDonne(this, numeroDonne_);
    if (!tape)
        return;
    if (const std::optional<std::uint32_t> numero = LireNumeroDonne(tape->toStdString()))
        JouerDonne(*numero);
    else
        Message(TexteNumeroDonneInvalide(*tape), IconeMessage::Exclamation, TitreChoisirDonne());
}

double frmGrille::Hasard()
{
    return services_.hasard ? services_.hasard() : hasard_.Tirer();
}

void frmGrille::GroupeRetire(std::int16_t cellule)
{
    coupsJoues_->Retire(cellule, g_, regles_);
    suivi_->Retire(cellule, g_, regles_.BillesRestantes());
}

void frmGrille::PartieTerminee()
{
    suivi_->Terminee(g_, regles_.BillesRestantes());
}

void frmGrille::mnuRevoir_Click()
{
    if (const std::optional<PartieRevue> partie = coupsJoues_->AReviser())
        Revoir(*partie);
    else
        Message(QStringLiteral("Aucune partie à revoir : retirez d'abord un groupe."), IconeMessage::Information,
                QStringLiteral("Revoir la partie"));
}

void frmGrille::Revoir(const PartieRevue& partie)
{
    revue_->Ouvrir(partie, g_);
}

void frmGrille::mnuJournal_Click()
{
    journal_->Ouvrir();
}

ServicesJournal frmGrille::ServicesDuJournal()
{
    ServicesJournal s;
    s.rejouer = [this](std::uint32_t donne) {
        // As F2 would, the game in progress is left; asked from Mes parties, the board
        // comes to the front and the player is told, or the game would go without a word.
        const historique::Partie& enCours = suivi_->Partie();
        const bool laissee = enCours.etat == historique::Etat::EnCours && !enCours.coups.empty();
        JouerDonne(donne);
        if (QWidget* journal = journal_->Fenetre())
            journal->lower();
        raise();
        activateWindow();
        if (laissee)
            emit suivi_->avis(QStringLiteral("La partie en cours a été abandonnée pour rejouer la donne n° %1.").arg(donne));
    };
    s.revoir = [this](const historique::Partie& partie) {
        std::string pourquoi;
        if (const std::optional<PartieRevue> revue = PartieDeLHistorique(partie, &pourquoi))
            Revoir(*revue);
        else if (services_.message)
            services_.message(QString::fromStdString(pourquoi), IconeMessage::Exclamation,
                              QStringLiteral("Revoir la partie"));
        else // over Mes parties, where the button was pressed
            BoiteMessage(journal_->Fenetre() ? static_cast<QWidget*>(journal_->Fenetre()) : this,
                         QString::fromStdString(pourquoi), IconeMessage::Exclamation, QStringLiteral("Revoir la partie"));
    };
    s.meilleure = [this](std::uint32_t donne) { meilleure_->Ouvrir(donne, DonneNumero(donne), g_); };
    s.donneActuelle = [this] { return numeroDonne_; };
    s.misDeCote = [this] { return suivi_->MisDeCote(); };
    s.erreur = [this] { return suivi_->Erreur(); };
    s.enAttente = [this] { return suivi_->EnAttente(); };
    // Written by the recorder's worker, so the window never waits on the database.
    if (historique::Enregistreur* enregistreur = suivi_->enregistreur())
        s.enregistrerMeilleure = [enregistreur](const historique::MeilleureTrouvee& t) {
            enregistreur->EnregistrerMeilleure(t);
        };
    return s;
}

} // namespace vz
