// The board's accessible table and its cells, made on demand through a factory.
#include "plateau_accessible.h"

#include "plateau.h"

#include "platform/unites.h"
#include "rules/curseur.h"
#include "rules/francais.h"

#include <QAccessibleWidget>

#include <array>
#include <charconv>

namespace vz {

namespace {

// Reads the leading decimal number of the text with std::from_chars and ignores what follows, so
// "48 pts" gives 48; text that does not start with a number leaves the value at 0.
int Entier(const std::string& texte)
{
    int valeur = 0;
    std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
    return valeur;
}

// Declared ahead because the cell's methods, defined below the table, call into it.
class PlateauAccessible;

// One cell: its place never changes, and everything else is read from the model when
// asked, so it never shows a stale board.
class CelluleAccessible final : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    // The cell keeps a plain pointer to its table; the table's destructor deletes every cell
    // interface it registered.
    CelluleAccessible(PlateauAccessible* table, int i) : table_(table), i_(i) {}

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return kRoleCellule; }
    QAccessible::State state() const override;
    // Only the table-cell interface is offered; a request for any other interface type gets null.
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }

    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    // Cells are numbered row by row: with 11 columns, i = 25 is row 2, column 3, counted from 0.
    int columnIndex() const override { return i_ % kColonnes; }
    int rowIndex() const override { return i_ / kColonnes; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    int Indice() const { return i_; }
    const PlateauAccessible* Table() const { return table_; }

private:
    PlateauAccessible* table_;
    int i_;
};

class PlateauAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit PlateauAccessible(Plateau* plateau) : QAccessibleWidget(plateau, QAccessible::Table) {}

    // An Id of 0 marks a cell whose interface was never made, so only registered cells are
    // deleted.
    ~PlateauAccessible() override
    {
        for (QAccessible::Id id : cellules_) {
            if (id)
                QAccessible::deleteAccessibleInterface(id);
        }
    }

    Plateau* plateau() const { return static_cast<Plateau*>(widget()); }
    const Grille& grille() const { return plateau()->grille(); }

    // Drops cell i's interface; child(i) makes a new one, with a new identity.
    void Renouveler(int i)
    {
        // A reference into the array, so that the reset to 0 below sticks and the next child(i)
        // registers a new object.
        QAccessible::Id& id = cellules_[static_cast<std::size_t>(i)];
        if (id)
            QAccessible::deleteAccessibleInterface(id);
        id = 0;
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        // A name given to the widget itself wins; "Plateau" is used only when that name is empty.
        QString texte = QAccessibleWidget::text(t);
        if (texte.isEmpty() && t == QAccessible::Name)
            texte = QStringLiteral("Plateau");
        return texte;
    }

    int childCount() const override { return kCellules; }

    QAccessibleInterface* child(int i) const override
    {
        if (i < 0 || i >= kCellules)
            return nullptr;
        // Interfaces are made on first request and remembered by Id; the array is mutable so a
        // const child() can fill it, and the cast lets the cell keep a non-const table pointer.
        QAccessible::Id& id = cellules_[static_cast<std::size_t>(i)];
        if (!id)
            id = QAccessible::registerAccessibleInterface(
                new CelluleAccessible(const_cast<PlateauAccessible*>(this), i));
        return QAccessible::accessibleInterface(id);
    }

    int indexOfChild(const QAccessibleInterface* enfant) const override
    {
        // The table check turns away a cell that belongs to another board's table.
        const auto* cellule = dynamic_cast<const CelluleAccessible*>(enfant);
        return cellule && cellule->Table() == this ? cellule->Indice() : -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Assistive tools ask in screen coordinates; BilleSous returns -1 on the background, which
        // gives no child.
        const int i = plateau()->BilleSous(plateau()->mapFromGlobal(QPoint(x, y)));
        return i >= 0 ? child(i) : nullptr;
    }

    QAccessibleInterface* focusChild() const override
    {
        // The cursor cell is the focused child only while the board holds the keyboard focus, as
        // the cell's own focused state also requires.
        return plateau()->hasFocus() ? child(plateau()->Curseur()) : nullptr;
    }

    // The table.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int rangee, int colonne) const override
    {
        if (rangee < 0 || rangee >= kRangees || colonne < 0 || colonne >= kColonnes)
            return nullptr;
        // Same row-major index as rowIndex and columnIndex: row 2, column 3 gives 11 × 2 + 3 = 25.
        return child(kColonnes * rangee + colonne);
    }
    // Counts by building the list, so each marked cell gets its interface made.
    int selectedCellCount() const override { return static_cast<int>(selectedCells().size()); }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        QList<QAccessibleInterface*> marquees;
        for (int i = 0; i < kCellules; ++i) {
            // BorderStyle 1 is the mark that isSelected and DescriptionCellule test as well.
            if (grille().Bille[static_cast<std::size_t>(i)].BorderStyle == 1)
                marquees.append(child(i));
        }
        return marquees;
    }
    QString columnDescription(int colonne) const override { return QStringLiteral("Colonne %1").arg(colonne + 1); }
    QString rowDescription(int rangee) const override { return QStringLiteral("Rangée %1").arg(rangee + 1); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return kColonnes; }
    int rowCount() const override { return kRangees; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    // Marks follow the rules, not the tool: nothing is selected from outside.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // The cells never change place; what they hold is read when asked.
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    // One Id per cell, 0 until child() registers that cell's interface.
    mutable std::array<QAccessible::Id, kCellules> cellules_{};
};

// A cell is valid exactly as long as its table is.
bool CelluleAccessible::isValid() const { return table_->isValid(); }

QWindow* CelluleAccessible::window() const { return table_->window(); }

QAccessibleInterface* CelluleAccessible::parent() const { return table_; }

