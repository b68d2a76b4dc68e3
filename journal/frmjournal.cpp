// The window "Mes parties".
#include "frmjournal.h"

#include "calcul_meilleurs.h"
#include "entetes.h"
#include "export_csv.h"
#include "modele_parties.h"
#include "progression.h"

#include "best/ligne_annonce.h"
#include "platform/dialogue_fichier.h"
#include "platform/echelle.h"
#include "platform/polices.h"
#include "review/graphique.h"

#include <QAccessible>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <numeric>
#include <set>
#include <unordered_map>

namespace vz {

namespace {

using historique::Partie;

QPushButton* Bouton(QWidget* parent, const char* nom, const QString& texte)
{
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->setAutoDefault(false);
    return b;
}

QRadioButton* Option(QWidget* parent, const char* nom, const QString& texte)
{
    auto* o = new QRadioButton(texte, parent);
    o->setObjectName(QString::fromLatin1(nom));
    return o;
}

constexpr int kCoteEtroit = 4; // pixels: the window's side margins on a narrow screen

// The lines `texte` takes, wrapped at its words within `largeur` pixels.
int LignesSur(const QFontMetrics& mesure, const QString& texte, int largeur)
{
    const QRect r = mesure.boundingRect(QRect(0, 0, std::max(1, largeur), 100000), Qt::TextWordWrap, texte);
    if (r.width() > largeur)
        return 1000; // a word wider than the room
    return 1 + std::max(0, (r.height() - mesure.height() + mesure.lineSpacing() / 2) / mesure.lineSpacing());
}

// The narrowest width in which `texte` wraps at its words onto `lignes` lines at most.
int LargeurSurLignes(const QFontMetrics& mesure, const QString& texte, int lignes)
{
    int bas = 1, haut = mesure.horizontalAdvance(texte) + 1;
    while (bas < haut) {
        const int milieu = (bas + haut) / 2;
        if (LignesSur(mesure, texte, milieu) <= lignes)
            haut = milieu;
        else
            bas = milieu + 1;
    }
    return haut;
}

// "1 fois", "3 fois".
QString Fois(int n)
{
    return QStringLiteral("%1 fois").arg(n);
}

// "1 donne", "3 donnes".
QString Donnes(int n)
{
    return n == 1 ? QStringLiteral("1 donne") : QStringLiteral("%1 donnes").arg(n);
}

// "0 donne faite", "3 donnes faites".
QString DonnesFaites(int n)
{
    return n <= 1 ? QStringLiteral("%1 donne faite").arg(n) : QStringLiteral("%1 donnes faites").arg(n);
}

// A time left, rounded up to the minute: "moins d'une minute", "12 min", "1 h 06 min".
QString DureeRestante(std::int64_t ms)
{
    if (ms < 60000)
        return QStringLiteral("moins d'une minute");
    const std::int64_t minutes = (ms + 59999) / 60000;
    if (minutes < 60)
        return QStringLiteral("%1 min").arg(minutes);
    return QStringLiteral("%1 h %2 min").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

frmJournal::frmJournal(std::string chemin, ServicesJournal services, QWidget* parent)
    : QWidget(parent, Qt::Window), chemin_(std::move(chemin)), services_(std::move(services))
{
    setObjectName(QStringLiteral("frmJournal"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Mes parties"));
    modele_ = new ModeleParties(this);
    calcul_ = new CalculMeilleurs(this);
    progres_ = new QTimer(this);
    progres_->setInterval(200);
    CreerControles();
    table_->setFocus(); // the keyboard starts on the games

    connect(calcul_, &CalculMeilleurs::trouvee, this, &frmJournal::Trouvee);
    connect(calcul_, &CalculMeilleurs::donneCommencee, this, [this] {
        ecoule_.start();
        Progres();
    });
    connect(progres_, &QTimer::timeout, this, &frmJournal::Progres);
    connect(calcul_, &CalculMeilleurs::termine, this, [this](bool arrete) {
        progres_->stop();
        const bool focus = cmdArreter_->hasFocus();
        barre_->hide();
        cmdArreter_->hide();
        cmdCalculer_->setEnabled(true);
        if (focus)
            cmdCalculer_->setFocus();
        const int faites = arrete ? calcul_->Rang() + 1 : calcul_->Total();
        // Resuming needs nothing kept: the deals with a best found are not searched again.
        lblCalcul_->Annoncer(
            arrete ? QStringLiteral("Calcul arrêté : %1 sur %2. « Calculer les meilleurs scores » reprendra à "
                                    "la suivante.")
                         .arg(Donnes(faites))
                         .arg(calcul_->Total())
                   : QStringLiteral("Meilleurs scores calculés : %1.").arg(Donnes(faites)));
        SuivreChoix();
        MontrerAvis();
    });

    Actualiser();
}

frmJournal::~frmJournal()
{
    // The worker's reading ends within one query; what it posts is dropped with the window.
    if (lecture_.joinable())
        lecture_.join();
} // the search stops with its searcher

// What the worker read, for the filter and the order asked.
struct frmJournal::Lu {
    std::optional<std::vector<std::int64_t>> ids;
    std::string erreur;
    int colonne = 0;
    Qt::SortOrder ordre = Qt::DescendingOrder;
    ModeleParties::Choix choix = ModeleParties::Choix::Toutes;
    std::uint32_t donne = 0;
    historique::Filtre filtreGraphique = historique::Filtre::Toutes;
    std::uint32_t donneGraphique = 0;
    std::vector<historique::Point> points;
    int terminees = 0;
    int avecIndice = 0;
};

void frmJournal::ActualiserEnFond()
{
    if (!base_ || !base_->Ouverte() || !modele_->Liste()) {
        Actualiser(); // the first reading, or a file mended: nothing yet, or a fresh start
        return;
    }
    Filtrer(false);
    if (lectureEnCours_) {
        relireEncore_ = true;
        return;
    }
    if (!modele_->Liste()->Change()) {
        SuivreChoix();
        MontrerAvis();
        return;
    }
    lectureEnCours_ = true;
    auto lu = std::make_shared<Lu>();
    lu->colonne = modele_->ColonneTri();
    lu->ordre = modele_->OrdreTri();
    lu->choix = modele_->Choisi();
    lu->donne = modele_->DonneFiltree();
    lu->filtreGraphique = filtreGraphique_;
    lu->donneGraphique = donneGraphique_;
    const historique::Tri tri = TriDeColonne(lu->colonne);
    if (lecture_.joinable())
        lecture_.join(); // it has posted what it read already
    lecture_ = std::jthread([this, lu, tri, chemin = chemin_] {
        historique::ListeParties liste(chemin);
        lu->ids = liste.Ordre(lu->choix, lu->donne, tri, lu->ordre == Qt::AscendingOrder);
        lu->erreur = liste.Erreur();
        lu->points = liste.Progression(lu->filtreGraphique, lu->donneGraphique, kPointsGraphique + kFenetreMoyenne - 1);
        lu->terminees = lu->points.size() > kPointsGraphique ? liste.Terminees(lu->filtreGraphique, lu->donneGraphique)
                                                             : static_cast<int>(lu->points.size());
        lu->avecIndice = liste.Terminees(lu->filtreGraphique, lu->donneGraphique, true);
        QMetaObject::invokeMethod(this, [this, lu] { Recu(*lu); }, Qt::QueuedConnection);
    });
}

void frmJournal::Recu(const Lu& lu)
{
    lectureEnCours_ = false;
    const std::optional<std::int64_t> choisie = IdChoisi();
    if (lu.ids) {
        modele_->Appliquer(*lu.ids, lu.colonne, lu.ordre, lu.choix, lu.donne);
        erreurLecture_.clear();
    } else {
        erreurLecture_ = lu.erreur; // what the table shows stays, and the notice says why
    }
    // The chart drawn again only when its points changed: a screen reader on it would
    // hear it anew.
    const auto memes = [](const historique::Point& a, const historique::Point& b) {
        return a.id == b.id && a.score == b.score && a.debut == b.debut;
    };
    const std::size_t avant = std::min(avantGraphique_, lu.points.size());
    if (lu.filtreGraphique == filtreGraphique_ && lu.donneGraphique == donneGraphique_ &&
        (!std::equal(lu.points.begin() + static_cast<std::ptrdiff_t>(avant), lu.points.end(), pointsGraphique_.begin(),
                     pointsGraphique_.end(), memes) ||
         lu.avecIndice != avecIndiceGraphique_))
        Tracer(lu.points, lu.terminees, lu.avecIndice);
    Retrouver(choisie);
    SuivreChoix();
    MontrerAvis();
    if (relireEncore_) {
        relireEncore_ = false;
        ActualiserEnFond();
    }
}

void frmJournal::CreerControles()
{
    setFont(Police("MS Sans Serif", 9.75));

    auto* afficher = new QLabel(QStringLiteral("Afficher :"), this);
    optToutes_ = Option(this, "optToutes", QStringLiteral("&Toutes les parties"));
    optTerminees_ = Option(this, "optTerminees", QStringLiteral("Parties t&erminées"));
    optCetteDonne_ = Option(this, "optCetteDonne", QStringLiteral("La &donne du plateau"));
    filtres_ = new QButtonGroup(this);
    filtres_->addButton(optToutes_);
    filtres_->addButton(optTerminees_);
    filtres_->addButton(optCetteDonne_);
    optToutes_->setChecked(true);
    connect(filtres_, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool coche) {
        if (coche) {
            ArreterTabulationFiltres();
            Filtrer();
        }
    });
    for (QAbstractButton* option : filtres_->buttons())
        option->installEventFilter(this);
    ArreterTabulationFiltres();

    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("tblParties"));
    table_->setAccessibleName(QStringLiteral("Parties"));
    table_->setModel(modele_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setTabKeyNavigation(false); // Tab leaves the table for the buttons
    table_->setAlternatingRowColors(true);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    // Rows as tall as the text needs, so that more games show at once.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 8);
    auto* entetes = new Entetes(table_);
    table_->setHorizontalHeader(entetes);
    entetes->setHighlightSections(false);
    entetes->setStretchLastSection(true);
    // A long header wraps onto two lines rather than widen its column, or shows a short
    // form: on a narrow screen (1280 x 1024 at twice the scale) every column then shows.
    entetes->setDefaultAlignment(Qt::Alignment::fromInt(Qt::AlignCenter | Qt::TextWordWrap));
    entetes->setTextElideMode(Qt::ElideNone);
    // Widths from the longest text the game writes in each column, never from the rows:
    // a hand-edited row cannot push the other headers out of reach, nor make every row read.
    // A deal of the day is numbered by its date (8 digits).
    // The widest of the ends as this font draws them ("abandonnée" outruns "interrompue").
    QString finLaPlusLarge;
    for (const historique::Etat etat : {historique::Etat::EnCours, historique::Etat::Terminee,
                                        historique::Etat::Abandonnee, historique::Etat::Interrompue}) {
        const QString texte = QString::fromUtf8(historique::TexteEtat(etat));
        if (table_->fontMetrics().horizontalAdvance(texte) > table_->fontMetrics().horizontalAdvance(finLaPlusLarge))
            finLaPlusLarge = texte;
    }
    const QString exemples[ModeleParties::NombreColonnes] = {
        QStringLiteral("00/00/0000 00:00"), QStringLiteral("00000000 (du jour)"), QStringLiteral("0000"),
        QStringLiteral("000"), finLaPlusLarge, QStringLiteral("non"), QStringLiteral("000 %"),
    };
    const std::map<int, QString> courts = {{ModeleParties::PourcentMeilleur, QStringLiteral("%")}};
    const QFontMetrics mesure = entetes->fontMetrics();
    // A cell's text stands within the item's margins and the grid line.
    const int margeCellule = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table_) + 1) + 2;
    const auto largeurs = [&](int lignes, bool abrege) {
        std::vector<int> l;
        for (int colonne = 0; colonne < ModeleParties::NombreColonnes; ++colonne) {
            const auto court = courts.find(colonne);
            const QString titre = abrege && court != courts.end()
                                      ? court->second
                                      : modele_->headerData(colonne, Qt::Horizontal).toString();
            l.push_back(std::max(table_->fontMetrics().horizontalAdvance(exemples[colonne]) + margeCellule,
                                 entetes->Marge(lignes) + LargeurSurLignes(mesure, titre, lignes)));
        }
        return l;
    };
    // The headers whole on one line where every column shows so, else on two, else in
    // short forms; the window's side margins narrowed if need be.
    const QScreen* ecran = screen();
    const QRect libre =
        (ecran ? ecran->availableGeometry() : QRect(0, 0, 1280, 1024)).adjusted(0, 0, 0, -kBordBas);
    const int cote = style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    const int place = PlaceDansLEcran(libre).width() - 2 * table_->frameWidth() -
                      table_->verticalScrollBar()->sizeHint().width();
    const auto total = [](const std::vector<int>& l) { return std::accumulate(l.begin(), l.end(), 0); };
    int lignesEntete = 1;
    bool abrege = false;
    for (const auto& [lignes, court] : {std::pair{1, false}, std::pair{2, false}, std::pair{2, true}}) {
        lignesEntete = lignes;
        abrege = court;
        if (total(largeurs(lignes, court)) <= place - 2 * kCoteEtroit)
            break;
    }
    const std::vector<int> choisies = largeurs(lignesEntete, abrege);
    for (int colonne = 0; colonne < ModeleParties::NombreColonnes; ++colonne)
        table_->setColumnWidth(colonne, choisies[static_cast<std::size_t>(colonne)]);
    for (const auto& [colonne, court] : courts)
        entetes->Abreger(colonne, abrege ? court : QString());
    entetes->setMinimumHeight(entetes->Hauteur(lignesEntete));
    const int cotes = std::clamp((place - total(choisies)) / 2, kCoteEtroit, cote);
    // Enter or a double-click on a row opens its review, as "Revoir la partie" does.
    connect(table_, &QAbstractItemView::activated, this, [this] {
        if (cmdRevoir_->isEnabled())
            cmdRevoir_->click();
    });
    table_->setSortingEnabled(true);
    table_->sortByColumn(ModeleParties::Date, Qt::DescendingOrder); // the newest first
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &frmJournal::SuivreChoix);
    table_->installEventFilter(this);
    afficher->setBuddy(optToutes_);

