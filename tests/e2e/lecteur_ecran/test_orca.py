"""The real screen reader, Orca, on the real program, a whole game played with the keys:
what it says when the window opens, "where am I" (KP_Enter) on a cell, G and Shift+G
from group to group, R's summary of the board, one cell with its place per arrow key
(never a whole row), the points and the new total after Space Space, and the end of the
game with its score, best score, average and games played; then the statistics view, and
F2 from there onto a board that takes keys.

Orca's log is written in blocks and read once Orca has ended; each utterance is matched to
the key pressed before it."""

import os
import time
from collections import namedtuple

from commun import (COLONNES, COULEURS, Echec, Ecoute, Focus, NOM_CELLULE, RANGEES, Session, TITRE, VerrouOrca,
                    application, attendre_que, chemin, choisir, demarrer_orca, demarrer_parole, etat_cellule, executer,
                    exiger, groupes, iterer_boucle, journal, lire_plateau, paroles, plateau, pyatspi, verifier)


def sans_point(texte):
    return texte.strip().rstrip(".").strip()


def cellules_dites(textes):
    return [sans_point(t) for t in textes if NOM_CELLULE.search(sans_point(t))]


FEMININ = {"rouge": ("rouge", "rouges"), "verte": ("verte", "vertes"), "bleue": ("bleue", "bleues"),
           "orange": ("orange", "orange"), "violette": ("violette", "violettes")}


def figures(nombre, couleur):
    return "%d %s" % (nombre, FEMININ[couleur][nombre != 1])


def resume(couleurs, total):
    """R's summary, computed here from the cells' names alone."""
    restantes = [c for c in couleurs if c is not None]
    parties = [figures(restantes.count(c), c) for c in COULEURS if restantes.count(c)]
    texte = "Il reste %d figure%s : %s." % (len(restantes), "s" if len(restantes) > 1 else "", ", ".join(parties))
    trouves = sorted(groupes(couleurs), key=lambda g: g[0])
    if trouves:
        plus_grand = max(trouves, key=len)  # the first among equals
        taille = figures(len(plus_grand), couleurs[plus_grand[0]])
        texte += (" 1 groupe : %s." % taille if len(trouves) == 1 else
                  " %d groupes, le plus grand : %s." % (len(trouves), taille))
    else:
        texte += " Aucun groupe."
    return texte + " Total %d." % total


def groupe_voisin(couleurs, curseur, precedent):
    """Where G (or Shift+G) goes: the first cell of the next (previous) group in reading
    order, round to the first (last) after the last (first)."""
    premieres = sorted(min(g) for g in groupes(couleurs))
    if precedent:
        avant = [p for p in premieres if p < curseur]
        return avant[-1] if avant else premieres[-1]
    apres = [p for p in premieres if p > curseur]
    return apres[0] if apres else premieres[0]


# One key pressed: its kind, the key as Orca's log names it, the focus event it brought
# (for "where am I", the cell), for a removal the points it earned and the new total, and
# what Orca should say when the focus does not tell it (the summary, the cell's number).
Fait = namedtuple("Fait", "genre touche focus points total attendu", defaults=(None, 0, 0, None))


