"""The windows at twice the scale on small screens (1280 x 1024 and 1024 x 768, 640 x 512
and 512 x 384 logical pixels), read through AT-SPI where a player's pointer would reach
them: the centre of every cell of the main board and of the best game's board, and of
every button of the statistics view, the best-game window, the figure chooser, the About
box, the review and the better line it shows, lies on the screen and inside its own
window; the best game's, the review's and the better line's figures are at least 70 % as
large as the main board's. Mes parties leaves room for a title bar, shows five games at
least, and from 1280 x 1024 at twice the scale every column of its table whole.

VZ_ECHELLES=1,2 runs it at those scales (2 alone by default); VZ_CAPTURES=folder keeps
a picture of the screen at each window checked there, to look at."""

import os
import re
import subprocess

from commun import (COLONNES, RANGEES, Echec, Session, application, attendre_que, element_de_menu, etat_cellule,
                    executer, groupes, iterer_boucle, journal, lire_plateau, plateau, pyatspi, verifier)

ECRANS = ((1280, 1024), (1024, 768))
ECHELLES = tuple(int(e) for e in os.environ.get("VZ_ECHELLES", "2").split(","))
FIN_REVUE = re.compile(r"^Revue (terminée|arrêtée)\u00a0: ")


def rectangle(objet):
    e = objet.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def centre_dans(objet, cadre, nom):
    x, y, l, h = rectangle(objet)
    cx, cy = x + l // 2, y + h // 2
    fx, fy, fl, fh = cadre
    verifier(l > 0 and h > 0, "%s has no size: %r" % (nom, (x, y, l, h)))
    verifier(fx <= cx < fx + fl and fy <= cy < fy + fh,
             "%s: centre (%d, %d) outside %r" % (nom, cx, cy, cadre))


def entier_dans(r, cadre):
    return cadre[0] <= r[0] and cadre[1] <= r[1] and r[0] + r[2] <= cadre[0] + cadre[2] and \
        r[1] + r[3] <= cadre[1] + cadre[3]


def fenetre(app, debut, delai=20):
    trouvee = []

    def chercher():
        trouvee[:] = [f for f in fenetres(app) if (f.name or "").startswith(debut)][:1]
        return bool(trouvee)

    attendre_que(chercher, delai, "the window %r" % debut)
    return trouvee[0]


def boutons(cadre):
    trouves = []
    pile = [cadre]
    while pile:
        a = pile.pop()
        for i in range(a.childCount):
            b = a.getChildAtIndex(i)
            if b is None:
                continue
            if b.getRole() == pyatspi.ROLE_PUSH_BUTTON and b.getState().contains(pyatspi.STATE_SHOWING):
                trouves.append(b)
            if b.getRole() != pyatspi.ROLE_TABLE:
                pile.append(b)
    return trouves


def table_de(cadre):
    return pyatspi.findDescendant(cadre, lambda a: a is not None and a.getRole() == pyatspi.ROLE_TABLE)


def figure(table):
    """The widest figure drawn on the board."""
    grille = table.queryTable()
    return max(rectangle(grille.getAccessibleAt(r, c))[2] for r in range(RANGEES) for c in range(COLONNES))


def figures_lisibles(cadre, principale, nom):
    """The window's board draws its figures at least 70 % as large as the main board's."""
    sienne, reference = figure(table_de(cadre)), figure(table_de(principale))
    journal("%s: figures %d wide, the main board's %d" % (nom, sienne, reference))
    verifier(sienne * 10 >= reference * 7, "%s: figures %d wide beside the main board's %d" % (nom, sienne, reference))