    lblDonne_ = new QLabel(this);
    lblDonne_->setObjectName(QStringLiteral("lblDonne"));
    lblDonne_->setWordWrap(true);
    lblDonne_->setTextFormat(Qt::PlainText);

    cmdRejouer_ = Bouton(this, "cmdRejouer", QStringLiteral("&Rejouer la donne"));
    cmdRevoir_ = Bouton(this, "cmdRevoir", QStringLiteral("Re&voir la partie"));
    cmdMeilleure_ = Bouton(this, "cmdMeilleure", QStringLiteral("&Meilleure partie de la donne…"));
    connect(cmdRejouer_, &QPushButton::clicked, this, [this] {
        if (const auto p = PartieChoisie(); p && services_.rejouer)
            services_.rejouer(p->donne);
    });
    connect(cmdRevoir_, &QPushButton::clicked, this, [this] {
        if (const auto p = PartieChoisie(); p && services_.revoir)
            services_.revoir(*p);
    });
    connect(cmdMeilleure_, &QPushButton::clicked, this, [this] {
        if (const auto p = PartieChoisie(); p && services_.meilleure)
            services_.meilleure(p->donne);
    });
    if (!services_.revoir)
        cmdRevoir_->setToolTip(QStringLiteral("La revue d'une partie n'est pas encore disponible."));

