"""The review window read through AT-SPI: two groups removed with the keys, the review
opened from the Fichier menu's accessible action; each move chosen with the arrows, Home
and End is told by the move line's new name (and, where Orca is installed, spoken), with
what the move took and, once the review has valued it, what it kept or cost."""

import contextlib
import os
import re
import shutil

import commun
from commun import (COLONNES, Echec, Ecoute, RANGEES, Session, VerrouOrca, aller_a, application, attendre_que, choisir,
                    demarrer_orca, demarrer_parole, element_de_menu, etat_cellule, executer, iterer_boucle, journal,
                    lire_plateau, plateau, pyatspi, verifier)

TITRE = "Revue de la partie — donne n° "
COUP = re.compile(r"^Coup (\d+) sur (\d+)\u00a0: vous avez pris (\d+) (rouges|vertes|bleues|orange|violettes), (\d+) points\. ")
FIN = re.compile(r"^(Fin de la partie|La partie s'arrête) après 2 coups")


class Noms(commun.Noms):
    """The names objects take, with what this test waits for."""

    def dit(self, session, touche, motif, quoi, delai=20):
        """Presses the key and waits for a name matching `motif`."""
        depuis = len(self.recus)
        session.touche(touche)
        trouve = []

        def cherche():
            trouve[:] = [n for n in self.recus[depuis:] if motif(n)]
            return bool(trouve)

        attendre_que(cherche, delai, "%s told after %s; names since: %r" % (quoi, touche, self.recus[depuis:]))
        return trouve[-1]


def curseur_actuel(table):
    for i in range(RANGEES * COLONNES):
        if etat_cellule(table, i, pyatspi.STATE_FOCUSED):
            return i
    raise Echec("no cell has the focused state while the board has the focus")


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
        table = plateau(app)

        # Two groups removed with the keys, as a player of the keyboard does.
        ecoute = Ecoute(session)
        pris = []
        for _ in range(2):
            couleurs = lire_plateau(table)
            curseur = curseur_actuel(table)
            groupe, cible = choisir(couleurs, curseur)
            aller_a(ecoute, couleurs, curseur, cible)
            session.touche("space")
            attendre_que(lambda: all(etat_cellule(table, i, pyatspi.STATE_SELECTED) for i in groupe),
                         quoi="the group of %d marked" % len(groupe))
            session.touche("space")
            attendre_que(lambda: lire_plateau(table).count(None) == len(groupe) + sum(pris), 10, "the group removed")
            pris.append(len(groupe))
        journal("groups removed: %r" % pris)

        noms = Noms()
        menu = Ecoute(session)
        menu.attendre(lambda f: "Nouvelle partie" in f.nom, touche="alt+f", quoi="the Fichier menu open")
        element_de_menu(app, "Revoir la partie", "the review's menu item").queryAction().doAction(0)
        session.focaliser_fenetre(TITRE + r"[0-9]+")

        # The keyboard starts on the graph, on move 1.
        deuxieme = noms.dit(session, "Right", lambda n: (COUP.match(n) or [None, None])[1] == "2", "move 2")
        journal("move 2: %r" % deuxieme)
        m = COUP.match(deuxieme)
        verifier(m.group(2) == "2" and int(m.group(3)) == pris[1], "move 2 told as %r, %d taken" % (deuxieme, pris[1]))
        if parole:
            parole.exiger("Coup 2 sur 2", "the move after Right")
        fin = noms.dit(session, "End", lambda n: FIN.match(n) is not None, "the end")
        journal("end: %r" % fin)
        if parole:
            parole.exiger("après 2 coups", "the end after End")
        premier = noms.dit(session, "Home", lambda n: (COUP.match(n) or [None, None])[1] == "1", "move 1")
        verifier(int(COUP.match(premier).group(3)) == pris[0], "move 1 told as %r, %d taken" % (premier, pris[0]))
        if parole:
            parole.exiger("Coup 1 sur 2", "the move after Home")

        # Once the review has valued the moves, the sentence says what the move kept or cost.
        # Numbers group their thousands with a no-break space ("1 180"), as the space before
        # a colon is one.
        valeur = re.compile(r"(n'a rien coûté\u00a0: il gardait les [\d\u00a0]+ points? possibles|"
                            r"ce coup en a coûté [\d\u00a0]+)\.$")
        attendre_que(lambda: pyatspi.findDescendant(app, lambda a: a is not None and valeur.search(a.name or "")
                                                    is not None) is not None, 60, "the move's value in its sentence")
        dite = noms.dit(session, "Right", lambda n: valeur.search(n) is not None and n.startswith("Coup 2 sur 2"),
                        "move 2 with its value")
        journal("move 2 valued: %r" % dite)
        if parole:
            parole.exiger("coût", "the value of move 2")
        iterer_boucle(0.2)
        session.arreter_jeu()
    journal("all checks passed")


if __name__ == "__main__":
    executer(main)
