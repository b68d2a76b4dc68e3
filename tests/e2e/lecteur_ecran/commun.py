"""What both screen-reader tests share: the program on a private X server inside the
private D-Bus session that lancer.sh opened, its board read through AT-SPI, keys pressed
with xdotool while the GLib main loop delivers the focus events, and the real Orca.

Run by Debian's own /usr/bin/python3: pyatspi and the Atspi typelib live there only."""

import ctypes
import fcntl
import os
import re
import shutil
import signal
import subprocess
import sys
import time

SAUT = 77  # ctest's SKIP_RETURN_CODE

TITRE = "Voriko Zentap"
RANGEES, COLONNES = 12, 11
COULEURS = ("rouge", "verte", "bleue", "orange", "violette")  # as a cell names its figure

# A cell's name ends with its place and content; a removal may put the points in front.
NOM_CELLULE = re.compile(r"Rangée (\d+), colonne (\d+), (\w+)$")


class Echec(Exception):
    pass


def sauter(message):
    print("SKIP: " + message, flush=True)
    sys.exit(SAUT)


def exiger(*programmes):
    for programme in programmes:
        if not shutil.which(programme):
            sauter(programme + " is not installed (scripts/deps.sh installs it)")


def journal(message):
    print("[%7.2f] %s" % (time.monotonic() - _DEBUT, message), flush=True)


_DEBUT = time.monotonic()

try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, Gio, GLib  # noqa: E402
    import pyatspi  # noqa: E402
except (ImportError, ValueError) as erreur:
    sauter("python3-pyatspi or gir1.2-atspi-2.0 is missing: %s" % erreur)


def executer(main):
    """Runs a test's main on the folder named by its argument; a failed check ends it
    with status 1 and its reason in the log."""
    try:
        main(sys.argv[1])
    except Echec as erreur:
        journal("FAILED: %s" % erreur)
        sys.exit(1)


def _orphelin_termine():
    # Each helper goes with this script, even one killed outright.
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