    auto* titreGraphique = new QLabel(QStringLiteral("Progression des parties terminées"), this);
    graphique_ = new Graphique(this);
    graphique_->setObjectName(QStringLiteral("graphique"));
    graphique_->setAccessibleName(QStringLiteral("Progression"));
    graphique_->DefinirSelectionnable(true);
    titreGraphique->setBuddy(graphique_);
    connect(graphique_, &Graphique::pointChoisi, this, [this](int point) {
        if (point < 0 || point >= static_cast<int>(pointsGraphique_.size()) ||
            !ChoisirLigne(modele_->LigneDe(pointsGraphique_[static_cast<std::size_t>(point)].id), false))
            return;
        // The keyboard stays on the chart: the game chosen is told, and shown under it.
        lblPoint_->Annoncer(TextePoint(point));
    });
    lblPoint_ = new LigneAnnonce(this);
    lblPoint_->setObjectName(QStringLiteral("lblPoint"));
    lblPoint_->setTextFormat(Qt::PlainText);
    lblPoint_->hide(); // until a point is chosen: a notification is read as it shows

    cmdCalculer_ = Bouton(this, "cmdCalculer", QStringLiteral("&Calculer les meilleurs scores"));
    cmdCalculer_->setToolTip(QStringLiteral("Cherche le meilleur jeu de chaque donne listée qui n'en a pas encore, "
                                            "une donne après l'autre."));
    barre_ = new QProgressBar(this);
    barre_->setObjectName(QStringLiteral("barre"));
    barre_->setAccessibleName(QStringLiteral("Calcul des meilleurs scores"));
    barre_->hide();
    cmdArreter_ = Bouton(this, "cmdArreter", QStringLiteral("&Arrêter"));
    cmdArreter_->hide();
    lblCalcul_ = new LigneAnnonce(this);
    lblCalcul_->setObjectName(QStringLiteral("lblCalcul"));
    lblCalcul_->hide(); // an empty notification would be read as the window opens
    connect(cmdCalculer_, &QPushButton::clicked, this, &frmJournal::CalculerMeilleurs);
    connect(cmdArreter_, &QPushButton::clicked, this, &frmJournal::ArreterCalcul);