class Captures:
    """Pictures of the screen, kept where VZ_CAPTURES says, to look at."""

    def __init__(self, session, nom):
        self.session = session
        self.dossier = os.environ.get("VZ_CAPTURES")
        self.nom = nom

    def prendre(self, quoi):
        if not self.dossier:
            return
        os.makedirs(self.dossier, exist_ok=True)
        iterer_boucle(0.5)  # the last paint reaches the screen
        chemin = os.path.join(self.dossier, "%s-%s.png" % (self.nom, quoi))
        self.session.outil(["import", "-window", "root", chemin], 60)
        journal("picture: %s" % chemin)


def verifier_fenetre(cadre, ecran, nom, attendus=1, plateau=True):
    """The window on the screen, and its board's cells and its buttons in it and on it."""
    rect = rectangle(cadre)
    journal("%s: %r" % (nom, rect))
    x, y, l, h = rect
    verifier(x >= ecran[0] and y >= ecran[1] and x + l <= ecran[0] + ecran[2] and y + h <= ecran[1] + ecran[3],
             "%s %r is not inside the screen %r" % (nom, rect, ecran))
    table = pyatspi.findDescendant(cadre, lambda a: a is not None and a.getRole() == pyatspi.ROLE_TABLE)
    if plateau and table is not None:
        grille = table.queryTable()
        bord = rectangle(table)
        for r in range(RANGEES):
            for c in range(COLONNES):
                cellule = grille.getAccessibleAt(r, c)
                centre_dans(cellule, rect, "%s: cell %d,%d" % (nom, r + 1, c + 1))
                # The whole figure on the board: one cut by its edge is half hidden.
                verifier(entier_dans(rectangle(cellule), bord),
                         "%s: cell %d,%d %r overflows the board %r" % (nom, r + 1, c + 1, rectangle(cellule), bord))
    trouves = boutons(cadre)
    verifier(len(trouves) >= attendus, "%s: %d buttons shown, %d expected" % (nom, len(trouves), attendus))
    for b in trouves:
        centre_dans(b, rect, "%s: button %r" % (nom, b.name))


def verifier_parties(cadre, ecran, largeur_logique):
    """Mes parties' window with room for a title bar above it; its table showing five
    rows at least, and from 1280 pixels wide at twice the scale every column whole,
    headers and all, without a sideways scroll."""
    h = rectangle(cadre)[3]
    verifier(h + 30 <= ecran[3], "Mes parties %d tall leaves no room for a title bar on %d" % (h, ecran[3]))
    table = table_de(cadre)
    verifier(table is not None, "Mes parties shows no table")
    bord = rectangle(table)
    grille = table.queryTable()
    entetes = [grille.getColumnHeader(c) for c in range(grille.nColumns)]
    for c, entete in enumerate(entetes):
        r = rectangle(entete)
        journal("Mes parties: header %r at %r" % (entete.name, r))
        if largeur_logique >= 640:
            verifier(entier_dans(r, bord), "Mes parties: header %r %r outside the table %r" % (entete.name, r, bord))
    if grille.nRows:
        ligne = rectangle(grille.getAccessibleAt(0, 0))[3]
        haut = max(rectangle(e)[3] for e in entetes)
        journal("Mes parties: table %r, header %d tall, rows %d tall" % (bord, haut, ligne))
        verifier(bord[3] - haut >= 5 * ligne, "Mes parties: %d px of rows %d tall" % (bord[3] - haut, ligne))