QString CelluleAccessible::text(QAccessible::Text t) const
{
    const Grille& g = table_->grille();
    switch (t) {
    case QAccessible::Name: {
        const QString nom = NomCellule(g, i_);
        const Plateau* plateau = table_->plateau();
        const QString& annonce = plateau->Annonce();
        // The announcement goes before the name of the cursor cell only, joined by a space when it
        // already ends in a full stop, else by ". ": "6 points gagnés, total 48. Rangée 3, colonne
        // 5, vide".
        if (plateau->Curseur() == i_ && !annonce.isEmpty())
            return annonce + (annonce.endsWith(QLatin1Char('.')) ? QStringLiteral(" ") : QStringLiteral(". ")) + nom;
        return nom;
    }
    case QAccessible::Description:
        return DescriptionCellule(g, i_);
    default:
        return {};
    }
}

QRect CelluleAccessible::rect() const
{
    const Plateau* plateau = table_->plateau();
    QRect zone = plateau->RectangleBille(i_);
    // A cell without a picture still needs a place for the tool to point at.
    if (zone.isEmpty()) {
        // An empty cell without an old picture: its place, at the design figure size.
        const vz::Bille& b = table_->grille().Bille[static_cast<std::size_t>(i_)];
        // The model's Left and Top are turned into pixels by PixelsX and PixelsY; the box is 32 by
        // 32 pixels.
        zone = QRect(PixelsX(b.Left), PixelsY(b.Top), 32, 32);
    }
    // Accessibility rectangles are given in screen coordinates, so the widget-relative corner is
    // mapped to global.
    return QRect(plateau->mapToGlobal(zone.topLeft()), zone.size());
}

QAccessible::State CelluleAccessible::state() const
{
    const Plateau* plateau = table_->plateau();
    QAccessible::State etat;
    etat.focusable = true;
    etat.selectable = true;
    etat.selected = isSelected();
    // Matches focusChild: focused only while the board has the focus and the cursor is on this
    // cell.
    etat.focused = plateau->hasFocus() && plateau->Curseur() == i_;
    etat.disabled = !plateau->isEnabled();
    etat.invisible = !plateau->isVisible();
    return etat;
}

bool CelluleAccessible::isSelected() const
{
    return table_->grille().Bille[static_cast<std::size_t>(i_)].BorderStyle == 1;
}

QAccessibleInterface* Fabrique(const QString& classe, QObject* objet)
{
    // Any object other than a Plateau widget gets null from this factory.
    if (objet && objet->isWidgetType() && classe == QLatin1String(Plateau::staticMetaObject.className()))
        return new PlateauAccessible(static_cast<Plateau*>(objet));
    return nullptr;
}

} // namespace

void InstallerPlateauAccessible()
{
    // A function-local static runs its initialiser once, so repeated calls install the factory
    // only the first time.
    static const bool installee = [] {
        QAccessible::installFactory(&Fabrique);
        return true;
    }();
    (void)installee;
}

QString NomCellule(const Grille& g, int i)
{
    const vz::Bille& b = g.Bille[static_cast<std::size_t>(i)];
    // Only a visible cell whose Tag is the single character '1' to '5' has a colour: Tag "3" gives
    // 3; anything else reads as empty.
    const int couleur = b.Visible && b.Tag.size() == 1 && b.Tag[0] >= '1' && b.Tag[0] <= '5' ? b.Tag[0] - '0' : 0;
    // Row and column count from 1: i = 25 reads "Rangée 3, colonne 4".
    return QStringLiteral("Rangée %1, colonne %2, %3")
        .arg(i / kColonnes + 1)
        .arg(i % kColonnes + 1)
        .arg(QString::fromUtf8(couleur == 0 ? "vide" : NomCouleur(couleur, 1))); // agreeing with "figure", as "seule" does
}

QString DescriptionCellule(const Grille& g, int i)
{
    // A group size of 0 gives an empty description, as for an empty cell.
    const int n = TailleGroupe(g, i);
    if (n == 0)
        return {};
    const QString marque =
        g.Bille[static_cast<std::size_t>(i)].BorderStyle == 1 ? QStringLiteral("marquée, ") : QString();
    if (n == 1)
        return marque + QStringLiteral("seule");
    // A group of n scores n × (n − 1): 7 figures give 42 points.
    return marque + QStringLiteral("groupe de %1, %2 points").arg(n).arg(n * (n - 1));
}

void AnnoncerFocusCellule(Plateau* plateau, int i, bool nouvelle)
{
    // With no tool active, no interface is made and no event is sent.
    if (!QAccessible::isActive())
        return;
    if (nouvelle) {
        // The cell gets a new interface, and so a new identity, only when the board's interface is
        // this file's table.
        if (auto* table = dynamic_cast<PlateauAccessible*>(QAccessible::queryAccessibleInterface(plateau)))
            table->Renouveler(i);
    }
    // A focus event on the board whose child is the cell index, which the tool resolves through
    // child().
    QAccessibleEvent evenement(plateau, QAccessible::Focus);
    evenement.setChild(i);
    QAccessible::updateAccessibility(&evenement);
}

QString AnnonceRetrait(const std::string& points, const std::string& totalAvant, const std::string& totalApres)
{
    // The group's own points: a bonus that ends the game is in the total, and its box
    // tells it by itself.
    if (points.empty() || totalApres.empty() || Entier(totalApres) <= Entier(totalAvant))
        return {};
    // With points "6", total before "42" and total after "48", the total grew and the text is "6
    // points gagnés, total 48"; totals of "48" and "48" give an empty text.
    return QStringLiteral("%1 points gagnés, total %2")
        .arg(QString::fromStdString(points), QString::fromStdString(totalApres));
}

} // namespace vz
