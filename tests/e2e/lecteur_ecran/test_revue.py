"""The review window read through AT-SPI: two groups removed with the keys, the review
opened from the Fichier menu's accessible action; each move chosen with the arrows, Home
and End is told by the move line's new name (and, where Orca is installed, spoken once,
however often the review refreshes its values meanwhile, and without the move
list, which the keyboard never entered), with what the move took and, once the review
has valued it, what it kept or cost and how sure that is; the review's end is said once,
with the costliest move's final loss; another move tried on the review's board is told,
and Backspace brings the game back; in the move list, a move chosen by the arrows is said
once, by its row's sentence, while "Analyser plus longtemps" refreshes the values; stopped,
it says the end again, once."""

import contextlib
import os
import re
import shutil

import commun
from commun import (COLONNES, Echec, Ecoute, RANGEES, Session, VerrouOrca, aller_a, application, attendre_que, choisir,
                    demarrer_orca, demarrer_parole, element_de_menu, etat_cellule, executer, groupes, iterer_boucle,
                    journal, lire_plateau, plateau, pyatspi, verifier)

TITRE = "Revue de la partie — donne n° "
COUP = re.compile(r"^Coup (\d+) sur (\d+)\u00a0: vous avez pris (\d+) (rouges|vertes|bleues|orange|violettes), (\d+) points\. ")
LIGNE = re.compile(r"^Coup (\d+) \(\d+,\d+\), [a-z]+, [\d\u00a0]+ points?, perte ([\d\u00a0]+)")
FIN = re.compile(r"^(Fin de la partie|La partie s'arrête) après 2 coups")
FIN_REVUE = re.compile(r"^Revue terminée\u00a0: ")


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


def dit_une_fois(parole, depuis, morceau, quoi):
    """Orca said `morceau` exactly once since utterance number `depuis`."""
    dits = [t for t in parole.tout()[depuis:] if morceau in t]
    verifier(len(dits) == 1, "%s: said %d times, once expected: %r" % (quoi, len(dits), dits))


