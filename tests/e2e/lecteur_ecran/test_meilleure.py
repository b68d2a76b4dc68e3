"""The best-game window read through AT-SPI: its board is the same table of named cells as
the main board's, showing the deal's first board; each step of the game is told by the
step line's new name, and the board's cells follow the step."""

import re

from commun import (COLONNES, RANGEES, Echec, Ecoute, Session, application, attendre_que, executer, iterer_boucle,
                    journal, lire_plateau, plateau, pyatspi)

TITRE = "Meilleure partie de la donne n° "
ETAPE = re.compile(r"^Coup (\d+) sur (\d+) : groupe de (\d+) \w+, (\d+) points, total (\d+)$")


def verifier(condition, message):
    if not condition:
        raise Echec(message)


class Noms:
    """The names objects take, as their change events tell them."""

    def __init__(self):
        self.recus = []
        pyatspi.Registry.registerEventListener(self._recu, "object:property-change:accessible-name")

    def _recu(self, evenement):
        try:
            self.recus.append(evenement.source.name or "")
        except Exception:
            pass  # gone already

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
    with Session(programme) as session:
        session.demarrer_x()
        session.demarrer_jeu()
        app = application(session.jeu.pid)
        depart = lire_plateau(plateau(app))

        noms = Noms()
        for touche in ("alt+f", "Up", "Return"):  # the last item of the Fichier menu
            session.touche(touche)
            iterer_boucle(0.2)
        session.focaliser_fenetre(TITRE + r"[0-9]+")
        cadre = fenetre(app)
        journal("window: %r" % cadre.name)
        table = plateau(cadre)
        grille = table.queryTable()
        verifier((grille.nRows, grille.nColumns) == (RANGEES, COLONNES),
                 "table of %d x %d" % (grille.nRows, grille.nColumns))
        verifier(lire_plateau(table) == depart, "the window's board is not the deal's first board")

        # Stop the search (the keyboard starts on Arrêter) if it still runs; the game
        # then shows its first step.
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
        if total >= 2:
            deuxieme = noms.etape(session, "Right", 2)
            journal("second step: %r" % deuxieme.group(0))
            groupe = int(premiere.group(3))
            attendre_que(lambda: lire_plateau(table).count(None) == groupe, 10,
                         "%d empty cells after the first removal" % groupe)
            verifier(int(deuxieme.group(5)) == int(premiere.group(5)) + int(deuxieme.group(4)),
                     "totals %s then %s" % (premiere.group(0), deuxieme.group(0)))
            noms.etape(session, "Left", 1)
            attendre_que(lambda: lire_plateau(table) == depart, 10, "the first board back after Left")

        # Tab reaches the board, whose cells take the focus as on the main board.
        ecoute = Ecoute(session)
        focus = ecoute.attendre(lambda f: f.place is not None, touche="Tab", quoi="focus on a cell of the board")
        journal("board focus: %r" % focus)
        iterer_boucle(0.2)
        session.arreter_jeu()
    journal("all checks passed")


if __name__ == "__main__":
    executer(main)
