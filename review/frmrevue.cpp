// The review window: the values as they come, the graph, the move list, the board before
// the selected move and its sentence, and the variations played on that board.
#include "frmrevue.h"

#include "anneaux.h"
#include "graphique.h"
#include "liste_coups.h"
#include "marques.h"
#include "valeurs_gardees.h"

#include "best/ligne_annonce.h"
#include "board/disposition.h"
#include "board/plateau.h"
#include "platform/echelle.h"
#include "platform/polices.h"
#include "platform/unites.h"
#include "rules/curseur.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vz {

namespace {

constexpr int kLargeurPlateau = 8175; // twips, as the main board's design
constexpr int kHauteurPlateau = 9015;
constexpr int kLargeurColonne = 7200; // twips: the graph, the list and the sentence
constexpr int kCouteuxMontres = 5; // named in the graph's words
constexpr int kCoupsMontres = 6;   // rows of the move list in sight
constexpr int kHauteurEcranPetit = 512; // logical pixels: 1280 x 1024 at twice the scale
constexpr int kBordBas = 8;             // logical pixels

Groupe GroupeEn(const Couleurs& p, int i)
{
    const std::array<bool, kCellules> cellules = Exploration::Groupe(p, i);
    return {i >= 0 && i < kCellules ? p[static_cast<std::size_t>(i)] : 0,
            static_cast<int>(std::count(cellules.begin(), cellules.end(), true))};
}

} // namespace

frmRevue::frmRevue(const PartieRevue& partie, const std::array<Image, 6>& references, std::uint32_t fond,
                   Reviseur::Moteur moteur, const ReglageRevue& reglage, QWidget* parent)
    : QWidget(parent, Qt::Window), partie_(partie), references_(references), reglage_(reglage),
      exploration_(partie.depart, partie.coups), reviseur_(std::move(moteur))
{
    setObjectName(QStringLiteral("frmRevue"));
    setAttribute(Qt::WA_DeleteOnClose);

    // What stands of the game is what the rules make of it: the board shows it through
    // their own removals.
    partie_.coups = exploration_.Partie();
    rejeu_ = std::make_unique<Rejeu>(partie_.depart, recherche::Partie{partie_.coups, 0, 0}, references_);
    rejeu_->grille().Frame1BackColor = fond;
    VZ_VERIFIE(rejeu_->Etapes() == exploration_.Coups());
    const int n = Coups();

    CreerControles();
    Disposer();

    connect(&reviseur_, &Reviseur::progres, this, &frmRevue::Progres);
    connect(&reviseur_, &Reviseur::fini, this, &frmRevue::Fini);
    connect(&progression_, &QTimer::timeout, this, [this] {
        if (sansFin_) {
            barre_->setFormat(QStringLiteral("Analyse depuis %1").arg(Duree(static_cast<double>(ecoule_.elapsed()) / 1000)));
            return;
        }
        const double temps = static_cast<double>(ecoule_.elapsed() + dejaFait_.count()) /
                             static_cast<double>(std::max<std::int64_t>(1, reglage_.duree.count()));
        const double part = std::max(temps, revue_ ? revue_->avancement : 0.0);
        barre_->setValue(static_cast<int>(std::clamp(part, 0.0, 1.0) * 100));
    });
    progression_.setInterval(100);

    Intituler();
    // What earlier analysis kept shows at once; the review goes on from it.
    if (n > 0)
        MontrerConnu();
    Actualiser();
    Choisir(0);
    if (n > 0)
        LancerRevue();
    else
        Fini(recherche::Revue{});
}

frmRevue::~frmRevue() = default; // the reviewer's end waits for its worker