class Session:
    """The processes of one test, stopped in reverse order on exit, whatever happened:
    the program before Orca, the speech server and the X server last."""

    def __init__(self, programme):
        self.programme = programme
        self.maison = os.environ["HOME"]
        self.env = dict(os.environ)
        self.processus = []  # [name, Popen, signal first], in start order
        self.tues = []  # the names of those that had to be killed
        self.jeu = None

    def __enter__(self):
        return self

    def __exit__(self, *erreur):
        self.arreter_tout()
        return False

    def lancer(self, nom, commande, env=None, signal_d_abord=False, **options):
        """Starts a helper; one started with signal_d_abord is asked to end before any
        other is stopped, since it acts on the signal only once something wakes it."""
        p = subprocess.Popen(commande, env=env or self.env, preexec_fn=_orphelin_termine, **options)
        self.processus.append((nom, p, signal_d_abord))
        return p

    def arreter_tout(self):
        for nom, p, d_abord in self.processus:
            if d_abord and p.poll() is None:
                p.terminate()
        for nom, p, d_abord in reversed(list(self.processus)):
            self.arreter(nom, p, signale=d_abord)

    def arreter(self, nom, p, delai=15, signale=False):
        if p.poll() is None:
            if not signale:
                p.terminate()  # a second signal would cut a clean ending short
            try:
                p.wait(delai)
            except subprocess.TimeoutExpired:
                journal(nom + " did not end in %d s: killed" % delai)
                self.tues.append(nom)
                p.kill()
                p.wait(5)
        self.processus = [(n, q, d) for n, q, d in self.processus if q is not p]

    def demarrer_x(self, ecran="1280x1024"):
        lecture, ecriture = os.pipe()
        self.lancer("Xvfb", ["Xvfb", "-displayfd", str(ecriture), "-screen", "0", ecran + "x24",
                             "-nolisten", "tcp", "-noreset"],  # a client connecting during a reset is dropped
                    pass_fds=[ecriture], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(ecriture)
        numero = b""
        limite = time.monotonic() + 20
        while not numero.endswith(b"\n"):
            if time.monotonic() > limite:
                raise Echec("Xvfb gave no display number")
            morceau = os.read(lecture, 16)
            if not morceau:
                raise Echec("Xvfb ended at start")
            numero += morceau
        os.close(lecture)
        self.env["DISPLAY"] = ":" + numero.decode().strip()
        # The AT-SPI client of this script talks to the same session's buses.
        os.environ["DISPLAY"] = self.env["DISPLAY"]

    def demarrer_jeu(self, echelle=None):
        """Copies the program into a folder of its own (its settings file goes there)
        and starts it with Qt's accessibility bridge on, at a display scale if asked."""
        dossier = os.path.join(self.maison, "jeu")
        os.makedirs(dossier, exist_ok=True)
        copie = os.path.join(dossier, "voriko-zentap")
        shutil.copy2(self.programme, copie)
        env = dict(self.env)
        env.update(QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        if echelle:
            env["QT_SCALE_FACTOR"] = str(echelle)
        self.jeu = self.lancer("programme", [copie], env=env, cwd=dossier)
        self.focaliser_fenetre(TITRE, 30)

    def arreter_jeu(self):
        if self.jeu:
            self.arreter("programme", self.jeu)
            self.jeu = None

    def outil(self, commande, delai=20):
        try:
            fini = subprocess.run(commande, env=self.env, capture_output=True, timeout=delai)
        except subprocess.TimeoutExpired:
            raise Echec("%s: no answer in %d s" % (" ".join(commande), delai))
        if fini.returncode != 0:
            raise Echec("%s: %s" % (" ".join(commande), fini.stderr.decode(errors="replace").strip()))
        return fini.stdout.decode()

    def touche(self, touche):
        self.outil(["xdotool", "key", touche])

    def attendre_fermeture(self, titre, delai=10):
        limite = time.monotonic() + delai
        while subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % titre], env=self.env,
                             capture_output=True).returncode == 0:
            if time.monotonic() > limite:
                raise Echec("the window %r stays open" % titre)
            time.sleep(0.05)

    def focaliser_fenetre(self, titre, delai=20):
        """Gives the keyboard to the window of that title once it shows: without a window
        manager nobody else does, not even when a message box closes."""
        sortie = self.outil(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^%s$" % titre], delai)
        self.outil(["xdotool", "windowfocus", "--sync", sortie.split()[0]])


# --- AT-SPI ---------------------------------------------------------------------------

def iterer_boucle(duree=0.0):
    """Lets the GLib main loop deliver what came in, for about that long."""
    contexte = GLib.MainContext.default()
    limite = time.monotonic() + duree
    while True:
        while contexte.pending():
            contexte.iteration(False)
        if time.monotonic() >= limite:
            return
        time.sleep(0.01)


def application(pid, delai=30):
    """The program's accessible application, once it has registered on the bus."""
    limite = time.monotonic() + delai
    while time.monotonic() < limite:
        iterer_boucle(0.1)
        bureau = pyatspi.Registry.getDesktop(0)
        Atspi.Accessible.clear_cache(bureau)
        for i in range(bureau.childCount):
            app = bureau.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except GLib.Error:
                pass
    raise Echec("the program never showed on the accessibility bus")


def plateau(app, delai=20):
    """The board: the table of the main window."""
    limite = time.monotonic() + delai
    while time.monotonic() < limite:
        table = pyatspi.findDescendant(app, lambda a: a is not None and a.getRole() == pyatspi.ROLE_TABLE)
        if table is not None:
            return table
        iterer_boucle(0.2)
    raise Echec("no table in the program's accessible tree")


def place(nom):
    """(row, column, content) from 0 that a cell name tells, or None."""
    m = NOM_CELLULE.search(nom or "")
    return (int(m.group(1)) - 1, int(m.group(2)) - 1, m.group(3)) if m else None


def lire_plateau(table, delai=3):
    """The colour of each of the 132 cells, None for an empty one, from their names; every
    name must tell the cell's own place. Read while the program settles a removal, a cell
    may answer with no name at all (seen on a loaded machine): it is read again, and only a
    name still wrong after `delai` seconds fails."""
    limite = time.monotonic() + delai
    while True:
        try:
            return _lire_plateau(table)
        except Echec:
            if time.monotonic() > limite:
                raise
            iterer_boucle(0.1)


def _lire_plateau(table):
    couleurs = []
    for i in range(RANGEES * COLONNES):
        nom = table.getChildAtIndex(i).name
        lu = place(nom)
        if lu is None or lu[:2] != (i // COLONNES, i % COLONNES):
            raise Echec("cell %d is named %r" % (i, nom))
        if lu[2] != "vide" and lu[2] not in COULEURS:
            raise Echec("cell %d holds an unknown content: %r" % (i, nom))
        couleurs.append(None if lu[2] == "vide" else lu[2])
    return couleurs


def groupes(couleurs):
    """The groups of two or more same-coloured neighbours, each a sorted list of indices."""
    vus, trouves = set(), []
    for depart in range(len(couleurs)):
        if depart in vus or couleurs[depart] is None:
            continue
        groupe, pile = [], [depart]
        vus.add(depart)
        while pile:
            i = pile.pop()
            groupe.append(i)
            r, c = divmod(i, COLONNES)
            for rr, cc in ((r - 1, c), (r + 1, c), (r, c - 1), (r, c + 1)):
                j = rr * COLONNES + cc
                if 0 <= rr < RANGEES and 0 <= cc < COLONNES and j not in vus and couleurs[j] == couleurs[i]:
                    vus.add(j)
                    pile.append(j)
        if len(groupe) > 1:
            trouves.append(sorted(groupe))
    return trouves


def chemin(couleurs, depart, cible):
    """The arrow keys from one occupied cell to another on a settled board (figures at the
    bottom of their columns, columns packed to the left), with the cell each key reaches:
    down the start's column to the lower of the two rows, along that row (an arrow skips
    empty cells, and both columns are occupied there), up the target's column."""
    r0, c0 = divmod(depart, COLONNES)
    r1, c1 = divmod(cible, COLONNES)
    bas = max(r0, r1)
    etapes = [("Down", (r, c0)) for r in range(r0 + 1, bas + 1)]
    pas = 1 if c1 > c0 else -1
    for c in range(c0 + pas, c1 + pas, pas):
        if couleurs[bas * COLONNES + c] is not None:
            etapes.append(("Right" if pas > 0 else "Left", (bas, c)))
    etapes += [("Up", (r, c1)) for r in range(bas - 1, r1 - 1, -1)]
    return etapes


class Focus:
    """What one focus event told, read while it was delivered."""

    def __init__(self, source):
        self.nom = source.name or ""
        self.description = source.description or ""
        self.role = source.getRoleName()
        self.place = place(self.nom)

    def __repr__(self):
        return "<%s %r %r>" % (self.role, self.nom, self.description)


class Ecoute:
    """Focus events, from the moment it is made; keys are pressed from inside the GLib main
    loop, so every event is delivered (and its source read) before the next key."""

    def __init__(self, session):
        self.session = session
        self.recus = []
        self._attente = None
        self._boucle = GLib.MainLoop()
        pyatspi.Registry.registerEventListener(self._recu, "object:state-changed:focused")

    def _recu(self, evenement):
        if not evenement.detail1:
            return
        try:
            focus = Focus(evenement.source)
        except GLib.Error:
            return  # gone already
        self.recus.append(focus)
        if self._attente and self._attente["trouve"] is None and self._attente["predicat"](focus):
            self._attente["trouve"] = focus
            self._boucle.quit()

    def attendre(self, predicat, delai=10, touche=None, quoi="a focus event", action=None, depuis=None):
        """Presses the key (or runs the action) from the main loop, runs the loop until a
        focus event that arrived after that (or since event number `depuis`) satisfies the
        predicate, and returns it."""
        if depuis is None:
            # What earlier keys sent may still wait in the queue: it is not this key's.
            iterer_boucle()
            depuis = len(self.recus)
        for focus in self.recus[depuis:]:
            if predicat(focus):
                return focus
        self._attente = {"predicat": predicat, "trouve": None}
        erreurs = []

        def appuyer():
            try:
                if touche:
                    self.session.touche(touche)
                if action:
                    action()
            except Echec as erreur:
                erreurs.append(erreur)
                self._boucle.quit()
            return False

        def trop_tard():
            self._boucle.quit()
            return False

        GLib.timeout_add(0, appuyer)
        minuterie = GLib.timeout_add(int(delai * 1000), trop_tard)
        self._boucle.run()
        trouve, self._attente = self._attente["trouve"], None
        if trouve is None:
            raise Echec(str(erreurs[0]) if erreurs else
                        "%s: no %s in %g s; focus events since: %r" % (touche or "waiting", quoi, delai,
                                                                        self.recus[depuis:]))
        GLib.source_remove(minuterie)
        return trouve

    def vers_cellule(self, touche, rangee, colonne, delai=10):
        return self.attendre(lambda f: f.place is not None and f.place[:2] == (rangee, colonne), delai, touche,
                             "focus on row %d column %d" % (rangee + 1, colonne + 1))


def etat_cellule(table, i, etat):
    cellule = table.getChildAtIndex(i)
    return cellule.getState().contains(etat)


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


def element_de_menu(app, debut, quoi, delai=10):
    """The menu item whose name starts with `debut`, once the open menu shows it."""
    element = []

    def trouver():
        trouve = pyatspi.findDescendant(app, lambda a: a is not None and a.getRole() == pyatspi.ROLE_MENU_ITEM
                                        and (a.name or "").startswith(debut))
        element[:] = [trouve] if trouve is not None else []
        return bool(element)

    attendre_que(trouver, delai, quoi)
    return element[0]


def attendre_que(condition, delai=10, quoi="a change"):
    limite = time.monotonic() + delai
    while time.monotonic() < limite:
        iterer_boucle(0.05)
        if condition():
            return
    raise Echec("no %s in %g s" % (quoi, delai))


def aller_a(ecoute, couleurs, curseur, cible):
    """Moves the cursor to the target with the arrows, each key checked by its focus event."""
    for touche, (rangee, colonne) in chemin(couleurs, curseur, cible):
        ecoute.vers_cellule(touche, rangee, colonne)


def choisir(couleurs, curseur):
    """The group member fewest keys away from the cursor: (group, member)."""
    meilleur = None
    for groupe in groupes(couleurs):
        for i in groupe:
            cout = len(chemin(couleurs, curseur, i))
            if meilleur is None or cout < meilleur[0]:
                meilleur = (cout, groupe, i)
    return (meilleur[1], meilleur[2]) if meilleur else (None, None)


# --- Orca -----------------------------------------------------------------------------

class VerrouOrca:
    """Orca refuses to start while another Orca of the same user runs: tests of other
    builds take turns through a lock file, and wait for any other Orca to end."""

    def __init__(self, delai=120):
        self.delai = delai
        self.fichier = None

    def __enter__(self):
        chemin_verrou = os.path.join("/tmp", "voriko-zentap-orca-%d.lock" % os.getuid())
        self.fichier = open(chemin_verrou, "a")
        limite = time.monotonic() + self.delai
        while True:
            try:
                fcntl.flock(self.fichier, fcntl.LOCK_EX | fcntl.LOCK_NB)
                break
            except BlockingIOError:
                if time.monotonic() > limite:
                    raise Echec("another test kept Orca for %d s" % self.delai)
                time.sleep(0.5)
        while autres_orcas():
            if time.monotonic() > limite:
                raise Echec("another Orca of this user is running (pids %s); Orca starts only once per user"
                            % autres_orcas())
            time.sleep(0.5)
        return self

    def __exit__(self, *erreur):
        self.fichier.close()
        return False


def autres_orcas():
    fini = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], capture_output=True)
    return fini.stdout.decode().split()