    cmdExporter_ = Bouton(this, "cmdExporter", QStringLiteral("E&xporter…"));
    cmdFermer_ = Bouton(this, "cmdFermer", QStringLiteral("Fermer"));
    connect(cmdExporter_, &QPushButton::clicked, this, &frmJournal::Exporter);
    connect(cmdFermer_, &QPushButton::clicked, this, &QWidget::close);

    lblAvis_ = new LigneAnnonce(this);
    lblAvis_->setObjectName(QStringLiteral("lblAvis"));
    lblAvis_->setWordWrap(true);
    lblAvis_->setTextFormat(Qt::PlainText);
    lblAvis_->hide();

    auto* ligneFiltres = new QHBoxLayout;
    ligneFiltres->addWidget(afficher);
    ligneFiltres->addWidget(optToutes_);
    ligneFiltres->addWidget(optTerminees_);
    ligneFiltres->addWidget(optCetteDonne_);
    ligneFiltres->addStretch();

    auto* ligneDonne = new QHBoxLayout;
    ligneDonne->addWidget(cmdRejouer_);
    ligneDonne->addWidget(cmdRevoir_);
    ligneDonne->addWidget(cmdMeilleure_);
    ligneDonne->addStretch();

    auto* ligneCalcul = new QHBoxLayout;
    ligneCalcul->addWidget(cmdCalculer_);
    ligneCalcul->addWidget(barre_, 1);
    ligneCalcul->addWidget(cmdArreter_);
    ligneCalcul->addWidget(lblCalcul_, 1);
    ligneCalcul->addStretch();
    ligneCalcul->addWidget(cmdExporter_);
    ligneCalcul->addWidget(cmdFermer_);

    auto* tout = new QVBoxLayout(this);
    const QMargins marges = tout->contentsMargins();
    tout->setContentsMargins(cotes, marges.top(), cotes, marges.bottom());
    tout->addLayout(ligneFiltres);
    tout->addWidget(table_, 3);
    tout->addWidget(lblDonne_);
    tout->addLayout(ligneDonne);
    tout->addSpacing(6);
    tout->addWidget(titreGraphique);
    tout->addWidget(graphique_, 2);
    tout->addWidget(lblPoint_);
    tout->addLayout(ligneCalcul);
    tout->addWidget(lblAvis_);

    // The filters on one line even with the longest deal number: on a narrow screen
    // without their label, which only introduces them.
    const QString cetteDonne = optCetteDonne_->text();
    optCetteDonne_->setText(QStringLiteral("La &donne du plateau (n° 4294967295)"));
    if (ligneFiltres->sizeHint().width() + 2 * cotes > PlaceDansLEcran(libre).width())
        afficher->hide();
    optCetteDonne_->setText(cetteDonne);

    // Five games at least in view, beside a sideways scroll bar if one shows; the line under
    // them two lines tall, as its longest text needs on a narrow screen: a window that grew
    // later would run off a short one.
    const int hauteurTable = entetes->minimumHeight() + 5 * table_->verticalHeader()->defaultSectionSize() +
                             2 * table_->frameWidth() + table_->horizontalScrollBar()->sizeHint().height();
    table_->setMinimumHeight(hauteurTable);
    lblDonne_->setMinimumHeight(2 * lblDonne_->fontMetrics().lineSpacing());