void frmRevue::CreerControles()
{
    setFont(Police("MS Sans Serif", 9.75));

    lblResume_ = new QLabel(QStringLiteral("Revue en cours…"), this);
    lblResume_->setObjectName(QStringLiteral("lblResume"));
    lblAnnulation_ = new QLabel(this);
    lblAnnulation_->setObjectName(QStringLiteral("lblAnnulation"));
    if (partie_.scoreAffiche && *partie_.scoreAffiche > exploration_.ScorePartie()) {
        lblAnnulation_->setText(QStringLiteral("Le score affiché en jeu, %1, dépasse celui des coups joués, %2 : "
                                               "une annulation garde les points du groupe annulé.")
                                    .arg(Nombre(*partie_.scoreAffiche), Nombre(exploration_.ScorePartie())));
    } else {
        lblAnnulation_->hide();
    }

    lblFin_ = new LigneAnnonce(this);
    lblFin_->setObjectName(QStringLiteral("lblFin"));
    lblFin_->hide();

    barre_ = new QProgressBar(this);
    barre_->setObjectName(QStringLiteral("barre"));
    barre_->setRange(0, 100);
    barre_->setAccessibleName(QStringLiteral("Revue"));
    cmdArreter_ = new QPushButton(QStringLiteral("&Arrêter"), this);
    cmdArreter_->setObjectName(QStringLiteral("cmdArreter"));
    connect(cmdArreter_, &QPushButton::clicked, this, [this] {
        arretee_ = true;
        ArreterRevue();
    });
    cmdPlusLongtemps_ = new QPushButton(QStringLiteral("Analyser plus &longtemps"), this);
    cmdPlusLongtemps_->setObjectName(QStringLiteral("cmdPlusLongtemps"));
    cmdPlusLongtemps_->setToolTip(QStringLiteral("Reprend la revue là où elle s'est arrêtée, jusqu'à ce que vous l'arrêtiez"));
    cmdPlusLongtemps_->hide();
    connect(cmdPlusLongtemps_, &QPushButton::clicked, this, &frmRevue::AnalyserPlusLongtemps);

    graphique_ = new Graphique(this);
    graphique_->setObjectName(QStringLiteral("graphique"));
    graphique_->setAccessibleName(QStringLiteral("Graphique de la partie"));
    graphique_->DefinirSelectionnable(true);
    connect(graphique_, &Graphique::pointChoisi, this, &frmRevue::Choisir);

    lblTitreCoups_ = new QLabel(QStringLiteral("&Coups"), this);
    blocCoups_ = new QWidget(this);
    lstCoups_ = new ListeCoups(blocCoups_);
    lstCoups_->setObjectName(QStringLiteral("lstCoups"));
    lstCoups_->setAccessibleName(QStringLiteral("Coups"));
    // A line too long for the column is cut short: the row's sentence says it whole.
    lstCoups_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lblTitreCoups_->setBuddy(lstCoups_);
    blocCoups_->setFocusProxy(lstCoups_);
    connect(lstCoups_, &QListWidget::currentRowChanged, this, [this](int rangee) {
        if (rangee < 0 || rangee >= Coups())
            return;
        // The row, which has the keyboard, is what a screen reader says of the move.
        depuisListe_ = lstCoups_->hasFocus();
        Choisir(rangee);
        depuisListe_ = false;
    });
    lblLegende_ = new QLabel(QStringLiteral("Sur le plateau, l'anneau marque le meilleur groupe et le cadre le groupe "
                                            "joué. Marques, selon la part de la valeur perdue : imprécision de %1 % à "
                                            "%2 %, erreur de %2 % à %3 %, gaffe au-delà.")
                                 .arg(kImprecision)
                                 .arg(kErreur)
                                 .arg(kGaffe)
                                 .replace(QStringLiteral(" :"), QStringLiteral("\u00a0:"))
                                 .replace(QStringLiteral(" %"), QStringLiteral("\u00a0%")),
                             blocCoups_);
    lblLegende_->setObjectName(QStringLiteral("lblLegende"));
    lblLegende_->setWordWrap(true);
    auto* bloc = new QVBoxLayout(blocCoups_);
    bloc->setContentsMargins(0, 0, 0, 0);
    bloc->addWidget(lstCoups_);
    bloc->addWidget(lblLegende_);

    plateau_ = new Plateau(rejeu_->grille(), this);
    plateau_->setObjectName(QStringLiteral("plateau"));
    plateau_->setAccessibleName(QStringLiteral("Position avant le coup"));
    anneaux_ = new Anneaux(plateau_);
    // The board plays as the main board does: a first press marks a group, a second on it
    // takes it, and the line goes on from there.
    connect(plateau_, &Plateau::Bille_Click, this, &frmRevue::JouerSurPlateau);
    connect(plateau_, &Plateau::Bille_DblClick, this, &frmRevue::JouerSurPlateau);
    connect(plateau_, &Plateau::Frame1_Click, this, [this] {
        rejeu_->Marquer(-1);
        plateau_->Actualiser();
        plateau_->update();
    });

    lblCoup_ = new LigneAnnonce(this);
    lblCoup_->setObjectName(QStringLiteral("lblCoup"));
    lblCoup_->setWordWrap(true);
    lblCoup_->setTextFormat(Qt::PlainText);

    cmdSuite_ = new QPushButton(QStringLiteral("&Voir la suite"), this);
    cmdSuite_->setObjectName(QStringLiteral("cmdSuite"));
    cmdSuite_->setToolTip(QStringLiteral("Rejoue la suite de la recherche depuis cette position"));
    connect(cmdSuite_, &QPushButton::clicked, this, &frmRevue::VoirSuite);
    cmdRevenir_ = new QPushButton(QStringLiteral("&Revenir à la partie"), this);
    cmdRevenir_->setObjectName(QStringLiteral("cmdRevenir"));
    cmdRevenir_->setToolTip(QStringLiteral("Retour aux coups de la partie (Retour arrière)"));
    cmdRevenir_->setEnabled(false);
    connect(cmdRevenir_, &QPushButton::clicked, this, &frmRevue::RevenirALaPartie);
    auto* retour = new QShortcut(QKeySequence(Qt::Key_Backspace), this);
    connect(retour, &QShortcut::activated, this, &frmRevue::RevenirALaPartie);
    cmdFermer_ = new QPushButton(QStringLiteral("&Fermer"), this);
    cmdFermer_->setObjectName(QStringLiteral("cmdFermer"));
    connect(cmdFermer_, &QPushButton::clicked, this, &QWidget::close);
    auto* echap = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(echap, &QShortcut::activated, this, &QWidget::close);

    // The arrows and Home/End choose the move wherever the keyboard is, except on the
    // board, whose arrows move its cursor, and in the list, which has its own.
    for (QWidget* w :
         std::initializer_list<QWidget*>{this, cmdArreter_, cmdPlusLongtemps_, cmdSuite_, cmdRevenir_, cmdFermer_})
        w->installEventFilter(this);
}

