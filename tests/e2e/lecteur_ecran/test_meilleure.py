"""The best-game window read through AT-SPI: its board is the same table of named cells as
the main board's, showing the deal's first board; each step of the game is told by the
step line's new name, the board's cells follow the step, and where Orca is installed, it
speaks each step while the keyboard stays on the buttons."""

import contextlib
import os
import re
import shutil

import commun
from commun import (COLONNES, Ecoute, RANGEES, Session, VerrouOrca, application, attendre_que, demarrer_orca,
                    demarrer_parole, element_de_menu, executer, iterer_boucle, journal, lire_plateau, plateau, pyatspi,
                    verifier)

TITRE = "Meilleure partie de la donne n° "
ETAPE = re.compile(r"^Coup (\d+) sur (\d+) : groupe de (\d+) \w+, (\d+) points, total après ce coup : (\d+)$")


class Noms(commun.Noms):
    """The names objects take, with what this test waits for."""

    def etape(self, session, touche, numero, delai=20):
        """Presses the key and waits for the step line to tell step `numero`."""
        depuis = len(self.recus)
        session.touche(touche)

        def dite():
            for nom in self.recus[depuis:]:
                m = ETAPE.match(nom)
                if m and int(m.group(1)) == numero:
                    return m
            return None

        attendre_que(lambda: dite() is not None, delai, "step %d told after %s; names since: %r"
                     % (numero, touche, self.recus[depuis:]))
        return dite()


def fenetre(app, delai=30):
    trouvee = []

    def chercher():
        for i in range(app.childCount):
            cadre = app.getChildAtIndex(i)
            if cadre is not None and (cadre.name or "").startswith(TITRE):
                trouvee.append(cadre)
                return True
        return False

    attendre_que(chercher, delai, "best-game window in the accessible tree")
    return trouvee[0]


def main(programme):
    orca = all(shutil.which(p) for p in ("orca", "speech-dispatcher", "pgrep"))
    if not orca:
        journal("Orca or speech-dispatcher is not installed: AT-SPI checks only")
    with (VerrouOrca() if orca else contextlib.nullcontext()), Session(programme) as session:
        session.demarrer_x()
        parole = None
        if orca:
            parole = demarrer_parole(session)
            demarrer_orca(session, os.path.join(os.environ["HOME"], "orca.log"))
        session.demarrer_jeu()
        app = application(session.jeu.pid)
        depart = lire_plateau(plateau(app))

        # The item of the Fichier menu, chosen through its accessible action once the
        # menu is open, as a screen reader's user can.
        noms = Noms()
        menu = Ecoute(session)
        menu.attendre(lambda f: "Nouvelle partie" in f.nom, touche="alt+f", quoi="the Fichier menu open")
        element_de_menu(app, "Meilleure partie de la donne", "the best game's menu item").queryAction().doAction(0)
        session.focaliser_fenetre(TITRE + r"[0-9]+")
        cadre = fenetre(app)
        journal("window: %r" % cadre.name)
        table = plateau(cadre)
        grille = table.queryTable()
        verifier((grille.nRows, grille.nColumns) == (RANGEES, COLONNES),
                 "table of %d x %d" % (grille.nRows, grille.nColumns))
        verifier(lire_plateau(table) == depart, "the window's board is not the deal's first board")

        # Stop the search (the keyboard starts on Arrêter) once it has a game, if it still
        # runs; the game then shows its first step.
        attendre_que(lambda: pyatspi.findDescendant(cadre, lambda a: a is not None and "score trouvé" in (a.name or ""))
                     is not None, 60, "a game found, to keep when the search stops")
        arreter = pyatspi.findDescendant(cadre, lambda a: a is not None and a.name == "Arrêter")
        if arreter is not None and arreter.getState().contains(pyatspi.STATE_ENABLED):
            session.touche("space")
        lignes = []

        def ligne():
            trouvee = pyatspi.findDescendant(cadre, lambda a: a is not None and ETAPE.match(a.name or ""))
            lignes[:] = [ETAPE.match(trouvee.name)] if trouvee is not None else []
            return bool(lignes) and lignes[0].group(1) == "1"

        attendre_que(ligne, 60, "the first step shown once the search ended")
        premiere = lignes[0]
        total = int(premiere.group(2))
        journal("first step: %r" % premiere.group(0))
        verifier(total >= 1, "a game of %d steps" % total)
        if parole:
            # Told once the search ends, after the button that takes the keyboard.
            parole.exiger("Coup 1 sur %d" % total, "the first step when the search ends")
        if total >= 2:
            deuxieme = noms.etape(session, "Right", 2)
            journal("second step: %r" % deuxieme.group(0))
            if parole:
                parole.exiger("Coup 2 sur %d" % total, "the step after Right")
            groupe = int(premiere.group(3))
            attendre_que(lambda: lire_plateau(table).count(None) == groupe, 10,
                         "%d empty cells after the first removal" % groupe)
            verifier(int(deuxieme.group(5)) == int(premiere.group(5)) + int(deuxieme.group(4)),
                     "totals %s then %s" % (premiere.group(0), deuxieme.group(0)))
            noms.etape(session, "Left", 1)
            if parole:
                parole.exiger("Coup 1 sur %d" % total, "the step after Left")
            attendre_que(lambda: lire_plateau(table) == depart, 10, "the first board back after Left")

        # Tab reaches the board, whose cells take the focus as on the main board.
        ecoute = Ecoute(session)
        focus = ecoute.attendre(lambda f: f.place is not None, touche="Tab", quoi="focus on a cell of the board")
        journal("board focus: %r" % focus)
        iterer_boucle(0.2)

        # Escape closes the window, even from its board.
        session.touche("Escape")
        session.attendre_fermeture(TITRE + "[0-9]+")
        session.arreter_jeu()
    journal("all checks passed")


if __name__ == "__main__":
    executer(main)