class Partie:
    """Plays a game to its end with the keys, each key once Orca has presented the last
    one, and notes what each should have made Orca say."""

    def __init__(self, session, app, table, ecoute, parole):
        self.session, self.app, self.table, self.ecoute, self.parole = session, app, table, ecoute, parole
        self.faits = []
        self.total = 0

    def curseur(self):
        for i in range(RANGEES * COLONNES):
            if etat_cellule(self.table, i, pyatspi.STATE_FOCUSED):
                return i
        raise Echec("no cell has the focused state")

    def parcourir(self):
        """Before the game: G to the first group, "where am I" there, G, Shift+G and R."""
        curseur = self.curseur()
        couleurs = lire_plateau(self.table)
        ou = None
        for touche, nom_orca, precedent in (("g", "g", False), (None, None, None), ("g", "g", False),
                                            ("shift+g", "G", True)):
            if touche is None:
                ou = curseur
                self.ou_suis_je(curseur)
                continue
            cible = groupe_voisin(couleurs, curseur, precedent)
            focus = self.ecoute.vers_cellule(touche, *divmod(cible, COLONNES))
            self.parole.exiger(focus.nom, touche)
            self.faits.append(Fait("deplacement", nom_orca, focus))
            curseur = cible
            # The game handles keys in order: by now a KP_Enter passed on to it would
            # have marked the group where it was pressed.
            verifier(ou is None or not etat_cellule(self.table, ou, pyatspi.STATE_SELECTED),
                     "KP_Enter reached the game and marked a group")
        focus = self.ecoute.attendre(lambda f: f.nom.startswith("Il reste "), touche="r", quoi="the board's summary")
        self.parole.exiger("Il reste ", "R")
        self.faits.append(Fait("resume", "r", focus, attendu=resume(couleurs, 0)))

    def ou_suis_je(self, curseur):
        """Orca's "where am I" (KP_Enter in its desktop layout), which Orca keeps."""
        cellule = Focus(self.table.getChildAtIndex(curseur))
        self.session.touche("KP_Enter")
        self.parole.exiger("of %d" % (RANGEES * COLONNES), "where am I")
        # Orca's log names the key by its keysym's action, as the main keyboard's Return.
        self.faits.append(Fait("ou", "Return", cellule, attendu="%d of %d" % (curseur + 1, RANGEES * COLONNES)))

    def jouer(self, limite):
        curseur = self.curseur()
        while True:
            if time.monotonic() > limite:
                raise Echec("the game did not end in time (%d keys)" % len(self.faits))
            couleurs = lire_plateau(self.table)
            groupe, cible = choisir(couleurs, curseur)
            if groupe is None:
                raise Echec("no group left, yet the game goes on")
            for touche, (rangee, colonne) in chemin(couleurs, curseur, cible):
                focus = self.ecoute.vers_cellule(touche, rangee, colonne)
                self.parole.exiger(focus.nom, touche)
                self.faits.append(Fait("deplacement", touche, focus))
            iterer_boucle()
            depuis = len(self.ecoute.recus)
            self.session.touche("space")
            attendre_que(lambda: etat_cellule(self.table, cible, pyatspi.STATE_SELECTED),
                         quoi="selection after the first Space")
            iterer_boucle()
            # The mark may be told again on the cell; the next key waits until Orca said it.
            dits = [f for f in self.ecoute.recus[depuis:] if f.place is not None]
            if dits:
                self.parole.exiger(dits[-1].nom, "Space marking a group")
            self.faits.append(Fait("marque", "space", dits[-1] if dits else None))
            depuis = len(self.ecoute.recus)
            focus = self.ecoute.attendre(lambda f: True, touche="space", quoi="focus after the removal")
            points = len(groupe) * (len(groupe) - 1)
            self.total += points
            if not groupes(lire_plateau(self.table)):
                # The cell may have been announced just before the end took the focus.
                reste = sum(c is not None for c in couleurs) - len(groupe)
                self.total += 100 - 10 * reste if reste <= 10 else 0
                self.faits.append(Fait("fin", "space", None, points, self.total))
                return self.finir(self.ecoute.attendre(lambda f: f.nom in ("OK", "Nouvelle partie"), depuis=depuis,
                                                        quoi="focus on the bonus box or the end-of-game view"))
            verifier(focus.place is not None, "the game goes on, yet Space Space left the board for %r" % (focus,))
            self.faits.append(Fait("retrait", "space", focus, points, self.total))
            self.parole.exiger(focus.nom, "Space Space")
            curseur = focus.place[0] * COLONNES + focus.place[1]

    def finir(self, focus):
        """The bonus box, if any, then the end-of-game view."""
        if focus.nom == "OK":
            journal("end of game with the bonus box")
            self.parole.exiger("Plus que", "the bonus box")
            self.session.focaliser_fenetre("Bonus")
            depuis = len(self.ecoute.recus)
            self.session.touche("Return")
            self.faits.append(Fait("bonus", "Return"))
            self.session.attendre_fermeture("Bonus")
            # Without a window manager the main window gets the keyboard back from nobody.
            self.ecoute.attendre(lambda f: f.nom == "Nouvelle partie", quoi="focus on \"Nouvelle partie\"",
                                 action=lambda: self.session.focaliser_fenetre(TITRE), depuis=depuis)
        self.parole.exiger("Nouvelle partie", "the end of the game")

    def statistiques_puis_f2(self):
        """A Propos › Statistiques, then F2 straight from there: a board that takes keys
        (G, then Space marks the group), where it once stayed disabled. Qt keeps the keys
        its menus and shortcuts take (P, F2) from Orca, so what Orca says from here on is
        checked as a whole, not key by key."""
        # A key sent to the menu as it opens was lost now and then on a busy machine, so
        # the item is chosen through its accessible action, as a screen reader's user can.
        # That action only triggers the item and leaves its menu open, holding the
        # keyboard: the menu is closed first.
        # Orca now and then takes the menu's opening for the window's own activation (it
        # says the frame, not the item), and then leaves the view that follows unsaid, 1
        # run in 7 here even alone: a player would close the menu and open it again.
        for essai in range(3):
            self.ecoute.attendre(lambda f: f.nom == "Statistiques", quoi="focus on the menu item Statistiques",
                                 action=lambda: self.session.outil(["xdotool", "key", "alt+p"]))
            if self.parole.attendre("Statistiques.", 3):
                break
            journal("Orca did not say the menu item; the menu is opened again")
            self.session.outil(["xdotool", "key", "Escape"])
            time.sleep(1)
        element = []

        def trouver():
            trouve = pyatspi.findDescendant(self.app, lambda a: a is not None and a.getRole() == pyatspi.ROLE_MENU_ITEM
                                            and (a.name or "") == "Statistiques")
            element[:] = [trouve] if trouve is not None else []
            return bool(element)

        attendre_que(trouver, 10, "the menu item Statistiques")
        menu = element[0].parent
        self.session.outil(["xdotool", "key", "Escape"])
        attendre_que(lambda: not menu.getState().contains(pyatspi.STATE_SHOWING), 10, "the menu closed")
        self.ecoute.attendre(lambda f: f.nom == "OK", quoi="focus on OK of the statistics view",
                             action=lambda: element[0].queryAction().doAction(0))
        self.parole.exiger("OK", "the statistics view")
        focus = self.ecoute.attendre(lambda f: f.place is not None, touche="F2", quoi="focus on the board after F2")
        self.parole.exiger(focus.nom, "F2")
        curseur = focus.place[0] * COLONNES + focus.place[1]
        cible = groupe_voisin(lire_plateau(self.table), curseur, False)
        focus = self.ecoute.vers_cellule("g", *divmod(cible, COLONNES))
        self.parole.exiger(focus.nom, "G on the new deal")
        self.session.touche("space")
        attendre_que(lambda: etat_cellule(self.table, cible, pyatspi.STATE_SELECTED),
                     quoi="a group marked by Space after Statistiques then F2")
        self.parole.exiger("marquée", "Space on the new deal")