void frmRevue::Disposer()
{
    const QScreen* ecran = screen();
    const QRect libre = ecran ? ecran->availableGeometry() : QRect(0, 0, 1280, 1024);
    const QSize place = PlaceDansLEcran(libre);
    // Below the height of 1280 x 1024 at twice the scale (1024 x 768 at twice: 384 logical
    // pixels), the column's text alone would run off the screen: it shrinks with it.
    if (libre.height() < kHauteurEcranPetit)
        setFont(PoliceFois(font(), static_cast<double>(libre.height()) / kHauteurEcranPetit));

    // The board first, as tall as the main board stands on this screen (up to its design
    // size), so that its figures read as large as the game's; the column takes what it
    // leaves beside it, up to the column's design width.
    const int hauteur = HauteurPlateauAnnexe(libre.height());
    plateau_->setFixedSize(hauteur * kLargeurPlateau / kHauteurPlateau, hauteur);
    PlacerBilles(rejeu_->grille(), TwipsX(plateau_->width()));
    plateau_->AjusterEchelle(); // smaller figures where a small screen leaves them less room
    // The crosses of the group taken were placed beside the figures where they stood before:
    // the position is marked again where the figures stand now.
    rejeu_->Aller(rejeu_->Etape());

    auto* tout = new QHBoxLayout(this);
    const QMargins marges = tout->contentsMargins();
    const int colonne = std::min(PixelsX(kLargeurColonne), place.width() - plateau_->width() - marges.left() -
                                                               marges.right() - std::max(0, tout->spacing()));
    for (QLabel* l : {lblResume_, lblAnnulation_, static_cast<QLabel*>(lblFin_), static_cast<QLabel*>(lblCoup_), lblLegende_}) {
        l->setWordWrap(true);
        l->setFixedWidth(colonne);
    }
    // The lines that grow as the values come keep from the start the room of their longest
    // text: a window that grew later would run off a short screen.
    recherche::CoupRevu pire;
    pire.avant = 9999;
    pire.apres = 1;
    pire.secondes = 5999;
    const QString resumeLong = QStringLiteral("Revue en cours… Score de la variante : 9 999 ; meilleur score trouvé depuis "
                                              "la donne : 9 999. Au-delà de 20 figures, les valeurs sont celles que la "
                                              "recherche a trouvées : la perte d'un coup y est une estimation.");
    const std::pair<QLabel*, QString> longs[] = {
        {lblResume_, resumeLong},
        {lblFin_, PhraseRevueFinie(true, 99, 9999)},
        {lblCoup_, PhraseCoup(99, 99, {4, 99}, &pire, {4, 99})},
        {lblLegende_, lblLegende_->text()},
    };
    for (const auto& [ligne, texte] : longs)
        ligne->setMinimumHeight(ligne->fontMetrics()
                                    .boundingRect(QRect(0, 0, colonne, 100000), Qt::TextWordWrap, texte)
                                    .height());
    graphique_->setFixedWidth(colonne);
    graphique_->setMinimumHeight(PixelsY(3000));
    blocCoups_->setFixedWidth(colonne);
    lstCoups_->setFixedHeight(lstCoups_->fontMetrics().lineSpacing() * kCoupsMontres + 2 * lstCoups_->frameWidth() + 8);

    auto* recherche = new QHBoxLayout;
    recherche->addWidget(barre_, 1);
    recherche->addWidget(cmdArreter_);
    // The end's sentence, and under it the button that analyses longer: beside it, the
    // sentence would wrap word by word in a column at twice the scale.
    auto* fin = new QVBoxLayout;
    fin->addWidget(lblFin_);
    fin->addWidget(cmdPlusLongtemps_, 0, Qt::AlignLeft);
    recherche->addLayout(fin);

    // The three buttons on one line: the way back to the game says only "Revenir" where
    // the column is too narrow for its whole name (which a screen reader still hears), and
    // takes a line of its own above only where even that does not fit.
    auto* boutons = new QHBoxLayout;
    auto* retour = new QHBoxLayout;
    const auto largeurBoutons = [&] {
        return cmdSuite_->sizeHint().width() + cmdRevenir_->sizeHint().width() + cmdFermer_->sizeHint().width() +
               3 * std::max(0, boutons->spacing());
    };
    if (largeurBoutons() > colonne) {
        cmdRevenir_->setAccessibleName(QStringLiteral("Revenir à la partie"));
        cmdRevenir_->setText(QStringLiteral("&Revenir"));
    }
    boutons->addWidget(cmdSuite_);
    if (largeurBoutons() <= colonne) {
        boutons->addWidget(cmdRevenir_);
    } else {
        retour->addWidget(cmdRevenir_, 0, Qt::AlignLeft);
    }
    boutons->addStretch();
    boutons->addWidget(cmdFermer_);

    auto* droite = new QVBoxLayout;
    droite->addWidget(lblResume_);
    droite->addWidget(lblAnnulation_);
    droite->addLayout(recherche);
    droite->addWidget(graphique_, 1);
    droite->addWidget(lblTitreCoups_);
    droite->addWidget(blocCoups_);
    droite->addWidget(lblCoup_);
    droite->addLayout(retour);
    droite->addLayout(boutons);

    tout->addWidget(plateau_, 0, Qt::AlignTop);
    tout->addLayout(droite);
    tout->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();

    // A short screen pages the graph and the list, one above the other's place, rather than
    // shrinking the board: the graph then takes the height the rest leaves.
    if (height() > place.height()) {
        pages_ = new QTabWidget(this);
        pages_->setObjectName(QStringLiteral("pages"));
        pages_->tabBar()->setElideMode(Qt::ElideRight);
        pages_->setFixedWidth(colonne);
        const int rang = droite->indexOf(graphique_);
        lblTitreCoups_->hide();
        graphique_->setMinimumSize(0, 0);
        graphique_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        blocCoups_->setMinimumSize(0, 0);
        blocCoups_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        lstCoups_->setMinimumSize(0, 0);
        lstCoups_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        lstCoups_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        // The legend in fewer words, so that it stands whole under the list in the page; the
        // whole sentence stays what a screen reader reads of it.
        lblLegende_->setAccessibleName(lblLegende_->text());
        lblLegende_->setText(QStringLiteral("Anneau\u00a0: le meilleur groupe\u00a0; cadre\u00a0: le groupe joué. "
                                            "Perte de %1 à %2\u00a0%\u00a0: imprécision, jusqu'à %3\u00a0%\u00a0: "
                                            "erreur, au-delà\u00a0: gaffe.")
                                 .arg(kImprecision)
                                 .arg(kErreur)
                                 .arg(kGaffe));
        lblLegende_->setMinimumHeight(lblLegende_->fontMetrics()
                                          .boundingRect(QRect(0, 0, colonne, 100000), Qt::TextWordWrap,
                                                        lblLegende_->text())
                                          .height());
        lstCoups_->setMinimumHeight(lstCoups_->fontMetrics().lineSpacing() * 2 + 2 * lstCoups_->frameWidth() + 4);
        pages_->addTab(graphique_, QStringLiteral("&Graphique"));
        pages_->addTab(blocCoups_, lblTitreCoups_->text());
        // The way back to the game, rather than on a line of its own, beside the pages' tabs.
        if (retour->indexOf(cmdRevenir_) >= 0) {
            retour->removeWidget(cmdRevenir_);
            pages_->setCornerWidget(cmdRevenir_, Qt::TopRightCorner);
        }
        droite->insertWidget(rang, pages_, 1);
        pages_->setFixedHeight(PixelsY(3000));
        adjustSize();
        // The end's sentence will stand where the progress is: the pages leave it room, and
        // a few pixels for a window manager's border below the window.
        const int fin = std::max(0, lblFin_->minimumHeight() + std::max(0, droite->spacing()) +
                                        cmdPlusLongtemps_->sizeHint().height() - barre_->sizeHint().height()) +
                        kBordBas;
        pages_->setFixedHeight(std::max(PixelsY(1500), pages_->height() - (height() + fin - place.height())));
        adjustSize();
        // The keyboard follows a page chosen by its letter to what it shows.
        connect(pages_, &QTabWidget::currentChanged, this, [this] {
            if (!pages_->tabBar()->hasFocus())
                pages_->currentWidget()->setFocus();
        });
    }
    TenirDansLEcran(this, libre);

    setTabOrder(graphique_, lstCoups_);
    setTabOrder(lstCoups_, cmdSuite_);
    setTabOrder(cmdSuite_, cmdRevenir_);
    setTabOrder(cmdRevenir_, plateau_);
    // Before Fermer, as the last of the window's buttons: from the graph, Maj+Tab still
    // goes to Fermer.
    setTabOrder(plateau_, cmdPlusLongtemps_);
    setTabOrder(cmdPlusLongtemps_, cmdFermer_);
    graphique_->setFocus();
}