class Parole:
    """What reaches speech-dispatcher, read from its log as it is written (Orca's own log
    comes out only when Orca ends): it tells when Orca has spoken, so that a key is pressed
    only once the previous one has been presented, as a listening player would."""

    _MESSAGE = re.compile(r"Queueing message \|(.*?)\| with priority", re.S)
    _BALISE = re.compile(r"<[^>]*>")  # Orca sends SSML, a mark before each word

    def __init__(self, chemin):
        self.chemin = chemin
        self.fichier = None
        self.texte = ""
        self.position = 0

    def lire(self):
        if self.fichier is None:
            try:
                self.fichier = open(self.chemin, encoding="utf-8", errors="replace")
            except FileNotFoundError:
                return
        self.texte += self.fichier.read()

    def attendre(self, morceau, delai=5):
        """True once an utterance holding that text, said after the last one waited for, has
        reached speech-dispatcher; False after the delay."""
        limite = time.monotonic() + delai
        while True:
            self.lire()
            for m in self._MESSAGE.finditer(self.texte, self.position):
                if morceau in self._BALISE.sub("", m.group(1)):
                    self.position = m.end()
                    return True
            if time.monotonic() > limite:
                return False
            time.sleep(0.02)

    def tout(self):
        """Every utterance so far."""
        self.lire()
        return [self._BALISE.sub("", m.group(1)) for m in self._MESSAGE.finditer(self.texte)]

    def compter(self, morceau):
        """How many utterances so far hold that text."""
        return sum(morceau in t for t in self.tout())

    def exiger(self, morceau, pourquoi, delai=10):
        if not self.attendre(morceau, delai):
            raise Echec("%s: Orca did not say %r within %d s" % (pourquoi, morceau, delai))


