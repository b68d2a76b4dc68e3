// The window as a screen reader finds it, read in process: the board's table of 12 x 11
// cells with their names, descriptions and states, the focus events, and the names of
// the other controls.
#include "fenetre_test.h"

#include "board/plateau_accessible.h"

#include <QAccessible>
#include <QPushButton>


namespace vz::test {
namespace {

class Accessible : public Fenetre {
protected:
    QAccessibleInterface* Table() { return QAccessible::queryAccessibleInterface(plateau()); }
    QAccessibleInterface* Cellule(int rangee, int colonne)
    {
        return Table()->tableInterface()->cellAt(rangee, colonne);
    }
    QString Nom(int rangee, int colonne) { return Cellule(rangee, colonne)->text(QAccessible::Name); }
    QString Description(int rangee, int colonne) { return Cellule(rangee, colonne)->text(QAccessible::Description); }
    QAccessibleInterface* De(QObject* objet) { return QAccessible::queryAccessibleInterface(objet); }

};

// The board is a table of 12 rows and 11 columns whose cells are its children in index
// order, each made once and found again.
TEST_F(Accessible, TableDeDouzeRangeesDeOnze)
{
    QAccessibleInterface* table = Table();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    EXPECT_EQ(table->text(QAccessible::Name), QStringLiteral("Plateau"));
    ASSERT_NE(table->tableInterface(), nullptr);
    EXPECT_EQ(table->tableInterface()->rowCount(), 12);
    EXPECT_EQ(table->tableInterface()->columnCount(), 11);
    EXPECT_EQ(table->childCount(), kCellules);
    for (int i = 0; i < kCellules; ++i) {
        QAccessibleInterface* cellule = table->child(i);
        ASSERT_NE(cellule, nullptr) << i;
        EXPECT_EQ(table->child(i), cellule) << i;
        EXPECT_EQ(table->tableInterface()->cellAt(i / kColonnes, i % kColonnes), cellule) << i;
        EXPECT_EQ(table->indexOfChild(cellule), i);
        EXPECT_EQ(cellule->parent(), table);
        // A list item, not a table cell: Orca would read the whole row at each Up or Down.
        EXPECT_EQ(cellule->role(), QAccessible::ListItem);
        ASSERT_NE(cellule->tableCellInterface(), nullptr);
        EXPECT_EQ(cellule->tableCellInterface()->rowIndex(), i / kColonnes);
        EXPECT_EQ(cellule->tableCellInterface()->columnIndex(), i % kColonnes);
        EXPECT_EQ(cellule->tableCellInterface()->table(), table);
        EXPECT_TRUE(cellule->isValid());
    }
    EXPECT_EQ(table->child(kCellules), nullptr);
    EXPECT_EQ(table->tableInterface()->cellAt(12, 0), nullptr);
    EXPECT_EQ(table->tableInterface()->cellAt(0, 11), nullptr);

    // A point of the screen finds the cell drawn there.
    const QPoint centre = plateau()->mapToGlobal(plateau()->RectangleBille(Indice(3, 4)).center());
    EXPECT_EQ(table->childAt(centre.x(), centre.y()), Cellule(3, 4));
    EXPECT_TRUE(Cellule(3, 4)->rect().contains(centre));
}

// Each cell says where it is and what it holds, and what a click on it would do; after
// a removal it reads the new board, never a stale one.
TEST_F(Accessible, NomsEtDescriptionsDesCellules)
{
    Donner(kTroisGroupes);
    struct Cas {
        int rangee, colonne;
        const char* nom;
        const char* description;
    };
    const Cas avant[] = {
        {0, 0, "Rangée 1, colonne 1, rouge", "seule"},
        {0, 1, "Rangée 1, colonne 2, verte", "seule"},
        {2, 0, "Rangée 3, colonne 1, bleue", "seule"},
        {3, 0, "Rangée 4, colonne 1, orange", "seule"},
        {4, 0, "Rangée 5, colonne 1, violette", "seule"},
        {11, 8, "Rangée 12, colonne 9, bleue", "groupe de 3, 6 points"},
        {10, 9, "Rangée 11, colonne 10, bleue", "groupe de 3, 6 points"},
        {11, 0, "Rangée 12, colonne 1, rouge", "groupe de 2, 2 points"},
    };
    for (const Cas& c : avant) {
        EXPECT_EQ(Nom(c.rangee, c.colonne), QString::fromUtf8(c.nom));
        EXPECT_EQ(Description(c.rangee, c.colonne), QString::fromUtf8(c.description)) << c.nom;
    }

    CliquerBille(11, 8);
    CliquerBille(11, 8);
    const Cas apres[] = {
        {0, 8, "Rangée 1, colonne 9, vide", ""},
        {1, 9, "Rangée 2, colonne 10, vide", ""},
        {11, 9, "Rangée 12, colonne 10, orange", "groupe de 3, 6 points"}, // fallen into line
        {11, 10, "Rangée 12, colonne 11, verte", "seule"},
    };
    for (const Cas& c : apres) {
        EXPECT_EQ(Nom(c.rangee, c.colonne), QString::fromUtf8(c.nom));
        EXPECT_EQ(Description(c.rangee, c.colonne), QString::fromUtf8(c.description)) << c.nom;
    }
}

// Marked cells are selected, the cursor's cell is focused while the board has the focus,
// and a removal leaves nothing selected.
TEST_F(Accessible, EtatsApresMarquageEtRetrait)
{
    Donner(kTroisGroupes);
    Touche(Qt::Key_End);
    for (int n = 0; n < kRangees; ++n)
        Touche(Qt::Key_Down);
    Touche(Qt::Key_Left);
    Touche(Qt::Key_Left); // (11, 8)
    ASSERT_EQ(plateau()->Curseur(), Indice(11, 8));
    EXPECT_TRUE(Cellule(11, 8)->state().focused);
    EXPECT_FALSE(Cellule(11, 9)->state().focused);
    EXPECT_TRUE(Cellule(11, 8)->state().focusable);

    Touche(Qt::Key_Space);
    EXPECT_EQ(Description(11, 8), QStringLiteral("marquée, groupe de 3, 6 points"));
    const int marquees[][2] = {{11, 8}, {11, 9}, {10, 9}};
    for (const auto& m : marquees) {
        EXPECT_TRUE(Cellule(m[0], m[1])->state().selected) << m[0] << ", " << m[1];
        EXPECT_TRUE(Cellule(m[0], m[1])->tableCellInterface()->isSelected());
    }
    EXPECT_FALSE(Cellule(10, 8)->state().selected);
    EXPECT_EQ(Table()->tableInterface()->selectedCellCount(), 3);
    const QList<QAccessibleInterface*> choisies = Table()->tableInterface()->selectedCells();
    EXPECT_TRUE(choisies.contains(Cellule(10, 9)));
    Touche(Qt::Key_Escape);
    EXPECT_EQ(Table()->tableInterface()->selectedCellCount(), 0);
    EXPECT_EQ(Description(11, 8), QStringLiteral("groupe de 3, 6 points"));
    Touche(Qt::Key_Space);

    Touche(Qt::Key_Space);
    EXPECT_EQ(Table()->tableInterface()->selectedCellCount(), 0);
    for (const auto& m : marquees)
        EXPECT_FALSE(Cellule(m[0], m[1])->state().selected);

    // The statistics view disables the board: so are its cells.
    Action("mnuStat")->trigger();
    EXPECT_TRUE(Cellule(0, 0)->state().disabled);
    EXPECT_FALSE(Cellule(0, 0)->state().focused);
    panneau()->cmdRetour->click();
    EXPECT_FALSE(Cellule(0, 0)->state().disabled);
}

// After a removal the cursor's cell is read again with the points it earned and the new
// total first, once: the next move drops them, and an undo or a deal has none to tell.
// (The focus events themselves need a real accessibility bus: the offscreen platform
// never counts as listened to.)
TEST_F(Accessible, PointsEtTotalAvantLaCelluleApresUnRetrait)
{
    Donner(kTroisGroupes);
    Touche(Qt::Key_Home);
    for (int n = 0; n < kRangees; ++n)
        Touche(Qt::Key_Down); // (11, 0), on the pair of 1s
    Touche(Qt::Key_Space);
    EXPECT_EQ(Nom(11, 0), QStringLiteral("Rangée 12, colonne 1, rouge"));

    Touche(Qt::Key_Space); // the 1s go; the 2s fall into the cursor's cell
    EXPECT_EQ(plateau()->Curseur(), Indice(11, 0));
    EXPECT_EQ(Nom(11, 0), QStringLiteral("2 points gagnés, total 2. Rangée 12, colonne 1, verte"));
    EXPECT_EQ(Description(11, 0), QStringLiteral("groupe de 3, 6 points"));
    EXPECT_EQ(Nom(11, 1), QStringLiteral("Rangée 12, colonne 2, bleue")); // only the cursor's cell
    // Marking the next group right away reads the cell without the last removal's points.
    Touche(Qt::Key_Space);
    EXPECT_EQ(Nom(11, 0), QStringLiteral("Rangée 12, colonne 1, verte"));
    Touche(Qt::Key_Escape);
    Touche(Qt::Key_Up);
    Touche(Qt::Key_Down);
    EXPECT_EQ(Nom(11, 0), QStringLiteral("Rangée 12, colonne 1, verte"));

    // The next removal tells its own points and the running total.
    Touche(Qt::Key_Space);
    Touche(Qt::Key_Space);
    EXPECT_EQ(Nom(11, 0).left(26), QStringLiteral("6 points gagnés, total 8. "));

    Touche(Qt::Key_F4);
    EXPECT_EQ(Nom(11, 0), QStringLiteral("Rangée 12, colonne 1, verte"));
    Touche(Qt::Key_F2);
    EXPECT_FALSE(Nom(11, 0).contains(QStringLiteral("points")));
}

// The removal that ends a game tells the group's points; the bonus has its own box.
TEST_F(Accessible, LeDernierRetraitDitLesPointsDuGroupeSansLeBonus)
{
    Donner(R"(
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        11.2.3.....
    )");
    Touche(Qt::Key_Home);
    for (int n = 0; n < kRangees; ++n)
        Touche(Qt::Key_Down);
    Touche(Qt::Key_Space);
    Touche(Qt::Key_Space); // 2 points, and a bonus of 80 for the two left
    ASSERT_EQ(g().lblTotal, "82");
    EXPECT_EQ(Nom(11, 0), QStringLiteral("2 points gagnés, total 82. Rangée 12, colonne 1, verte"));
}

// R tells the board once, before the cursor's cell, and the next key reads the cell
// alone again; G reads the group's first cell with its group.
TEST_F(Accessible, ResumeAvantLaCelluleUneFois)
{
    Donner(kTroisGroupes);
    Touche(Qt::Key_G);
    EXPECT_EQ(Nom(8, 0), QStringLiteral("Rangée 9, colonne 1, verte"));
    EXPECT_EQ(Description(8, 0), QStringLiteral("groupe de 2, 2 points"));
    Touche(Qt::Key_R);
    EXPECT_TRUE(Nom(8, 0).startsWith(QStringLiteral("Il reste 132 figures : "))) << Nom(8, 0).toStdString();
    EXPECT_TRUE(Nom(8, 0).endsWith(QStringLiteral(". 3 groupes, le plus grand : 3 bleues. Total 0. "
                                                  "Rangée 9, colonne 1, verte")))
        << Nom(8, 0).toStdString();
    Touche(Qt::Key_Down);
    Touche(Qt::Key_Up);
    EXPECT_EQ(Nom(8, 0), QStringLiteral("Rangée 9, colonne 1, verte"));
}

// Every control the player meets has a French name: the score values tied to their
// captions, the close button, the panel named after its title and its values.
TEST_F(Accessible, NomsDesControles)
{
    struct Legende {
        const char* valeur;
        const char* legende;
    };
    const Legende legendes[] = {{"lblPoints", "Sélection"}, {"lblTotal", "Total"},
                                {"lblScore", "Score :"},     {"lblBest", "Meilleur score :"},
                                {"lblMoyenne", "Score Moyen :"}, {"lblParties", "Parties jouées :"}};
    for (const Legende& l : legendes) {
        QStringList noms;
        for (const auto& [autre, relation] : De(Controle(l.valeur))->relations(QAccessible::Label))
            noms << autre->text(QAccessible::Name);
        EXPECT_EQ(noms, QStringList{QString::fromUtf8(l.legende)}) << l.valeur;
    }
    EXPECT_EQ(De(panneau()->cmdCloseStat)->text(QAccessible::Name), QStringLiteral("Fermer"));
    for (QPushButton* b : {panneau()->cmdRetour, panneau()->cmdNew, panneau()->cmdQuit})
        EXPECT_EQ(De(b)->text(QAccessible::Name), b->text());

    // The end of a game: the panel is named by its title, then the points of the group
    // that ended the game and the values, which Orca says once as the focus enters it.
    constexpr const char* kDernierePaire = R"(
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        11.2.3.....
    )";
    Donner(kDernierePaire);
    CliquerBille(11, 0);
    CliquerBille(11, 0);
    QAccessibleInterface* vue = De(panneau());
    EXPECT_EQ(vue->text(QAccessible::Name),
              QStringLiteral("Meilleur score. 2 points gagnés. Score 82, meilleur score 82, score moyen 82, "
                             "1 partie jouée"));
    Action("mnuStat")->trigger();
    EXPECT_EQ(vue->text(QAccessible::Name),
              QStringLiteral("Satistiques. Meilleur score 82, score moyen 82, 1 partie jouée"));
    // A second game, begun from the statistics view: the plural, and no stale points.
    Touche(Qt::Key_F2);
    Donner(kDernierePaire);
    CliquerBille(11, 0);
    CliquerBille(11, 0);
    EXPECT_EQ(vue->text(QAccessible::Name),
              QStringLiteral("Partie terminée. 2 points gagnés. Score 82, meilleur score 82, score moyen 82, "
                             "2 parties jouées"));
    Action("mnuStat")->trigger();
    EXPECT_EQ(vue->text(QAccessible::Name),
              QStringLiteral("Satistiques. Meilleur score 82, score moyen 82, 2 parties jouées"));
}

// The cells live as long as the board's interface and go with it.
TEST_F(Accessible, CellulesLibereesAvecLePlateau)
{
    const QAccessible::Id id = QAccessible::uniqueId(Cellule(5, 5));
    ASSERT_NE(QAccessible::accessibleInterface(id), nullptr);
    fenetre.reset();
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
}

} // namespace
} // namespace vz::test