bool frmRevue::eventFilter(QObject* objet, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* touche = static_cast<QKeyEvent*>(event);
        if ((touche->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            switch (touche->key()) {
            case Qt::Key_Left: Choisir(choisi_ - 1); return true;
            case Qt::Key_Right: Choisir(choisi_ + 1); return true;
            case Qt::Key_Home: Choisir(0); return true;
            case Qt::Key_End: Choisir(Coups()); return true;
            default: break;
            }
        }
    }
    return QWidget::eventFilter(objet, event);
}

const recherche::CoupRevu* frmRevue::Valeurs(int coup) const
{
    if (!revue_ || coup < 0 || coup >= static_cast<int>(revue_->coups.size()) || coup >= Coups())
        return nullptr;
    return &revue_->coups[static_cast<std::size_t>(coup)];
}

Groupe frmRevue::Mieux(int coup) const
{
    const recherche::CoupRevu* v = Valeurs(coup);
    if (!v || v->Perte() <= 0 || v->suite.empty())
        return {};
    return GroupeEn(exploration_.Position(coup), v->suite.front());
}

Groupe frmRevue::Pris(int coup) const
{
    return {exploration_.Couleur(coup), exploration_.Taille(coup)};
}

QString frmRevue::Phrase() const
{
    // The move just taken on the board is what the line says, until another is chosen.
    const auto deLaRecherche = [this](int k) { return k >= suiteDe_ && k < suiteA_; };
    if (joue_ >= 0 && joue_ + 1 == choisi_ && joue_ < Coups())
        return PhraseCoup(joue_ + 1, Coups(), Pris(joue_), Valeurs(joue_), Mieux(joue_), deLaRecherche(joue_));
    if (choisi_ < Coups())
        return PhraseCoup(choisi_ + 1, Coups(), Pris(choisi_), Valeurs(choisi_), Mieux(choisi_),
                          deLaRecherche(choisi_));
    const recherche::CoupRevu* dernier = Valeurs(Coups() - 1);
    return PhraseFin(Coups(), exploration_.Score(), exploration_.Finie(),
                     dernier ? std::optional<int>(dernier->apres) : std::nullopt, exploration_.EnVariante());
}

