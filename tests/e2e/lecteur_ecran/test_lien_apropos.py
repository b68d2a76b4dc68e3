"""The About box's rating link as a screen reader meets it: Tab from OK reaches a link
named by its text, on the bus and, when Orca is installed, in what Orca says ("link");
Enter and the tool's press action both open it, and Orca reads the warnings that follow.

The program runs with no opener on its PATH: opening the link then warns "Browser Not
Found" (twice, once from the lookup and once before the start), which tells that it was
opened, and no browser starts."""

import contextlib
import os
import shutil

from commun import (Atspi, Ecoute, Session, TITRE, VerrouOrca, application, attendre_que, demarrer_orca,
                    demarrer_parole, executer, iterer_boucle, journal, paroles, pyatspi, verifier)

LIEN = "Votre avis sur Voriko Zentap"
SANS_NAVIGATEUR = "Browser Not Found"


def demarrer_sans_ouvreur(session):
    """The program as Session.demarrer_jeu starts it, with an empty folder for PATH."""
    dossier = os.path.join(session.maison, "jeu")
    vide = os.path.join(session.maison, "chemin-sans-ouvreur")
    os.makedirs(dossier, exist_ok=True)
    os.makedirs(vide, exist_ok=True)
    copie = os.path.join(dossier, "voriko-zentap")
    shutil.copy2(session.programme, copie)
    env = dict(session.env)
    env.update(QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", PATH=vide)
    session.jeu = session.lancer("programme", [copie], env=env, cwd=dossier)
    session.focaliser_fenetre(TITRE, 30)


def cliquer(session, app, nom, delai=10):
    """A left click in the middle of the showing accessible of that name."""
    def trouve():
        Atspi.Accessible.clear_cache(app)
        a = pyatspi.findDescendant(app, lambda a: a is not None and a.name == nom)
        return a if a is not None and a.getState().contains(pyatspi.STATE_SHOWING) else None
    attendre_que(lambda: trouve() is not None, delai, "%r showing" % nom)
    cadre = trouve().queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    session.outil(["xdotool", "mousemove", "--sync", str(cadre.x + cadre.width // 2),
                   str(cadre.y + cadre.height // 2), "click", "1"])


def fenetres(session, titre):
    fini = session.outil(["sh", "-c", "xdotool search --onlyvisible --name '^%s$' || true" % titre])
    return fini.split()


def fermer_avertissements(session, boite, parole):
    """Closes the two warnings with Enter, one after the other, each once Orca (if it
    runs) has said it, and gives the keyboard back to the About box: without a window
    manager nobody else does."""
    for rang in (1, 2):
        session.focaliser_fenetre(SANS_NAVIGATEUR)
        if parole:
            parole.exiger("Could not find associated Browser", "warning %d" % rang)
        ouverte = fenetres(session, SANS_NAVIGATEUR)
        session.touche("Return")
        attendre_que(lambda: not set(ouverte) & set(fenetres(session, SANS_NAVIGATEUR)),
                     quoi="warning %d closed by Enter" % rang)
    session.attendre_fermeture(SANS_NAVIGATEUR, 10)
    session.outil(["xdotool", "windowfocus", "--sync", boite])


def main(programme):
    avec_orca = all(shutil.which(p) for p in ("orca", "speech-dispatcher", "pgrep"))
    if not avec_orca:
        journal("Orca is not installed: the link is checked on the bus alone")
    journal_orca = os.path.join(os.environ["HOME"], "orca.log")
    parole = None
    with contextlib.ExitStack() as pile:
        if avec_orca:
            pile.enter_context(VerrouOrca())
        session = pile.enter_context(Session(programme))
        session.demarrer_x()
        if avec_orca:
            parole = demarrer_parole(session)
            demarrer_orca(session, journal_orca)
        demarrer_sans_ouvreur(session)
        app = application(session.jeu.pid)
        ecoute = Ecoute(session)

        # "A Propos", then its last item, clicked: the box opens on OK. (Under Orca the
        # menu's keys race its own handling of Alt; the item's action would wait in the
        # tool's call for the modal box to close.)
        cliquer(session, app, "A Propos")
        ecoute.attendre(lambda f: f.nom == "OK", quoi="focus on OK in the About box",
                        action=lambda: cliquer(session, app, "de Voriko Zentap"))
        boite = session.outil(["xdotool", "getwindowfocus"]).strip()

        focus = ecoute.attendre(lambda f: f.nom == LIEN, touche="Tab", quoi="focus on the link")
        verifier(focus.role == "link", "Tab reaches %r as a %s" % (focus.nom, focus.role))
        if avec_orca:
            parole.exiger(LIEN, "Tab onto the link")
        lien = pyatspi.findDescendant(app, lambda a: a is not None and a.name == LIEN)
        etats = lien.getState()
        verifier(etats.contains(pyatspi.STATE_FOCUSABLE) and etats.contains(pyatspi.STATE_FOCUSED),
                 "the link's states: %r" % etats.getStates())
        action = lien.queryAction()
        noms = [action.getName(i) for i in range(action.nActions)]
        verifier("Press" in noms, "the link's actions: %r" % noms)

        # Enter opens it, and so does the tool's press action.
        session.touche("Return")
        fermer_avertissements(session, boite, parole)
        journal("Enter opened the link")
        action.doAction(noms.index("Press"))
        fermer_avertissements(session, boite, parole)
        journal("the press action opened the link")
        iterer_boucle(0.5)
        session.arreter_tout()
        verifier(not session.tues, "%s had to be killed" % session.tues)

    if avec_orca:
        # What Orca said after Tab, up to the next key: the link's text and its role.
        apres_tab = [textes for touche, textes in paroles(journal_orca) if touche == "Tab"]
        verifier(apres_tab, "Orca's log holds no Tab")
        dit = " ".join(apres_tab[0])
        journal("Orca after Tab: %r" % dit)
        verifier(LIEN in dit and "link" in dit, "Tab onto the link: Orca said %r" % dit)
    journal("all checks passed")


if __name__ == "__main__":
    executer(main)
