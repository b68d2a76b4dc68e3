"""Mes parties read through AT-SPI, on a history of three games: Ctrl+H puts the keyboard
on the games' table, Qt's own table, whose rows read the games newest first; Tab reaches
the chart, a chart whose description sums the progress up; a game chosen on it by key is
told, and back in the table the keyboard is on its row. Where Orca is installed, it speaks
each of these."""

import contextlib
import os
import shutil
import sqlite3

from commun import (Ecoute, Noms, Session, VerrouOrca, application, attendre_que, demarrer_orca, demarrer_parole,
                    executer, iterer_boucle, journal, plateau, verifier)

TITRE = "Mes parties"
# (key, deal, start, score, how it ended: 1 finished, 2 left), oldest first.
PARTIES = [
    ("e2e-1", 111, "2026-12-01T10:00:00Z", 900, 1),
    ("e2e-2", 222, "2026-12-02T11:30:00Z", 400, 2),
    ("e2e-3", 111, "2026-12-03T12:45:00Z", 1100, 1),
]
RESUME = "2 parties terminées ; moyenne : 1000"


def remplir(base):
    """Puts the games in the history the program made: the columns every version has."""
    connexion = sqlite3.connect(base, timeout=10)
    with connexion:
        connexion.execute("DELETE FROM parties")  # the game that made the file
        for cle, donne, debut, score, etat in PARTIES:
            connexion.execute("INSERT INTO parties (cle, donne, debut, fin, coups, score, restantes, etat) "
                              "VALUES (?, ?, ?, ?, '12,1', ?, 0, ?)", (cle, donne, debut, debut, score, etat))
    connexion.close()


def main(programme):
    orca = all(shutil.which(p) for p in ("orca", "speech-dispatcher", "pgrep"))
    if not orca:
        journal("Orca or speech-dispatcher is not installed: AT-SPI checks only")
    with (VerrouOrca() if orca else contextlib.nullcontext()), Session(programme) as session:
        session.demarrer_x()
        session.env["TZ"] = "UTC"  # the starts above, UTC instants, read as at Greenwich
        # A first run makes the history beside the program: a group removed (G goes to a
        # group, Space marks it, Space again removes it), then F3. The games go in while
        # the program is stopped.
        session.demarrer_jeu()
        plateau(application(session.jeu.pid))
        base = os.path.join(session.maison, "jeu", "parties.sqlite")
        for touche in ("g", "space", "space"):
            session.touche(touche)
            iterer_boucle(0.2)
        attendre_que(lambda: os.path.exists(base), 20, "the history made by the program")
        session.touche("F3")
        attendre_que(lambda: session.jeu.poll() is not None, 20, "the program's end after F3")
        session.arreter_jeu()
        remplir(base)

        parole = None
        if orca:
            parole = demarrer_parole(session)
            demarrer_orca(session, os.path.join(os.environ["HOME"], "orca.log"))
        session.demarrer_jeu()
        app = application(session.jeu.pid)
        plateau(app)

        ecoute = Ecoute(session)
        noms = Noms()
        # The window takes the keyboard itself; without a window manager, it is given it too.
        table = ecoute.attendre(lambda f: f.role == "table" and f.nom == "Parties", 20, touche="ctrl+h",
                                action=lambda: session.focaliser_fenetre(TITRE), quoi="the games' table")
        journal("table: %r" % table)
        if parole:
            parole.exiger("table with 3 rows", "the table as the window opens")

        # Down reads the next row: the games newest first, the date in the first column.
        cellule = ecoute.attendre(lambda f: f.role == "table cell" and f.nom == "02/12/2026 11:30", touche="Down",
                                  quoi="the second game's row")
        journal("row 2: %r" % cellule)
        if parole:
            parole.exiger("02/12/2026 11:30", "the second row")
            parole.exiger("abandonnée", "the second row's end")

        # Tab past the three buttons reaches the chart, which sums the finished games up.
        for bouton in ("Rejouer la donne", "Revoir la partie", "Meilleure partie de la donne…"):
            ecoute.attendre(lambda f, b=bouton: f.role == "push button" and f.nom == b, touche="Tab",
                            quoi="the button " + bouton)
        graphique = ecoute.attendre(lambda f: f.description == RESUME, touche="Tab", quoi="the chart")
        journal("chart: %r" % graphique)
        verifier(graphique.role == "chart", "the chart's role is %r" % graphique.role)
        if parole:
            parole.exiger(RESUME, "the chart's summary")

        # Home chooses the first finished game, told while the keyboard stays on the chart.
        depuis = len(noms.recus)
        session.touche("Home")
        attendre_que(lambda: "Partie du 01/12/2026 10:00 : 900 points." in noms.recus[depuis:], 10,
                     "the first game told from the chart; names since: %r" % noms.recus[depuis:])
        if parole:
            parole.exiger("Partie du 01/12/2026 10:00 : 900 points", "the game chosen on the chart")
        # Right chooses the next; each is said once (the line under the chart shows as the
        # first is told).
        depuis = len(noms.recus)
        session.touche("Right")
        attendre_que(lambda: any(n.startswith("Partie du 03/12/2026 12:45") for n in noms.recus[depuis:]), 10,
                     "the next game told from the chart; names since: %r" % noms.recus[depuis:])
        if parole:
            parole.exiger("Partie du 03/12/2026 12:45", "the next game chosen on the chart")
            iterer_boucle(1.5)
            for texte in ("Partie du 01/12/2026 10:00", "Partie du 03/12/2026 12:45"):
                fois = parole.compter(texte)
                verifier(fois == 1, "%r was said %d times: %r" % (texte, fois, parole.tout()))
        depuis = len(noms.recus)
        session.touche("Left")
        attendre_que(lambda: "Partie du 01/12/2026 10:00 : 900 points." in noms.recus[depuis:], 10,
                     "the first game told again; names since: %r" % noms.recus[depuis:])

        # Back in the table, the keyboard is on the game chosen on the chart.
        for bouton in ("Meilleure partie de la donne…", "Revoir la partie", "Rejouer la donne"):
            ecoute.attendre(lambda f, b=bouton: f.role == "push button" and f.nom == b, touche="shift+Tab",
                            quoi="the button " + bouton)
        ecoute.attendre(lambda f: f.role == "table cell" and f.nom == "01/12/2026 10:00", touche="shift+Tab",
                        quoi="the chosen game's row")
        if parole:
            parole.exiger("01/12/2026 10:00", "the chosen game's row")

        session.touche("Escape")
        session.attendre_fermeture(TITRE)
        iterer_boucle(0.2)
        session.arreter_jeu()
    journal("all checks passed")


if __name__ == "__main__":
    executer(main)