void frmRevue::Choisir(int coup)
{
    Selectionner(coup, true);
}

void frmRevue::Selectionner(int coup, bool dire)
{
    coup = std::clamp(coup, 0, Coups());
    const std::optional<int> marque = graphique_->Selection();
    const bool autre = coup != choisi_ || !marque;
    if (coup != choisi_)
        joue_ = -1;
    choisi_ = coup;
    if (!marque || *marque != coup)
        graphique_->Selectionner(coup);
    const int rangee = coup < Coups() ? coup : -1;
    if (lstCoups_->currentRow() != rangee) {
        const QSignalBlocker bloque(lstCoups_);
        lstCoups_->setCurrentRow(rangee);
    }
    if (autre)
        Montrer(dire && !depuisListe_);
}

void frmRevue::Montrer(bool dire)
{
    if (rejeu_->Etape() != choisi_)
        rejeu_->Aller(choisi_); // marks the group the move took: frames and crosses
    std::array<bool, kCellules> mieux{};
    const recherche::CoupRevu* v = Valeurs(choisi_);
    if (v && v->Perte() > 0 && !v->suite.empty())
        mieux = Exploration::Groupe(exploration_.Position(choisi_), v->suite.front());
    anneaux_->Marquer(mieux);
    plateau_->Actualiser();
    plateau_->update();
    cmdSuite_->setEnabled(v && v->Perte() > 0 && !v->suite.empty());
    if (dire)
        lblCoup_->Annoncer(Phrase());
    else
        lblCoup_->setText(Phrase());
}

void frmRevue::MeilleureConnue(std::optional<int> score)
{
    connue_ = score;
    if (revue_)
        Actualiser(); // else the first values show it
}

void frmRevue::Progres(const recherche::Revue& revue)
{
    Recevoir(revue);
    // What a variation's review finds from its boards is analysis too, kept by position.
    emit analyseTrouvee(partie_.donne, partie_.depart, exploration_.Ligne(), revue);
    Actualiser();
}

void frmRevue::MontrerConnu()
{
    if (!reglage_.connue)
        return;
    recherche::ControleRevue connues;
    connues.connue = reglage_.connue;
    Recevoir(recherche::RevueConnue(partie_.depart, exploration_.Ligne(), connues));
}

void frmRevue::Recevoir(const recherche::Revue& revue)
{
    // A fresh review starts low where an earlier one had searched the same boards.
    revue_ = Fusionner(plancher_, communs_, revue, [this](int coup, int cellule) {
        return coup >= 0 && coup < Coups() &&
               Exploration::MemeGroupe(exploration_.Position(coup),
                                       exploration_.Ligne()[static_cast<std::size_t>(coup)], cellule);
    });
    revueDeLaLigne_ = true;
}