def demarrer_parole(session):
    """speech-dispatcher with its dummy output module and a null sound output, no sound
    card needed, started here (not spawned by Orca) so that it ends with the test; its log
    keeps every utterance."""
    config = os.path.join(os.environ["XDG_CONFIG_HOME"], "speech-dispatcher")
    os.makedirs(config, exist_ok=True)
    with open(os.path.join(config, "speechd.conf"), "w") as f:
        f.write('AudioOutputMethod "libao"\nAddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\n')
    with open(os.path.join(session.maison, ".libao"), "w") as f:
        f.write("default_driver=null\n")
    dossier = os.path.join(os.environ["XDG_RUNTIME_DIR"], "speech-dispatcher")
    os.makedirs(dossier, exist_ok=True)
    prise = os.path.join(dossier, "speechd.sock")
    p = session.lancer("speech-dispatcher", ["speech-dispatcher", "--run-single", "--timeout", "0", "--log-level", "5",
                                             "--communication-method", "unix_socket", "--socket-path", prise],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    limite = time.monotonic() + 20
    while not os.path.exists(prise):
        if p.poll() is not None or time.monotonic() > limite:
            raise Echec("speech-dispatcher did not start; its log: %s" % dossier)
        time.sleep(0.05)
    return Parole(os.path.join(dossier, "log", "speech-dispatcher.log"))


def bus_accessibilite():
    session = Gio.bus_get_sync(Gio.BusType.SESSION)
    adresse = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                GLib.VariantType("(s)"), 0, 10000, None).unpack()[0]
    return Gio.DBusConnection.new_for_address_sync(
        adresse, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
        None, None)