def un_ecran(programme, largeur, hauteur, echelle):
    with Session(programme) as session:
        session.demarrer_x("%dx%d" % (largeur, hauteur))
        session.demarrer_jeu(echelle=echelle if echelle != 1 else None)
        captures = Captures(session, "%dx%d-%dx" % (largeur, hauteur, echelle))
        app = application(session.jeu.pid)
        plateau(app)
        principale = fenetre(app, "Voriko Zentap")
        # AT-SPI gives the window's place in the units the X server counts: the screen
        # is measured in the same ones.
        sortie = session.outil(["xdotool", "search", "--onlyvisible", "--name", "^Voriko Zentap$"]).split()[0]
        geometrie = session.outil(["xdotool", "getwindowgeometry", sortie])
        natif = int(geometrie.split("Geometry: ")[1].split("x")[0])
        rapport = natif / rectangle(principale)[2]
        ecran = (0, 0, round(largeur / rapport), round(hauteur / rapport))
        journal("screen %dx%d at %dx: %r in AT-SPI units" % (largeur, hauteur, echelle, ecran))
        verifier_fenetre(principale, ecran, "main window", attendus=0)
        captures.prendre("jeu")

        # The statistics view and its buttons.
        session.touche("alt+p")
        iterer_boucle(0.5)
        session.touche("Return")
        attendre_que(lambda: len(boutons(principale)) >= 2, 10, "the statistics view's buttons")
        verifier_fenetre(principale, ecran, "statistics view", attendus=2)
        session.touche("Escape")
        attendre_que(lambda: not boutons(principale), 10, "the statistics view closed")

        # The About box, modal.
        session.touche("alt+p")
        iterer_boucle(0.5)
        session.touche("Up")
        session.touche("Return")
        attendre_que(lambda: any(b.name == "OK" for b in boutons_de(app)), 10, "the About box's OK")
        for f in fenetres(app):
            if f is not principale:
                verifier_fenetre(f, ecran, "About box")
        session.touche("Escape")
        iterer_boucle(0.5)

        # The figure chooser, modal, from the board's keys.
        session.focaliser_fenetre("Voriko Zentap")
        session.touche("shift+F10")
        iterer_boucle(0.5)
        session.touche("Down")
        session.touche("Return")
        attendre_que(lambda: sum(b.name.startswith("Choisir") for b in boutons_de(app)) >= 7, 20,
                     "the chooser's buttons")
        for f in fenetres(app):
            if f is not principale:
                verifier_fenetre(f, ecran, "figure chooser", attendus=8)
        session.touche("Escape")
        iterer_boucle(0.5)

        # The best-game window, once its search has a game.
        session.focaliser_fenetre("Voriko Zentap")
        session.touche("alt+f")
        element_de_menu(app, "Meilleure partie de la donne", "the best game's menu item").queryAction().doAction(0)
        meilleure = fenetre(app, "Meilleure partie de la donne n° ")
        attendre_que(lambda: len(boutons(meilleure)) >= 5, 20, "the best-game window's buttons")
        verifier_fenetre(meilleure, ecran, "best-game window", attendus=5)
        figures_lisibles(meilleure, principale, "best-game window")
        captures.prendre("meilleure")
        session.focaliser_fenetre("Meilleure partie de la donne n° .*")
        session.touche("Escape")
        attendre_que(lambda: all(not (f.name or "").startswith("Meilleure partie") for f in fenetres(app)), 10,
                     "the best-game window closed")

        journal("best-game window closed")

        # Two groups removed with the pointer, then their review, once its search has ended,
        # and the better line of its costliest move.
        session.focaliser_fenetre("Voriko Zentap")
        table = table_de(principale)
        for _ in range(2):
            couleurs = lire_plateau(table)
            groupe = groupes(couleurs)[0]
            x, y, l, h = rectangle(table.getChildAtIndex(groupe[0]))
            # No --sync: it waits for a move, and the pointer may already stand there. The
            # server takes the move and the click in order.
            session.outil(["xdotool", "mousemove", str(round((x + l / 2) * rapport)), str(round((y + h / 2) * rapport)),
                           "click", "1"])
            attendre_que(lambda: all(etat_cellule(table, i, pyatspi.STATE_SELECTED) for i in groupe), 10,
                         "the group marked")
            # A second click, apart from the first as a player's are, not a double click.
            iterer_boucle(1.0)
            session.outil(["xdotool", "click", "1"])
            attendre_que(lambda: lire_plateau(table).count(None) == couleurs.count(None) + len(groupe), 10,
                         "the group removed")
        journal("two groups removed")
        session.focaliser_fenetre("Voriko Zentap")
        session.touche("alt+f")
        element_de_menu(app, "Revoir la partie", "the review's menu item").queryAction().doAction(0)
        revue = fenetre(app, "Revue de la partie")
        verifier_fenetre(revue, ecran, "review", attendus=2)
        figures_lisibles(revue, principale, "review")
        attendre_que(lambda: pyatspi.findDescendant(revue, lambda a: a is not None
                                                    and FIN_REVUE.match(a.name or "") is not None) is not None,
                     60, "the review's end")
        verifier_fenetre(revue, ecran, "review ended", attendus=2)
        captures.prendre("revue")
        session.focaliser_fenetre("Revue de la partie.*")
        session.touche("alt+c")  # the costly moves, a page of their own on a short screen
        iterer_boucle(0.5)
        captures.prendre("revue-couteux")
        session.touche("Home")
        liste = pyatspi.findDescendant(revue, lambda a: a is not None and a.getRole() == pyatspi.ROLE_LIST)
        suite = pyatspi.findDescendant(revue, lambda a: a is not None and a.name == "Voir la suite")
        try:
            attendre_que(lambda: suite.getState().contains(pyatspi.STATE_ENABLED), 5, "Voir la suite enabled")
        except Echec:
            journal("no costly move with a line to watch: %r" % (liste.getChildAtIndex(0).name if liste else None))
        else:
            # The better line on the review's own board, as a variation, left with Backspace.
            session.touche("alt+v")
            attendre_que(lambda: any("variante depuis le coup" in (f.name or "") for f in fenetres(app)), 20,
                         "the better line on the review's board")
            revue = fenetre(app, "Revue de la partie")
            verifier_fenetre(revue, ecran, "better line", attendus=3)
            figures_lisibles(revue, principale, "better line")
            captures.prendre("suite")
            session.touche("BackSpace")
            attendre_que(lambda: not any("variante" in (f.name or "") for f in fenetres(app)), 10, "back to the game")
        session.focaliser_fenetre("Revue de la partie.*")
        session.touche("Escape")
        attendre_que(lambda: all(not (f.name or "").startswith("Revue de la partie") for f in fenetres(app)), 10,
                     "the review closed")

        # Mes parties, non-modal, whose table holds games, not a board.
        session.focaliser_fenetre("Voriko Zentap")
        session.touche("ctrl+h")
        parties = fenetre(app, "Mes parties")
        attendre_que(lambda: len(boutons(parties)) >= 6, 20, "Mes parties' buttons")
        verifier_fenetre(parties, ecran, "Mes parties", attendus=6, plateau=False)
        verifier_parties(parties, ecran, largeur_logique=largeur / echelle)
        captures.prendre("mes-parties")
        # On a short screen the chart is a page of its own.
        onglet = pyatspi.findDescendant(parties, lambda a: a is not None and a.getRole() == pyatspi.ROLE_PAGE_TAB
                                        and (a.name or "").startswith("Progression"))
        if onglet is not None:
            onglet.queryAction().doAction(0)
            attendre_que(lambda: pyatspi.findDescendant(
                parties, lambda a: a is not None and a.getRole() == pyatspi.ROLE_CHART
                and a.getState().contains(pyatspi.STATE_SHOWING)) is not None, 10, "the chart's page")
            captures.prendre("mes-parties-progression")
        session.arreter_jeu()


def fenetres(app):
    return [f for f in (app.getChildAtIndex(i) for i in range(app.childCount))
            if f is not None and f.getState().contains(pyatspi.STATE_SHOWING)]


def boutons_de(app):
    return [b for f in fenetres(app) for b in boutons(f)]


def main(programme):
    for echelle in ECHELLES:
        for largeur, hauteur in ECRANS:
            un_ecran(programme, largeur, hauteur, echelle)
    journal("all checks passed")


if __name__ == "__main__":
    executer(main)