void frmRevue::Fini(const recherche::Revue& revue)
{
    if (!revue.coups.empty())
        Recevoir(revue);
    else if (!revue_)
        revue_ = revue;
    if (!revue.coups.empty())
        emit analyseTrouvee(partie_.donne, partie_.depart, exploration_.Ligne(), revue);
    if (!exploration_.EnVariante()) {
        partieRevue_ = true;
        tempsPartie_ += std::chrono::milliseconds(ecoule_.isValid() ? ecoule_.elapsed() : 0);
    }
    MontrerFin(true);
    emit revueFinie();
}

void frmRevue::MontrerFin(bool dire)
{
    progression_.stop();
    barre_->setValue(100);
    const bool clavier = cmdArreter_->hasFocus();
    if (clavier && Coups() == 0)
        graphique_->setFocus(); // the keyboard leaves the button as it goes grey
    cmdArreter_->setEnabled(false);
    Actualiser();
    // The end told once, with the final values, where the progress was: the graph's
    // summary was read with the first ones, when the window opened. Each longer analysis
    // ends the same way.
    if (Coups() > 0) {
        barre_->hide();
        cmdArreter_->hide();
        cmdPlusLongtemps_->show();
        if (clavier)
            cmdPlusLongtemps_->setFocus(); // the button that took its place
        if (dire) {
            lblFin_->Annoncer(PhraseFinRevue());
        } else {
            lblFin_->setText(PhraseFinRevue());
            lblFin_->show();
        }
    }
}

void frmRevue::ArreterRevue()
{
    reviseur_.Arreter();
}

void frmRevue::AnalyserPlusLongtemps()
{
    if (reviseur_.EnCours() || Coups() == 0)
        return;
    ReglageRevue reglage = reglage_;
    reglage.sansFin = true;
    reglage.depuis = revue_;
    // Another seed: the values kept already hold what the first seed finds first.
    reglage.graine = reglage_.graine + static_cast<std::uint64_t>(++relances_);
    sansFin_ = true;
    arretee_ = false;
    const bool clavier = cmdPlusLongtemps_->hasFocus();
    lblFin_->hide(); // told again, once, when the analysis stops
    cmdPlusLongtemps_->hide();
    barre_->setRange(0, 1);
    barre_->setValue(0);
    barre_->setFormat(QStringLiteral("Analyse depuis %1").arg(Duree(0)));
    barre_->show();
    cmdArreter_->setEnabled(true);
    cmdArreter_->show();
    if (clavier)
        cmdArreter_->setFocus();
    ecoule_.restart();
    progression_.start();
    reviseur_.Lancer(partie_.depart, exploration_.Ligne(), reglage);
    Actualiser();
}