def demarrer_orca(session, journal_orca, delai=40):
    """Starts Orca and returns once it listens for focus changes: its own log is written
    in blocks, so the registry's list of listened events tells when it is ready."""
    preferences = os.path.join(session.maison, "orca")
    os.makedirs(preferences, exist_ok=True)
    env = dict(session.env)
    env.update(LANG="C.UTF-8", LANGUAGE="", LC_ALL="C.UTF-8")  # Orca's own words in English
    # Orca handles its signal only when an accessibility event wakes it: it is asked to end
    # before the program stops, whose leaving is such an event.
    orca = session.lancer("Orca", ["orca", "--debug-file=" + journal_orca, "-u", preferences], env=env,
                          signal_d_abord=True,
                          stdout=subprocess.DEVNULL, stderr=open(journal_orca + ".stderr", "w"))
    bus = bus_accessibilite()
    limite = time.monotonic() + delai
    while time.monotonic() < limite:
        if orca.poll() is not None:
            with open(journal_orca + ".stderr", errors="replace") as f:
                raise Echec("Orca ended at start (status %s): %s" % (orca.returncode, f.read()[-2000:]))
        evenements = bus.call_sync("org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                                   "org.a11y.atspi.Registry", "GetRegisteredEvents", None, None, 0, 10000,
                                   None).unpack()[0]
        if any(nom.lower().replace("-", "") == "object:statechanged:focused" for _, nom in evenements):
            return orca
        time.sleep(0.1)
    raise Echec("Orca never listened for focus changes in %d s" % delai)


_SEGMENT = re.compile(r"^vvvvv PROCESS ATSPI_KEY_PRESSED_EVENT: '([^']*)'|"
                      r"SPEECH OUTPUT: '(.*?)'\s*(?:voice=\S+\s*)?\{", re.M | re.S)


_MODIFICATEURS = {"Shift_L", "Shift_R", "Control_L", "Control_R", "Alt_L", "Alt_R"}


def paroles(journal_orca):
    """Orca's log as a list of (key, [utterances spoken after it, up to the next key]); the
    first entry's key is None: what was said before any key."""
    with open(journal_orca, encoding="utf-8", errors="replace") as f:
        texte = f.read()
    segments = [(None, [])]
    for m in _SEGMENT.finditer(texte):
        if m.group(1) is not None:
            # A modifier's press (Shift for Shift+G) belongs to the key it modifies.
            if m.group(1) not in _MODIFICATEURS:
                segments.append((m.group(1), []))
        else:
            segments[-1][1].append(m.group(2))
    return segments
