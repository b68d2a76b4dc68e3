"""The hint read through AT-SPI: Ctrl+I asks once whether the game may leave the
statistics, and after "Oui" the focus lands on a cell of the hinted group, its name told
after "Indice : groupe de N, P points" and the group selected; Space removes it. Where
Orca is installed, it must say the hint too."""

import contextlib
import os
import re
import shutil

from commun import (COLONNES, Echec, Ecoute, RANGEES, Session, TITRE, VerrouOrca, application, attendre_que,
                    demarrer_orca, demarrer_parole, etat_cellule, executer, journal, lire_plateau, paroles, plateau,
                    pyatspi, verifier)

INDICE = re.compile(r"^Indice : groupe de (\d+), (\d+) points\. Rangée \d+, colonne \d+, \w+$")


def main(programme):
    avec_orca = all(shutil.which(p) for p in ("orca", "speech-dispatcher", "pgrep"))
    journal_orca = os.path.join(os.environ["HOME"], "orca.log")
    with VerrouOrca() if avec_orca else contextlib.nullcontext(), Session(programme) as session:
        session.demarrer_x()
        parole = None
        if avec_orca:
            parole = demarrer_parole(session)
            demarrer_orca(session, journal_orca)
            journal("Orca ready")
        session.demarrer_jeu()
        app = application(session.jeu.pid)
        table = plateau(app)
        avant = lire_plateau(table)
        ecoute = Ecoute(session)

        def repondre_oui():
            # The question box, then the keyboard back to the game: without a window
            # manager nobody else gives it. The hint may come before or after that; the
            # board tells it when it has the focus again in either case.
            session.touche("ctrl+i")
            session.focaliser_fenetre("Indice")
            if parole:
                # The player hears what a hint costs before answering.
                parole.exiger("ne compte pas dans les statistiques", "the question box")
            session.touche("Return")
            session.attendre_fermeture("Indice")
            session.focaliser_fenetre(TITRE)

        focus = ecoute.attendre(lambda f: INDICE.match(f.nom) is not None, delai=30, action=repondre_oui,
                                quoi="focus event telling the hint")
        journal("hint: %r" % focus)
        n, points = (int(x) for x in INDICE.match(focus.nom).groups())
        verifier(n >= 2 and points == n * (n - 1), "the hint tells %r" % focus.nom)
        verifier(focus.description.startswith("marquée, groupe de %d" % n),
                 "the hinted cell is described %r" % focus.description)
        if parole and not parole.attendre("Indice : groupe de %d, %d points" % (n, points), 15):
            session.arreter_tout()
            raise Echec("Orca did not say the hint; it said: %r" % [t for _, textes in paroles(journal_orca)
                                                                      for t in textes])
        i = focus.place[0] * COLONNES + focus.place[1]
        verifier(etat_cellule(table, i, pyatspi.STATE_SELECTED), "the hinted cell is not selected")
        marquees = [k for k in range(RANGEES * COLONNES) if etat_cellule(table, k, pyatspi.STATE_SELECTED)]
        verifier(len(marquees) == n, "%d cells selected for a group of %d" % (len(marquees), n))

        # The usual key removes the hinted group.
        session.touche("space")
        attendre_que(lambda: lire_plateau(table).count(None) == n, quoi="removal of the %d hinted figures" % n)
        verifier(avant.count(None) == 0, "the deal was not full")
        session.arreter_jeu()
    journal("all checks passed")


if __name__ == "__main__":
    executer(main)
