"""The real program read through AT-SPI, as a screen reader reads it: the board is a
table of 12 x 11 cells named by place and content and described by what a click would
do; the arrow keys, Home and End move the focus from cell to cell; Space twice removes a
group with the keys alone, and the focus tells the points; F4 brings the board back."""


from commun import (COLONNES, COULEURS, Echec, Ecoute, RANGEES, Session, aller_a, application, attendre_que, choisir,
                    etat_cellule, executer, groupes, iterer_boucle, journal, lire_plateau, plateau, pyatspi, verifier)


def descriptions_attendues(couleurs):
    attendu = ["seule" if c else "" for c in couleurs]
    for groupe in groupes(couleurs):
        for i in groupe:
            attendu[i] = "groupe de %d, %d points" % (len(groupe), len(groupe) * (len(groupe) - 1))
    return attendu


def curseur_actuel(table):
    for i in range(RANGEES * COLONNES):
        if etat_cellule(table, i, pyatspi.STATE_FOCUSED):
            return i
    raise Echec("no cell has the focused state while the board has the focus")


def main(programme):
    with Session(programme) as session:
        session.demarrer_x()
        session.demarrer_jeu()
        app = application(session.jeu.pid)
        table = plateau(app)
        journal("table found: %r" % table.name)

        # The table and its cells.
        grille = table.queryTable()
        verifier((grille.nRows, grille.nColumns) == (RANGEES, COLONNES),
                 "table of %d x %d" % (grille.nRows, grille.nColumns))
        verifier(table.childCount == RANGEES * COLONNES, "%d cells" % table.childCount)
        for rangee, colonne in ((0, 0), (4, 7), (11, 10)):
            cellule = grille.getAccessibleAt(rangee, colonne)
            verifier(cellule.getIndexInParent() == rangee * COLONNES + colonne,
                     "cell at (%d, %d) is child %d" % (rangee, colonne, cellule.getIndexInParent()))
        couleurs = lire_plateau(table)
        verifier(None not in couleurs, "a new deal leaves no cell empty")
        for couleur in COULEURS:
            verifier(24 <= couleurs.count(couleur) <= 27, "%d × %s" % (couleurs.count(couleur), couleur))
        attendu = descriptions_attendues(couleurs)
        for i in range(RANGEES * COLONNES):
            description = table.getChildAtIndex(i).description
            verifier(description == attendu[i], "cell %d: description %r, expected %r" % (i, description, attendu[i]))

        # The keys, each one checked by the focus event it sends.
        ecoute = Ecoute(session)
        curseur = curseur_actuel(table)
        rangee, colonne = divmod(curseur, COLONNES)
        journal("cursor at row %d column %d" % (rangee + 1, colonne + 1))
        horizontal = ("Right", colonne + 1) if colonne < COLONNES - 1 else ("Left", colonne - 1)
        ecoute.vers_cellule(horizontal[0], rangee, horizontal[1])
        vertical = ("Down", rangee + 1) if rangee < RANGEES - 1 else ("Up", rangee - 1)
        ecoute.vers_cellule(vertical[0], vertical[1], horizontal[1])
        rangee = vertical[1]
        ecoute.vers_cellule("End", rangee, COLONNES - 1)
        focus = ecoute.vers_cellule("Home", rangee, 0)
        verifier(focus.description == attendu[rangee * COLONNES], "focus described %r" % focus.description)
        curseur = rangee * COLONNES

        # A group removed with the keys alone.
        groupe, cible = choisir(couleurs, curseur)
        aller_a(ecoute, couleurs, curseur, cible)
        session.touche("space")
        attendre_que(lambda: all(etat_cellule(table, i, pyatspi.STATE_SELECTED) for i in groupe),
                     quoi="selected state on the %d cells of the group" % len(groupe))
        marquees = [i for i in range(RANGEES * COLONNES) if etat_cellule(table, i, pyatspi.STATE_SELECTED)]
        verifier(marquees == groupe, "selected %r, group %r" % (marquees, groupe))
        points = len(groupe) * (len(groupe) - 1)
        apres = ecoute.attendre(lambda f: f.place is not None, touche="space",
                                quoi="focus on the cursor's cell after the removal")
        journal("after the removal: %r" % apres)
        verifier("%d points" % points in apres.nom and "total %d" % points in apres.nom,
                 "the focus after removing %d figures (%d points) tells %r" % (len(groupe), points, apres.nom))
        restes = lire_plateau(table)
        verifier(restes.count(None) == len(groupe),
                 "%d cells empty after removing a group of %d" % (restes.count(None), len(groupe)))
        couleur = couleurs[groupe[0]]
        for c in COULEURS:
            verifier(restes.count(c) == couleurs.count(c) - (len(groupe) if c == couleur else 0),
                     "%s: %d before, %d after removing %d %s" % (c, couleurs.count(c), restes.count(c), len(groupe),
                                                               couleur))
        verifier(not any(etat_cellule(table, i, pyatspi.STATE_SELECTED) for i in range(RANGEES * COLONNES)),
                 "a cell is still selected after the removal")
        verifier(apres.place[2] != "vide" and restes[apres.place[0] * COLONNES + apres.place[1]] is not None,
                 "the cursor rests on an empty cell: %r" % apres)

        # Undo brings the board back, and the focus tells the cell under the cursor again.
        retour = ecoute.attendre(lambda f: f.place is not None, touche="F4", quoi="focus after the undo")
        verifier(lire_plateau(table) == couleurs, "the board after F4 is not the board before the removal")
        verifier(retour.place[2] == couleurs[retour.place[0] * COLONNES + retour.place[1]],
                 "the focus after F4 tells %r" % retour.nom)
        iterer_boucle(0.2)
        session.arreter_jeu()
    journal("all checks passed")


if __name__ == "__main__":
    executer(main)