    // A short screen (1024 x 768 at twice the scale) pages the games and the chart, one in
    // the other's place, rather than squeeze the rows out of sight.
    if (tout->totalMinimumSize().height() > PlaceDansLEcran(libre).height()) {
        auto* pages = new QTabWidget(this);
        pages->setObjectName(QStringLiteral("pages"));
        pages->tabBar()->setElideMode(Qt::ElideRight);
        auto* pageGraphique = new QWidget;
        auto* dansPage = new QVBoxLayout(pageGraphique);
        tout->removeWidget(graphique_);
        tout->removeWidget(lblPoint_);
        dansPage->addWidget(graphique_, 1);
        dansPage->addWidget(lblPoint_);
        titreGraphique->hide();
        delete tout->replaceWidget(table_, pages);
        tout->setStretchFactor(pages, 1);
        pages->addTab(table_, QStringLiteral("&Parties"));
        pages->addTab(pageGraphique, QStringLiteral("Pro&gression des parties terminées"));
        setTabOrder(pages->tabBar(), table_);
        // The keyboard follows a page chosen by its letter to what it shows.
        connect(pages, &QTabWidget::currentChanged, this, [this, pages](int page) {
            if (!pages->tabBar()->hasFocus())
                (page == 0 ? static_cast<QWidget*>(table_) : graphique_)->setFocus();
        });
    }