void frmRevue::Actualiser()
{
    const int n = Coups();
    const double rien = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> totaux, possibles;
    int total = 0;
    for (int k = 0; k <= n; ++k) {
        totaux.push_back(k < n ? total : exploration_.Score());
        const recherche::CoupRevu* v = Valeurs(std::min(k, n - 1));
        possibles.push_back(!v ? rien : k < n ? v->avant : v->apres);
        if (k < n)
            total += Pris(k).taille * (Pris(k).taille - 1);
    }
    graphique_->DefinirSeries({{QStringLiteral("Total"), std::move(totaux), QColor(0x1f, 0x4e, 0xa8), Graphique::Trace::Ligne,
                                Qt::SolidLine},
                               {QStringLiteral("Meilleur score encore possible"), std::move(possibles),
                                QColor(0xc0, 0x39, 0x1b), Graphique::Trace::Marches, Qt::DashLine}});

    // The costliest moves, the greatest loss first, earlier first among equals.
    std::vector<int> pertes;
    for (int k = 0; k < n; ++k) {
        if (const recherche::CoupRevu* v = Valeurs(k); v && v->Perte() > 0)
            pertes.push_back(k);
    }
    std::stable_sort(pertes.begin(), pertes.end(),
                     [this](int a, int b) { return Valeurs(a)->Perte() > Valeurs(b)->Perte(); });
    if (pertes.size() > static_cast<std::size_t>(kCouteuxMontres))
        pertes.resize(static_cast<std::size_t>(kCouteuxMontres));
    couteux_ = pertes;
    {
        // Every move of the line shown, marked by its loss, a variation's own in italics.
        // Rows rewritten only where they change, and the current row moved only where the
        // choice moved: each refresh while the review runs would otherwise be heard.
        std::vector<LigneCoup> lignes;
        for (int k = 0; k < n; ++k) {
            LigneCoup l;
            l.numero = k + 1;
            l.cellule = exploration_.Ligne()[static_cast<std::size_t>(k)];
            l.couleur = Pris(k).couleur;
            l.points = Pris(k).taille * (Pris(k).taille - 1);
            if (const recherche::CoupRevu* v = Valeurs(k)) {
                l.perte = v->Perte();
                l.marque = MarqueDe(v->Perte(), v->avant);
                l.exacte = v->exacte;
                l.secondes = v->secondes;
            }
            l.branche = exploration_.EnVariante() && k >= exploration_.Depuis();
            lignes.push_back(l);
        }
        const QSignalBlocker bloque(lstCoups_);
        lstCoups_->DefinirCoups(lignes);
        const int rangee = choisi_ < n ? choisi_ : -1;
        if (lstCoups_->currentRow() != rangee)
            lstCoups_->setCurrentRow(rangee);
    }

    // The summary, and the graph told in words for those who cannot see it.
    const bool enCours = reviseur_.EnCours();
    // Where the variation starts is in the title: the summary keeps its length.
    QString resume = (exploration_.EnVariante() ? QStringLiteral("Score de la variante : %1")
                                                : QStringLiteral("Score de la partie : %1"))
                         .arg(Nombre(exploration_.Score()));
    const recherche::CoupRevu* premier = Valeurs(0);
    if (premier && premier->Perte() > 0 && !premier->suite.empty() && premier->avant > donnee_ &&
        premier->avant > connue_.value_or(0)) {
        // Its line from the first board is a whole game: the deal's best, once the rules agree.
        donnee_ = premier->avant;
        emit meilleureTrouvee(partie_.donne, recherche::Partie{premier->suite, premier->avant, premier->playouts});
    }
    if (premier) {
        // One number in every window: the best stored, when the review found less.
        resume += QStringLiteral(" ; meilleur score trouvé depuis la donne : %1")
                      .arg(Nombre(std::max(premier->avant, connue_.value_or(0))));
    }
    resume += QLatin1Char('.');
    if (enCours)
        resume = QStringLiteral("Revue en cours… ") + resume;
    // A search's value is proved by its line, but what the position after a move is worth
    // is only the best the search found: above 20 figures a move's cost may be overstated.
    if (premier && !premier->exacte)
        resume += QStringLiteral(" Au-delà de 20 figures, les valeurs sont celles que la recherche a trouvées : "
                                 "la perte d'un coup y est une estimation.");
    lblResume_->setText(resume);
    QString description = QStringLiteral("Le total avant chaque coup, puis le score de la partie au dernier point, "
                                         "et le meilleur score encore possible, qui baisse là où un coup a perdu "
                                         "des points. ") +
                          resume;
    if (!enCours && revue_ && n > 0)
        description += QLatin1Char(' ') + PhraseFinRevue();
    if (!couteux_.empty()) {
        QStringList coups;
        for (int k : couteux_)
            coups << QStringLiteral("coup %1 (%2)").arg(k + 1).arg(Nombre(Valeurs(k)->Perte()));
        description += QStringLiteral(" Les plus coûteux : ") + coups.join(QStringLiteral(", ")) + QLatin1Char('.');
    }
    graphique_->setAccessibleDescription(description);

    Montrer(false);
}

QString frmRevue::PhraseFinRevue() const
{
    if (couteux_.empty())
        return PhraseRevueFinie(arretee_, 0, 0);
    return PhraseRevueFinie(arretee_, couteux_.front() + 1, Valeurs(couteux_.front())->Perte());
}

void frmRevue::VoirSuite()
{
    const recherche::CoupRevu* v = Valeurs(choisi_);
    if (!v || v->suite.empty())
        return;
    // The search's line becomes the line shown from this board on, after the points
    // already made: Right steps through it and its total ends on what the search found.
    const int coup = choisi_;
    if (exploration_.Remplacer(coup, v->suite) == Exploration::Effet::Change)
        LigneChangee(coup);
    suiteDe_ = coup;
    suiteA_ = exploration_.Coups();
    choisi_ = -1; // told again, as the first move of the line from here
    Choisir(coup);
}

void frmRevue::JouerSurPlateau(int cellule)
{
    const vz::Bille& bille = rejeu_->grille().Bille[static_cast<std::size_t>(std::clamp(cellule, 0, kCellules - 1))];
    if (cellule < 0 || cellule >= kCellules || !bille.Visible)
        return;
    if (bille.BorderStyle != 1) {
        rejeu_->Marquer(cellule); // a first press marks, as on the main board
        plateau_->Actualiser();
        plateau_->update();
        return;
    }
    const int coup = choisi_;
    const Exploration::Effet effet = exploration_.Jouer(coup, cellule);
    if (effet == Exploration::Effet::Refuse)
        return;
    // From here on the line is the player's own.
    if (effet == Exploration::Effet::Change)
        suiteA_ = std::min(suiteA_, coup);
    if (effet == Exploration::Effet::Change)
        LigneChangee(coup);
    // The move just taken, told in one sentence as a chosen move is; the board then
    // stands after it.
    Selectionner(coup + 1, false);
    joue_ = coup;
    lblCoup_->Annoncer(Phrase());
}