def main(programme):
    exiger("orca", "speech-dispatcher", "pgrep")
    journal_orca = os.path.join(os.environ["HOME"], "orca.log")
    with VerrouOrca(), Session(programme) as session:
        limite = time.monotonic() + 100
        try:
            session.demarrer_x()
            parole = demarrer_parole(session)
            demarrer_orca(session, journal_orca)
            journal("Orca ready")
            session.demarrer_jeu()
            app = application(session.jeu.pid)
            partie = Partie(session, app, plateau(app), Ecoute(session), parole)
            rangee, colonne = divmod(partie.curseur(), COLONNES)
            ouverture = "Rangée %d, colonne %d," % (rangee + 1, colonne + 1)
            parole.exiger(ouverture, "the window opening")
            partie.parcourir()
            partie.jouer(limite)
            partie.statistiques_puis_f2()
            journal("game over after %d keys, total %d" % (len(partie.faits), partie.total))
        except Echec:
            session.arreter_tout()
            if os.path.exists(journal_orca):
                montrer(paroles(journal_orca))
            raise
        session.arreter_tout()
        verifier(not session.tues, "%s had to be killed: Orca's log is incomplete" % session.tues)
    dits = paroles(journal_orca)
    try:
        verifier_paroles(dits, ouverture, partie.faits)
    except Echec:
        montrer(dits)
        raise
    journal("all checks passed")