    resize(780, 640);
}

void frmJournal::Actualiser()
{
    const std::optional<std::int64_t> choisie = IdChoisi();
    const bool relu = Lire();
    Filtrer(relu);
    Retrouver(choisie);
    SuivreChoix();
    MontrerAvis();
}

bool frmJournal::Lire()
{
    if (base_ && !base_->Ouverte())
        base_.reset(); // tried again: the folder or the file may have been mended
    // No file yet means no game yet: the window makes none, the first game recorded does.
    if (!base_ && !chemin_.empty() && QFileInfo(QString::fromStdString(chemin_)).exists()) {
        base_ = std::make_unique<historique::Historique>(chemin_, historique::Acces::Lecture);
        if (base_->Ouverte()) {
            modele_->Definir(std::make_unique<historique::ListeParties>(chemin_));
            erreurLecture_ = modele_->Erreur();
            return true;
        }
    }
    if (!base_ || !base_->Ouverte())
        return false;
    // Read again each time the window comes to the front: the order of the games is read
    // only when another connection wrote, and the table rebuilt (which loses a screen
    // reader's place) only when the games listed changed.
    const bool relu = modele_->Relire();
    erreurLecture_ = modele_->Erreur();
    return relu;
}

void frmJournal::Filtrer(bool relu)
{
    const std::uint32_t actuelle = services_.donneActuelle ? services_.donneActuelle() : 0;
    // The deal on the board, not the selected row's: the label says which.
    optCetteDonne_->setText(services_.donneActuelle
                                ? QStringLiteral("La &donne du plateau (n° %1)").arg(actuelle)
                                : QStringLiteral("La &donne du plateau"));
    optCetteDonne_->setEnabled(static_cast<bool>(services_.donneActuelle));
    ModeleParties::Choix choix = ModeleParties::Choix::Toutes;
    if (optTerminees_->isChecked())
        choix = ModeleParties::Choix::Terminees;
    else if (optCetteDonne_->isChecked())
        choix = ModeleParties::Choix::CetteDonne;
    const std::optional<std::int64_t> choisie = IdChoisi();
    modele_->Choisir(choix, actuelle);
    erreurLecture_ = modele_->Erreur();
    Retrouver(choisie);
    // The chart draws the finished games: the same for every game and the finished ones.
    const historique::Filtre graphique =
        choix == ModeleParties::Choix::CetteDonne ? historique::Filtre::CetteDonne : historique::Filtre::Toutes;
    if (relu || !graphiqueTrace_ || graphique != filtreGraphique_ ||
        (graphique == historique::Filtre::CetteDonne && actuelle != donneGraphique_)) {
        filtreGraphique_ = graphique;
        donneGraphique_ = actuelle;
        TracerProgression();
    }
    SuivreChoix();
}

std::optional<std::int64_t> frmJournal::IdChoisi() const
{
    const QModelIndexList lignes = table_->selectionModel()->selectedRows();
    if (lignes.isEmpty() || lignes.front().row() >= modele_->rowCount())
        return std::nullopt;
    return modele_->Id(lignes.front().row());
}

void frmJournal::Retrouver(std::optional<std::int64_t> choisie)
{
    const std::optional<std::int64_t> maintenant = IdChoisi();
    if (choisie && maintenant && *maintenant == *choisie)
        return;
    // Only the table's own keys move its current row while it lacks the keyboard: Qt
    // tells that move to assistive tools as a focus (see Choisir).
    if (choisie && ChoisirLigne(modele_->LigneDe(*choisie), table_->hasFocus()))
        return;
    if (modele_->rowCount() > 0)
        ChoisirLigne(0, table_->hasFocus());
}

std::optional<Partie> frmJournal::PartieChoisie() const
{
    const QModelIndexList lignes = table_->selectionModel()->selectedRows();
    if (lignes.isEmpty())
        return std::nullopt;
    return modele_->Partie(lignes.front().row());
}

bool frmJournal::Choisir(const std::string& cle, bool courante)
{
    return ChoisirLigne(modele_->LigneDe(cle), courante);
}

bool frmJournal::ChoisirLigne(int ligne, bool courante)
{
    const QModelIndex index = modele_->index(ligne, 0);
    if (ligne < 0 || !index.isValid())
        return false;
    // Qt's table tells assistive tools that its current cell has the focus whenever it
    // moves, focus or not: chosen elsewhere, the row is only selected, and becomes the
    // current one when the table takes the keyboard (eventFilter).
    if (courante)
        table_->setCurrentIndex(index);
    else
        table_->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    table_->scrollTo(index);
    return true;
}

std::vector<std::uint32_t> frmJournal::DonnesSansMeilleur() const
{
    std::vector<std::uint32_t> donnes;
    historique::ListeParties* liste = modele_->Liste();
    if (!liste)
        return donnes;
    // SQL names the listed games whose deal has no best stored; the table's order (already
    // in memory) puts their deals in order, without a best found here meanwhile.
    std::unordered_map<std::int64_t, std::uint32_t> sans;
    for (const auto& [id, donne] : liste->SansMeilleur(modele_->Choisi(), modele_->DonneFiltree()))
        if (!modele_->Meilleure(donne, std::nullopt))
            sans.emplace(id, donne);
    std::set<std::uint32_t> vues;
    for (const std::int64_t id : modele_->Ids()) {
        if (sans.empty())
            break;
        const auto place = sans.find(id);
        if (place == sans.end())
            continue;
        if (vues.insert(place->second).second)
            donnes.push_back(place->second);
        sans.erase(place);
    }
    return donnes;
}

void frmJournal::SuivreChoix()
{
    const QModelIndexList lignes = table_->selectionModel()->selectedRows();
    const std::optional<Partie> p =
        lignes.isEmpty() ? std::nullopt : modele_->PartieMontree(lignes.front().row()); // its deal is enough
    for (QPushButton* b : {cmdRejouer_, cmdMeilleure_})
        b->setEnabled(p.has_value());
    cmdRevoir_->setEnabled(p.has_value() && static_cast<bool>(services_.revoir));
    if (!p) {
        lblDonne_->setText(!modele_->Liste() || modele_->Liste()->Vide() ? QStringLiteral("Aucune partie enregistrée pour l'instant.")
                                                    : QStringLiteral("Aucune partie listée."));
        graphique_->Selectionner(std::nullopt);
        lblPoint_->hide();
        return;
    }

    QString texte = QStringLiteral("Donne n° %1 : jouée %2").arg(p->donne).arg(Fois(base_->NombreParties(p->donne)));
    if (const std::optional<int> score = base_->MeilleurScore(p->donne))
        texte += QStringLiteral(", votre meilleur score : %1").arg(*score);
    else
        texte += QStringLiteral(", jamais terminée sans indice");
    const std::optional<historique::MeilleureTrouvee> stockee = base_->Meilleure(p->donne);
    if (const std::optional<int> meilleure =
            modele_->Meilleure(p->donne, stockee ? std::optional<int>(stockee->score) : std::nullopt))
        texte += QStringLiteral(" ; meilleur trouvé : %1").arg(*meilleure);
    texte += QLatin1Char('.');
    // What the table's tooltips say of the chosen game, where a screen reader reads it.
    if (p->annulations > 0) {
        texte += p->annulations == 1
                     ? QStringLiteral(" Partie choisie : 1 coup annulé, dont le total garde les points.")
                     : QStringLiteral(" Partie choisie : %1 coups annulés, dont le total garde les points.")
                           .arg(p->annulations);
    }
    lblDonne_->setText(texte);

    const std::optional<std::int64_t> id = IdChoisi();
    const auto place = std::find_if(pointsGraphique_.begin(), pointsGraphique_.end(),
                                    [&](const historique::Point& point) { return id && point.id == *id; });
    graphique_->Selectionner(place == pointsGraphique_.end()
                                 ? std::nullopt
                                 : std::optional<int>(static_cast<int>(place - pointsGraphique_.begin())));
    if (const std::optional<int> point = graphique_->Selection())
        lblPoint_->setText(TextePoint(*point));
    else
        lblPoint_->hide();
}

QString frmJournal::TextePoint(int point) const
{
    const auto i = static_cast<std::size_t>(point);
    const historique::Point& p = pointsGraphique_[i];
    QString texte = QStringLiteral("Partie du %1 : %2 points").arg(DateLisible(p.debut)).arg(p.score);
    const int rang = point + static_cast<int>(avantGraphique_); // among the games read
    if (rang > 0) {
        texte += QStringLiteral(" ; moyenne des %1 dernières : %2")
                     .arg(std::min(rang + 1, kFenetreMoyenne))
                     .arg(std::lround(moyennesGraphique_[i]));
    }
    return texte + QLatin1Char('.');
}

void frmJournal::TracerProgression()
{
    // Only what the chart draws: the last finished games' starts, scores and row numbers,
    // and the games before them that their moving average takes in. Thousands of points
    // would only pile up on each other, and each costs its drawing.
    historique::ListeParties* liste = modele_->Liste();
    std::vector<historique::Point> lus =
        liste ? liste->Progression(filtreGraphique_, donneGraphique_, kPointsGraphique + kFenetreMoyenne - 1)
              : std::vector<historique::Point>();
    const int total = lus.size() > kPointsGraphique && liste ? liste->Terminees(filtreGraphique_, donneGraphique_)
                                                             : static_cast<int>(lus.size());
    Tracer(std::move(lus), total, liste ? liste->Terminees(filtreGraphique_, donneGraphique_, true) : 0);
}

void frmJournal::Tracer(std::vector<historique::Point> lus, int total, int avecIndice)
{
    graphiqueTrace_ = true;
    avecIndiceGraphique_ = avecIndice;
    std::vector<int> scoresLus;
    scoresLus.reserve(lus.size());
    for (const historique::Point& p : lus)
        scoresLus.push_back(p.score);
    const std::vector<double> moyennes = MoyenneMobile(scoresLus);
    avantGraphique_ = lus.size() > kPointsGraphique ? lus.size() - kPointsGraphique : 0;
    const auto debut = static_cast<std::ptrdiff_t>(avantGraphique_);
    pointsGraphique_.assign(lus.begin() + debut, lus.end());
    moyennesGraphique_.assign(moyennes.begin() + debut, moyennes.end());
    std::vector<double> points(scoresLus.begin() + debut, scoresLus.end());
    std::vector<QString> dates;
    dates.reserve(pointsGraphique_.size());
    for (const historique::Point& p : pointsGraphique_)
        dates.push_back(JourLisible(p.debut)); // the player's day, not Greenwich's
    const QPalette& pal = graphique_->palette();
    std::vector<Graphique::Serie> series;
    series.push_back({QStringLiteral("Score de chaque partie"), std::move(points), pal.color(QPalette::Link),
                      Graphique::Trace::Points, Qt::SolidLine});
    series.push_back({QStringLiteral("Moyenne des %1 dernières").arg(kFenetreMoyenne), moyennesGraphique_,
                      pal.color(QPalette::Text), Graphique::Trace::Ligne, Qt::SolidLine});
    graphique_->DefinirAbscisses(std::move(dates), true); // a label where the day changes
    graphique_->DefinirSeries(std::move(series));
    graphique_->setAccessibleDescription(ResumeProgression(scoresLus, total, avecIndice));
}

QString frmJournal::Avis() const
{
    QStringList lignes;
    const auto misDeCote = [&](const std::string& chemin) {
        if (!chemin.empty()) {
            lignes << QStringLiteral("L'historique était illisible : il a été mis de côté sous %1, et un nouveau a "
                                     "été commencé.")
                          .arg(QString::fromStdString(chemin));
        }
    };
    const auto erreur = [&](const std::string& texte) {
        if (!texte.empty())
            lignes << QString::fromStdString(texte); // a whole sentence, which says what failed
    };
    if (services_.misDeCote)
        misDeCote(services_.misDeCote());
    if (chemin_.empty())
        lignes << QStringLiteral("Aucun historique n'est tenu.");
    if (base_) {
        misDeCote(base_->MisDeCote());
        if (!base_->Ouverte() || !erreurLecture_.empty())
            lignes << QStringLiteral("L'historique n'a pas pu être lu : %1")
                          .arg(QString::fromStdString(base_->Ouverte() ? erreurLecture_ : base_->Erreur()));
    }
    if (services_.erreur)
        erreur(services_.erreur());
    if (const std::string attente = services_.enAttente ? services_.enAttente() : ""; !attente.empty())
        lignes << QString::fromStdString(attente);
    erreur(erreurCalcul_);
    if (!avisExport_.isEmpty())
        lignes << avisExport_;
    lignes.removeDuplicates();
    return lignes.join(QLatin1Char('\n'));
}

void frmJournal::MontrerAvis()
{
    const QString avis = Avis();
    if (avis == lblAvis_->text() && lblAvis_->isHidden() == avis.isEmpty())
        return;
    if (!avis.isEmpty()) {
        lblAvis_->Annoncer(avis); // shown by it
    } else {
        lblAvis_->hide();
        lblAvis_->clear();
    }
}

void frmJournal::Exporter()
{
    const QString propose = QDir::home().filePath(QStringLiteral("mes-parties.csv"));
    const std::optional<QString> chemin =
        services_.demanderFichier
            ? services_.demanderFichier(propose)
            : DemanderFichierEnregistrement(this, QStringLiteral("Exporter mes parties"), propose,
                                            QStringLiteral("Fichiers CSV (*.csv)"));
    if (!chemin)
        return;
    // Each listed game is read and written in turn, in the table's order: the file grows,
    // never the program.
    const std::vector<std::int64_t>& ids = modele_->Ids();
    historique::ListeParties* liste = modele_->Liste();
    std::size_t suivante = 0;
    std::size_t exportees = 0;
    const std::optional<QString> erreur = EcrireCsv(*chemin, [&](std::string& lignes) {
        for (int n = 0; n < 256 && suivante < ids.size(); ++n) {
            if (const std::optional<historique::Listee> l = liste->Lire(ids[suivante++])) {
                lignes += LigneCsv(l->partie, modele_->Meilleure(l->partie.donne, l->meilleure));
                ++exportees;
            }
        }
        return suivante < ids.size();
    });
    if (erreur)
        avisExport_ = *erreur;
    else
        avisExport_ = exportees == 1 ? QStringLiteral("1 partie exportée dans %1.").arg(*chemin)
                                     : QStringLiteral("%1 parties exportées dans %2.").arg(exportees).arg(*chemin);
    MontrerAvis();
}

void frmJournal::CalculerMeilleurs()
{
    if (calcul_->EnCours())
        return;
    std::vector<std::uint32_t> donnes = DonnesSansMeilleur();
    if (donnes.empty()) {
        lblCalcul_->Annoncer(QStringLiteral("Chaque donne listée a déjà son meilleur score."));
        return;
    }
    erreurCalcul_.clear();
    barre_->setRange(0, static_cast<int>(donnes.size()) * 100);
    barre_->setValue(0);
    barre_->show();
    cmdArreter_->show();
    const bool avaitFocus = cmdCalculer_->hasFocus();
    cmdCalculer_->setEnabled(false);
    if (avaitFocus)
        cmdArreter_->setFocus();
    progres_->start();
    calcul_->Lancer(std::move(donnes), services_.dureeRecherche);
}

void frmJournal::ArreterCalcul()
{
    calcul_->Arreter();
}

bool frmJournal::Calcule() const
{
    return calcul_->EnCours();
}

void frmJournal::Progres()
{
    if (!calcul_->EnCours())
        return;
    const auto duree = std::max<std::int64_t>(1, services_.dureeRecherche.count());
    const int dans = static_cast<int>(std::min<std::int64_t>(99, ecoule_.elapsed() * 100 / duree));
    barre_->setValue(calcul_->Rang() * 100 + dans);
    lblCalcul_->show();
    const std::int64_t reste =
        std::max<std::int64_t>(0, (calcul_->Total() - calcul_->Rang()) * duree - ecoule_.elapsed());
    lblCalcul_->setText(QStringLiteral("Donne n° %1 (%2 sur %3) : %4, reste environ %5…")
                            .arg(calcul_->Donne())
                            .arg(calcul_->Rang() + 1)
                            .arg(calcul_->Total())
                            .arg(DonnesFaites(calcul_->Rang()))
                            .arg(DureeRestante(reste)));
}

void frmJournal::Trouvee(const historique::MeilleureTrouvee& trouvee)
{
    if (services_.enregistrerMeilleure) {
        services_.enregistrerMeilleure(trouvee);
    } else if (base_) {
        // The window's own connection only reads: without the recorder, one that writes.
        historique::Historique ecriture(chemin_);
        ecriture.EnregistrerMeilleure(trouvee);
        erreurCalcul_ = ecriture.Erreur();
    }
    modele_->NoterMeilleure(trouvee.donne, trouvee.score);
    SuivreChoix();
}

void frmJournal::ArreterTabulationFiltres()
{
    // The filter is one stop of Tab, on the option checked, as a group of options is
    // elsewhere: the others are reached by the arrows, which check them as they go.
    for (QAbstractButton* option : filtres_->buttons())
        option->setFocusPolicy(option->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

bool frmJournal::ChoisirFiltreVoisin(QObject* objet, int touche)
{
    const QList<QAbstractButton*> options = {optToutes_, optTerminees_, optCetteDonne_};
    const auto ici = options.indexOf(qobject_cast<QAbstractButton*>(objet));
    if (ici < 0)
        return false;
    const int pas = touche == Qt::Key_Left || touche == Qt::Key_Up ? -1 : 1;
    const auto n = options.size();
    for (qsizetype i = (ici + n + pas) % n; i != ici; i = (i + n + pas) % n) {
        if (options[i]->isEnabled()) {
            options[i]->setChecked(true);
            options[i]->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    return true;
}

bool frmJournal::eventFilter(QObject* objet, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && objet != table_) {
        const auto* touche = static_cast<QKeyEvent*>(event);
        const int k = touche->key();
        if ((k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down) &&
            (touche->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) == Qt::NoModifier && ChoisirFiltreVoisin(objet, k))
            return true;
    }
    if (objet == table_ && event->type() == QEvent::FocusIn) {
        const QModelIndexList lignes = table_->selectionModel()->selectedRows();
        if (!lignes.isEmpty() && lignes.front().row() != table_->currentIndex().row())
            table_->setCurrentIndex(lignes.front().siblingAtColumn(std::max(0, table_->currentIndex().column())));
        // The table tells its own focus after its cell's, and a screen reader then reads
        // the table's size but not the row: the cell is told again once the table has it.
        QTimer::singleShot(0, this, &frmJournal::DireCelluleCourante);
    }
    return QWidget::eventFilter(objet, event);
}

void frmJournal::DireCelluleCourante()
{
    const QModelIndex courant = table_->currentIndex();
    if (!QAccessible::isActive() || !table_->hasFocus() || !courant.isValid())
        return;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(table_);
    if (!table || !table->tableInterface())
        return;
    QAccessibleInterface* cellule = table->tableInterface()->cellAt(courant.row(), courant.column());
    const int enfant = cellule ? table->indexOfChild(cellule) : -1;
    if (enfant < 0)
        return;
    QAccessibleEvent focus(table_, QAccessible::Focus);
    focus.setChild(enfant);
    QAccessible::updateAccessibility(&focus);
}

void frmJournal::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Games played meanwhile in the main window show as soon as the player comes back.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ActualiserEnFond();
}

void frmJournal::closeEvent(QCloseEvent* event)
{
    calcul_->Arreter();
    QWidget::closeEvent(event);
}

void frmJournal::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace vz