def jamais_dit(parole, depuis, morceau, quoi):
    dits = [t for t in parole.tout()[depuis:] if morceau in t]
    verifier(not dits, "%s: said %r" % (quoi, dits))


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

        # The keyboard starts on the graph, on move 1; Right while the review still refreshes
        # its values.
        depuis = len(parole.tout()) if parole else 0
        deuxieme = noms.dit(session, "Right", lambda n: (COUP.match(n) or [None, None])[1] == "2", "move 2")
        journal("move 2: %r" % deuxieme)
        m = COUP.match(deuxieme)
        verifier(m.group(2) == "2" and int(m.group(3)) == pris[1], "move 2 told as %r, %d taken" % (deuxieme, pris[1]))
        if parole:
            parole.exiger("Coup 2 sur 2", "the move after Right")

        # The review's end, once, with its final values: the costliest move of the list and
        # its loss, or none.
        fins = []

        def fin_dite():
            ligne = pyatspi.findDescendant(app, lambda a: a is not None and FIN_REVUE.match(a.name or "") is not None)
            fins[:] = [ligne.name] if ligne is not None else []
            return bool(fins)

        attendre_que(fin_dite, 60, "the review's end told")
        fin_revue = fins[-1]
        journal("review ended: %r" % fin_revue)
        liste = pyatspi.findDescendant(app, lambda a: a is not None and a.name == "Coups"
                                       and a.getRole() == pyatspi.ROLE_LIST)
        rangees = [liste.getChildAtIndex(i).name for i in range(liste.childCount)] if liste is not None else []
        verifier(len(rangees) == 2, "the move list holds %r, not the 2 moves" % rangees)
        # The costliest move of the list, the earlier among equals.
        pertes = []
        for rangee in rangees:
            m = LIGNE.match(rangee)
            verifier(m is not None, "the move list's row %r" % rangee)
            perte = m.group(2).rstrip("\u00a0")  # the no-break space before a mark's colon
            pertes.append((-int(perte.replace("\u00a0", "")), int(m.group(1)), perte))
        perte, numero, texte = min(pertes)
        if perte < 0:
            verifier("le coup %d, qui a coûté %s point" % (numero, texte) in fin_revue,
                     "the end %r does not name the costliest move of %r" % (fin_revue, rangees))
        else:
            verifier("aucun coup n'a coûté" in fin_revue, "the end %r names a move the list %r lacks"
                     % (fin_revue, rangees))
        if parole:
            parole.exiger("Revue terminée", "the review's end")
            iterer_boucle(1.0)  # anything said late
            dit_une_fois(parole, depuis, "Coup 2 sur 2", "move 2 after one Right, while the review refreshed")
            dit_une_fois(parole, depuis, "Revue terminée", "the review's end")
            jamais_dit(parole, depuis, "points, perte ", "the move list, never entered")

        # From the Fermer button (before the graph once the review's Arrêter has gone), whose
        # focus the move's choice leaves where it is.
        revue = next(f for f in (app.getChildAtIndex(i) for i in range(app.childCount))
                     if f is not None and (f.name or "").startswith(TITRE))
        fermer = pyatspi.findDescendant(revue, lambda a: a is not None and a.name == "Fermer"
                                        and a.getRole() == pyatspi.ROLE_PUSH_BUTTON)
        session.touche("shift+Tab")
        attendre_que(lambda: fermer.getState().contains(pyatspi.STATE_FOCUSED), 10, "the focus on Fermer")
        if parole:
            parole.exiger("Fermer", "the focus on Fermer")
            iterer_boucle(0.5)
        for touche, numero in (("Home", "1"), ("Right", "2")):
            depuis = len(parole.tout()) if parole else 0
            noms.dit(session, touche, lambda n: (COUP.match(n) or [None, None])[1] == numero,
                     "move %s from Fermer" % numero)
            verifier(fermer.getState().contains(pyatspi.STATE_FOCUSED), "the focus left Fermer")
            if parole:
                parole.exiger("Coup %s sur 2" % numero, "move %s after %s on Fermer" % (numero, touche))
                iterer_boucle(1.0)
                dit_une_fois(parole, depuis, "Coup %s sur 2" % numero, "move %s after %s on Fermer" % (numero, touche))
                jamais_dit(parole, depuis, "points, perte ", "the move list, from Fermer")
        graphe = pyatspi.findDescendant(revue, lambda a: a is not None and a.name == "Graphique de la partie")
        session.touche("Tab")
        attendre_que(lambda: graphe.getState().contains(pyatspi.STATE_FOCUSED), 10, "the focus back on the graph")
        if parole:
            parole.exiger("Graphique", "the focus back on the graph")
            iterer_boucle(0.5)
        fin = noms.dit(session, "End", lambda n: FIN.match(n) is not None, "the end")
        journal("end: %r" % fin)
        if parole:
            parole.exiger("après 2 coups", "the end after End")
        depuis = len(parole.tout()) if parole else 0
        premier = noms.dit(session, "Home", lambda n: (COUP.match(n) or [None, None])[1] == "1", "move 1")
        verifier(int(COUP.match(premier).group(3)) == pris[0], "move 1 told as %r, %d taken" % (premier, pris[0]))
        if parole:
            parole.exiger("Coup 1 sur 2", "the move after Home")
            iterer_boucle(0.5)
            dit_une_fois(parole, depuis, "Coup 1 sur 2", "move 1 after Home")

        # Once the review has valued the moves, the sentence says what the move kept or cost.
        # Numbers group their thousands with a no-break space ("1 180"), as the space before
        # a colon is one.
        valeur = re.compile(r"(n'a rien coûté\u00a0: il gardait les [\d\u00a0]+ points? possibles|"
                            r"ce coup en a coûté [\d\u00a0]+)\. Valeur (exacte|trouvée [^.]+)\.$")
        attendre_que(lambda: pyatspi.findDescendant(app, lambda a: a is not None and valeur.search(a.name or "")
                                                    is not None) is not None, 60, "the move's value in its sentence")
        dite = noms.dit(session, "Right", lambda n: valeur.search(n) is not None and n.startswith("Coup 2 sur 2"),
                        "move 2 with its value")
        journal("move 2 valued: %r" % dite)
        if parole:
            parole.exiger("coût", "the value of move 2")

        # Another move tried at move 2 on the review's board, two clicks as in play: the
        # move taken told in one sentence, the title naming the variation; Backspace brings
        # the game back.
        grille = pyatspi.findDescendant(revue, lambda a: a is not None and a.getRole() == pyatspi.ROLE_TABLE)
        couleurs = lire_plateau(grille)
        autres = [g for g in groupes(couleurs)
                  if not any(etat_cellule(grille, i, pyatspi.STATE_SELECTED) for i in g)]
        verifier(autres, "no other group than the move's on the review's board")
        groupe = autres[0]
        e = grille.getChildAtIndex(groupe[0]).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        ou = [str(e.x + e.width // 2), str(e.y + e.height // 2)]
        depuis = len(noms.recus)
        session.outil(["xdotool", "mousemove"] + ou + ["click", "1"])
        attendre_que(lambda: all(etat_cellule(grille, i, pyatspi.STATE_SELECTED) for i in groupe), 10,
                     "the other group marked")
        session.outil(["xdotool", "click", "1"])
        tente = re.compile(r"^Coup 2 sur 2\u00a0: vous avez pris %d " % len(groupe))
        attendre_que(lambda: any(tente.match(n) for n in noms.recus[depuis:]), 20,
                     "the move tried told; names since: %r" % noms.recus[depuis:])
        attendre_que(lambda: any("variante depuis le coup 2" in (f.name or "")
                                 for f in (app.getChildAtIndex(i) for i in range(app.childCount)) if f is not None),
                     10, "the variation named in the title")
        if parole:
            parole.exiger("vous avez pris %d" % len(groupe), "the move tried")
        session.touche("BackSpace")
        attendre_que(lambda: any((f.name or "").startswith(TITRE) and "variante" not in f.name
                                 for f in (app.getChildAtIndex(i) for i in range(app.childCount)) if f is not None),
                     10, "the game back after Backspace")

        # Analysed longer, until stopped: the values refresh meanwhile. The move list, entered
        # by its letter on move 2's row: one Up chooses move 1, said once, by its row alone,
        # however often the values refresh.
        arreter = pyatspi.findDescendant(revue, lambda a: a is not None and a.name == "Arrêter"
                                         and a.getRole() == pyatspi.ROLE_PUSH_BUTTON)
        session.touche("alt+l")
        attendre_que(lambda: arreter.getState().contains(pyatspi.STATE_SHOWING), 10, "the longer analysis running")
        session.touche("alt+c")
        attendre_que(lambda: liste.getState().contains(pyatspi.STATE_FOCUSED), 10, "the focus on the move list")
        if parole:
            parole.exiger("Coup 2 (", "move 2's row on entering the list")
            iterer_boucle(0.5)
        depuis = len(parole.tout()) if parole else 0
        session.touche("Up")
        attendre_que(lambda: liste.getChildAtIndex(0).getState().contains(pyatspi.STATE_SELECTED), 10,
                     "move 1's row chosen")
        if parole:
            parole.exiger("Coup 1 (", "move 1's row after Up")
            iterer_boucle(1.0)
            dit_une_fois(parole, depuis, "Coup 1 (", "move 1's row after Up in the list")
            jamais_dit(parole, depuis, "Coup 1 sur 2", "the move's sentence beside its row")

        # Stopped: the end said again, once.
        depuis = len(parole.tout()) if parole else 0
        session.touche("alt+a")
        attendre_que(lambda: not arreter.getState().contains(pyatspi.STATE_SHOWING), 10, "the longer analysis stopped")
        if parole:
            parole.exiger("Revue arrêtée", "the end of the longer analysis")
            iterer_boucle(1.0)
            dit_une_fois(parole, depuis, "Revue arrêtée", "the end of the longer analysis")
        iterer_boucle(0.2)
        session.arreter_jeu()
    journal("all checks passed")


if __name__ == "__main__":
    executer(main)