def montrer(dits):
    print("What Orca said, after each key:")
    for touche, textes in dits:
        print("  %-7s %s" % (touche or "(start)", " | ".join(textes)))


def verifier_paroles(dits, ouverture, faits):
    # The window opens on the board, and the cell under the cursor is said.
    verifier(any("Plateau" in t for t in dits[0][1]), "the board is not named at start: %r" % dits[0][1])
    verifier(any(ouverture in t for t in dits[0][1]), "%r is not said at start: %r" % (ouverture, dits[0][1]))

    # Then what each key of the game made Orca say, up to the next key.
    touches = [touche for touche, _ in dits[1:1 + len(faits)]]
    verifier(touches == [fait.touche for fait in faits],
             "Orca saw the keys %r, the test pressed %r" % (touches, [fait.touche for fait in faits]))
    for (genre, touche, focus, points, total, attendu), (_, textes) in zip(faits, dits[1:]):
        cellules = cellules_dites(textes)
        if genre == "deplacement":
            # One cell per key, with its place: never the whole row.
            verifier(cellules == [focus.nom], "%s onto %r: Orca said %r" % (touche, focus.nom, textes))
            verifier(not focus.description or focus.description in map(sans_point, textes),
                     "%s onto %r: its description %r is not said: %r" % (touche, focus.nom, focus.description,
                                                                         textes))
        elif genre == "ou":
            # "Where am I": the cell's place, its group and its number among the 132.
            dit = " ".join(textes)
            verifier(focus.nom in dit and focus.description in dit and attendu in dit,
                     "where am I on %r (%r, %s): Orca said %r" % (focus.nom, focus.description, attendu, textes))
        elif genre == "resume":
            # The summary, then the cell under the cursor, once.
            verifier(cellules == [focus.nom] and focus.nom.startswith(attendu + " Rangée "),
                     "R: Orca said %r, the test expected %r before the cell" % (textes, attendu))
        elif genre == "marque":
            verifier(cellules == ([focus.nom] if focus else []),
                     "Space marking a group: Orca said %r, the focus told %r" % (textes, focus))
        elif genre == "fin":
            verifier(len(cellules) <= 1, "Space ending the game: Orca said %r" % textes)
        elif genre == "retrait":
            # The points, the new total and the cell now under the cursor.
            verifier(cellules == [focus.nom], "Space removing a group: Orca said %r, not %r" % (textes, focus.nom))
            verifier(" %d points" % points in " " + focus.nom and "total %d" % total in focus.nom,
                     "removing a group for %d points, total %d: %r" % (points, total, focus.nom))

    # The end: the bonus box, if any, then the end-of-game view and its focused button.
    derniere = max(i for i, fait in enumerate(faits) if fait.genre == "fin")
    fin = [sans_point(t) for _, textes in dits[1 + derniere:] for t in textes]
    if faits[-1].genre == "bonus":
        verifier(any("Bonus" in t for t in fin) and any("Plus que" in t for t in fin),
                 "the bonus box is not read: %r" % fin)
    # First game in a fresh folder: any total beats the stored best of 0. The title, the
    # last group's points and the values, said once.
    points, total = faits[derniere].points, faits[derniere].total
    attendu = ("Meilleur score. %d points gagnés. Score %d, meilleur score %d, score moyen %d, 1 partie jouée"
               % (points, total, total, total))
    # Counted up to the key that opens the menu: when Orca takes the menu's opening for the
    # window's activation, it reads the window's focused view once more.
    avant_menu = fin[:fin.index("left alt")] if "left alt" in fin else fin
    verifier(avant_menu.count(attendu) == 1, "the end of the game is not said as %r: %r" % (attendu, fin))
    verifier(any("Nouvelle partie" in t for t in fin), "the focused button is not said: %r" % fin)
    # Then the statistics view, its title and its own three values once, and after F2 a
    # group marked on the new deal.
    statistiques = "Satistiques. Meilleur score %d, score moyen %d, 1 partie jouée" % (total, total)
    verifier(fin.count(statistiques) == 1, "the statistics view is not said as %r: %r" % (statistiques, fin))
    verifier(any(t.startswith("marquée") for t in fin[fin.index(statistiques):]),
             "no group marked after Statistiques then F2: %r" % fin)


if __name__ == "__main__":
    executer(main)