void frmRevue::LigneChangee(int commun)
{
    if (!exploration_.EnVariante()) {
        ReprendreLaPartie(commun, commun); // the move played was the game's own: back on its line
        return;
    }
    if (!horsPartie_) {
        // Leaving the game: its values are kept as they stand, to come back to.
        horsPartie_ = true;
        revuePartie_ = revue_;
        if (reviseur_.EnCours())
            tempsPartie_ += std::chrono::milliseconds(ecoule_.elapsed());
    }
    // What the last line's review found stands for the boards the lines share; until the
    // new review hands its first values, those before move `commun` are shown as they were.
    Garder(commun);
    if (revue_ && static_cast<int>(revue_->coups.size()) > commun)
        revue_->coups.resize(static_cast<std::size_t>(commun));
    MontrerConnu(); // what analysis kept of the new line's boards, at once
    rejeu_->Remplacer(recherche::Partie{exploration_.Ligne(), 0, 0});
    choisi_ = std::min(choisi_, Coups());
    LancerRevue();
    Actualiser();
}

void frmRevue::Garder(int communs)
{
    if (revueDeLaLigne_ && revue_) {
        plancher_ = *revue_;
        communs_ = communs;
    } else {
        communs_ = std::min(communs_, communs); // the values kept are an earlier line's
    }
    revueDeLaLigne_ = false;
}

void frmRevue::RevenirALaPartie()
{
    if (!exploration_.EnVariante())
        return;
    const int choix = std::min(choisi_, exploration_.Depuis());
    const int depuis = exploration_.Depuis();
    exploration_.RevenirALaPartie();
    suiteDe_ = suiteA_ = 0;
    ReprendreLaPartie(choix, depuis);
    choisi_ = -1; // the move now shown is told
    Choisir(choix);
}

void frmRevue::ReprendreLaPartie(int choix, int communs)
{
    reviseur_.Abandonner(); // the variation's values would come too late
    rejeu_->Remplacer(recherche::Partie{exploration_.Ligne(), 0, 0});
    // The game's values as they were, raised where the variation's review found more on
    // the boards they share.
    Garder(communs);
    revue_.reset();
    if (revuePartie_) {
        Recevoir(*revuePartie_);
        plancher_ = *revue_;
        communs_ = Coups();
    }
    MontrerConnu();
    if (revue_) {
        plancher_ = *revue_; // its review, resumed, starts from them
        communs_ = Coups();
    }
    horsPartie_ = false;
    revuePartie_.reset();
    choisi_ = std::min(choix, Coups());
    LancerRevue(); // the rest of its time, if the variation cut its review short
    if (partieRevue_)
        MontrerFin(false);
    else
        Actualiser();
}

void frmRevue::Intituler()
{
    const bool variante = exploration_.EnVariante();
    setWindowTitle(variante ? QStringLiteral("Revue de la partie — donne n° %1 — variante depuis le coup %2")
                                  .arg(partie_.donne)
                                  .arg(exploration_.Depuis() + 1)
                            : QStringLiteral("Revue de la partie — donne n° %1").arg(partie_.donne));
    if (cmdRevenir_->hasFocus() && !variante)
        graphique_->setFocus(); // the keyboard leaves the button as it goes grey
    cmdRevenir_->setEnabled(variante);
    std::vector<QString> etiquettes;
    for (int k = 1; k <= Coups(); ++k)
        etiquettes.push_back(QString::number(k));
    etiquettes.push_back(QStringLiteral("Fin"));
    graphique_->DefinirAbscisses(std::move(etiquettes));
}

void frmRevue::LancerRevue()
{
    Intituler();
    // A line's review runs for its time; a longer analysis is asked again for each line.
    sansFin_ = false;
    barre_->setRange(0, 100);
    barre_->resetFormat();
    cmdPlusLongtemps_->hide();
    const bool variante = exploration_.EnVariante();
    ReglageRevue reglage = reglage_;
    if (!variante) {
        if (partieRevue_ || Coups() == 0)
            return; // the game's values are final
        reglage.duree = std::max(std::chrono::milliseconds(1000), reglage_.duree - tempsPartie_);
    }
    dejaFait_ = variante ? std::chrono::milliseconds(0) : tempsPartie_;
    arretee_ = false;
    lblFin_->hide();
    barre_->setValue(0);
    barre_->show();
    cmdArreter_->setEnabled(true);
    cmdArreter_->show();
    ecoule_.start();
    progression_.start();
    reviseur_.Lancer(partie_.depart, exploration_.Ligne(), reglage);
}

void frmRevue::closeEvent(QCloseEvent* event)
{
    reviseur_.Arreter();
    QWidget::closeEvent(event);
}

} // namespace vz
