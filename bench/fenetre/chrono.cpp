// Times programs under an X server: from the start of the process to its first mapped
// window and to its end, its peak memory, and the processor time it uses while idle.
//
//   bench_chrono lancer ESSAIS PROGRAMME...
//       runs the programs in turn, ESSAIS rounds (each round starting with the next
//       one), and prints the medians, one column per program: "carte ..." (ms to the
//       first mapped window), "fin ..." (ms to the end of the process), "rss ..."
//       (peak resident memory, KiB).
//   bench_chrono repos SECONDES PROGRAMME
//       starts the program, waits for its window and one more second, then prints
//       "repos TICKS": user and system clock ticks it used in the next SECONDES.
//   bench_chrono quitter ESSAIS PROGRAMME
//       starts the program, waits for its window and one more second, gives it the
//       keyboard and presses F3 (xdotool), then prints the medians of the ms from the
//       start of the xdotool that presses the key to the window's end on the server
//       ("fenetre") and to the end of the process ("fin").
//
// The programs take no arguments and are started without a shell; DISPLAY names the
// server. One server per run of this tool: any window mapped on it is taken as theirs.
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Horloge = std::chrono::steady_clock;

[[noreturn]] void Echec(const std::string& texte)
{
    std::fprintf(stderr, "bench_chrono: %s\n", texte.c_str());
    std::exit(2);
}

double Millisecondes(Horloge::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double Mediane(std::vector<double> valeurs)
{
    std::sort(valeurs.begin(), valeurs.end());
    const std::size_t n = valeurs.size();
    return n % 2 ? valeurs[n / 2] : (valeurs[n / 2 - 1] + valeurs[n / 2]) / 2;
}

// A connection that hears of every window mapped on the root window.
class Ecoute {
public:
    Ecoute()
    {
        connexion_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connexion_))
            Echec("no X server on DISPLAY");
        const xcb_screen_t* ecran = xcb_setup_roots_iterator(xcb_get_setup(connexion_)).data;
        const uint32_t masque = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_void_cookie_t c = xcb_change_window_attributes_checked(connexion_, ecran->root, XCB_CW_EVENT_MASK, &masque);
        if (xcb_generic_error_t* e = xcb_request_check(connexion_, c)) {
            std::free(e);
            Echec("cannot watch the root window");
        }
    }
    ~Ecoute() { xcb_disconnect(connexion_); }
    Ecoute(const Ecoute&) = delete;
    Ecoute& operator=(const Ecoute&) = delete;

    int Descripteur() const { return xcb_get_file_descriptor(connexion_); }

    // True when a top-level window has been unmapped or destroyed since the last call.
    bool FenetrePartie()
    {
        bool partie = false;
        while (xcb_generic_event_t* e = xcb_poll_for_event(connexion_)) {
            const int type = e->response_type & 0x7f;
            partie = partie || type == XCB_UNMAP_NOTIFY || type == XCB_DESTROY_NOTIFY;
            std::free(e);
        }
        if (xcb_connection_has_error(connexion_))
            Echec("lost the X server");
        return partie;
    }

    // True when a top-level window (not a popup) has been mapped since the last call.
    bool FenetreAffichee()
    {
        bool affichee = false;
        while (xcb_generic_event_t* e = xcb_poll_for_event(connexion_)) {
            if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                !reinterpret_cast<xcb_map_notify_event_t*>(e)->override_redirect)
                affichee = true;
            std::free(e);
        }
        if (xcb_connection_has_error(connexion_))
            Echec("lost the X server");
        return affichee;
    }

private:
    xcb_connection_t* connexion_ = nullptr;
};

struct Processus {
    pid_t pid = -1;
    int pidfd = -1;
};

Processus Lancer(const std::string& programme)
{
    Processus p;
    char* argv[] = {const_cast<char*>(programme.c_str()), nullptr};
    if (const int erreur = posix_spawn(&p.pid, programme.c_str(), nullptr, nullptr, argv, environ))
        Echec("cannot start " + programme + ": " + std::strerror(erreur));
    p.pidfd = static_cast<int>(syscall(SYS_pidfd_open, p.pid, 0));
    if (p.pidfd < 0)
        Echec(std::string("pidfd_open: ") + std::strerror(errno));
    return p;
}

// Waits for the process to end; its peak resident memory in KiB.
long Attendre(Processus& p, bool* reussi = nullptr)
{
    int statut = 0;
    rusage usage{};
    while (wait4(p.pid, &statut, 0, &usage) < 0) {
        if (errno != EINTR)
            Echec(std::string("wait4: ") + std::strerror(errno));
    }
    close(p.pidfd);
    p.pidfd = -1;
    if (reussi)
        *reussi = WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
    return usage.ru_maxrss;
}

constexpr auto kDelaiMaximum = std::chrono::seconds(60);

struct Mesure {
    double carte = 0; // ms to the first mapped window
    double fin = 0;   // ms to the end of the process
    long rss = 0;     // KiB
};

// Starts the program, waits for its window and its end.
Mesure UnEssai(Ecoute& ecoute, const std::string& programme)
{
    ecoute.FenetreAffichee(); // forget what came before
    const Horloge::time_point debut = Horloge::now();
    Processus p = Lancer(programme);
    Mesure m;
    bool carte = false, fini = false;
    while (!fini) {
        pollfd attente[2] = {{ecoute.Descripteur(), POLLIN, 0}, {p.pidfd, POLLIN, 0}};
        const int n = poll(attente, 2, 1000);
        if (n < 0 && errno != EINTR)
            Echec(std::string("poll: ") + std::strerror(errno));
        const Horloge::time_point maintenant = Horloge::now();
        if (!carte && ecoute.FenetreAffichee()) {
            carte = true;
            m.carte = Millisecondes(maintenant - debut);
        }
        if (attente[1].revents & POLLIN) {
            fini = true;
            m.fin = Millisecondes(maintenant - debut);
        }
        if (maintenant - debut > kDelaiMaximum) {
            kill(p.pid, SIGKILL);
            Attendre(p);
            Echec(programme + " did not end");
        }
    }
    bool reussi = false;
    m.rss = Attendre(p, &reussi);
    if (!reussi)
        Echec(programme + " failed");
    // A map can arrive just after the socket's end was seen.
    if (!carte && ecoute.FenetreAffichee())
        carte = true, m.carte = m.fin;
    if (!carte)
        Echec(programme + " showed no window");
    return m;
}

int Comparer(int essais, const std::vector<std::string>& programmes)
{
    Ecoute ecoute;
    const std::size_t n = programmes.size();
    std::vector<std::vector<double>> carte(n), fin(n), rss(n);
    for (int i = 0; i < essais; ++i) {
        for (std::size_t k = 0; k < n; ++k) {
            // Each round starts with the next program, so none always follows another.
            const std::size_t j = (static_cast<std::size_t>(i) + k) % n;
            const Mesure m = UnEssai(ecoute, programmes[j]);
            carte[j].push_back(m.carte);
            fin[j].push_back(m.fin);
            rss[j].push_back(static_cast<double>(m.rss));
        }
    }
    auto imprimer = [n](const char* nom, const std::vector<std::vector<double>>& valeurs, const char* format) {
        std::printf("%s", nom);
        for (std::size_t j = 0; j < n; ++j)
            std::printf(format, Mediane(valeurs[j]));
        std::printf("\n");
    };
    imprimer("carte", carte, " %.2f");
    imprimer("fin", fin, " %.2f");
    imprimer("rss", rss, " %.0f");
    return 0;
}

// utime + stime of a process, in clock ticks.
long long Tops(pid_t pid)
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string ligne;
    if (!std::getline(f, ligne))
        Echec("cannot read /proc/PID/stat");
    // The command name, in parentheses, may hold blanks: count fields after its end.
    std::istringstream reste(ligne.substr(ligne.rfind(')') + 2));
    std::string champ;
    long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && reste >> champ; ++i) {
        if (i == 14)
            utime = std::stoll(champ);
        if (i == 15)
            stime = std::stoll(champ);
    }
    return utime + stime;
}

int Repos(int secondes, const std::string& programme)
{
    Ecoute ecoute;
    ecoute.FenetreAffichee();
    const Horloge::time_point debut = Horloge::now();
    Processus p = Lancer(programme);
    bool carte = false;
    while (!carte) {
        pollfd attente[2] = {{ecoute.Descripteur(), POLLIN, 0}, {p.pidfd, POLLIN, 0}};
        poll(attente, 2, 1000);
        if (attente[1].revents & POLLIN) {
            Attendre(p);
            Echec(programme + " ended before it was idle");
        }
        carte = ecoute.FenetreAffichee();
        if (Horloge::now() - debut > kDelaiMaximum)
            break;
    }
    if (!carte) {
        kill(p.pid, SIGKILL);
        Attendre(p);
        Echec(programme + " showed no window");
    }
    std::this_thread::sleep_for(std::chrono::seconds(1)); // the first frames
    const long long avant = Tops(p.pid);
    std::this_thread::sleep_for(std::chrono::seconds(secondes));
    const long long apres = Tops(p.pid);
    kill(p.pid, SIGKILL);
    Attendre(p);
    std::printf("repos %lld\n", apres - avant);
    return 0;
}

// Runs a tool (xdotool) to its end; false if it failed.
bool Outil(std::vector<std::string> arguments)
{
    std::vector<char*> argv;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int statut = 0;
    while (waitpid(pid, &statut, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
}

int Quitter(int essais, const std::string& programme)
{
    Ecoute ecoute;
    std::vector<double> fenetre, fin;
    for (int i = 0; i < essais; ++i) {
        ecoute.FenetreAffichee();
        const Horloge::time_point debut = Horloge::now();
        Processus p = Lancer(programme);
        bool carte = false;
        while (!carte && Horloge::now() - debut < kDelaiMaximum) {
            pollfd attente[1] = {{ecoute.Descripteur(), POLLIN, 0}};
            poll(attente, 1, 1000);
            carte = ecoute.FenetreAffichee();
        }
        std::this_thread::sleep_for(std::chrono::seconds(1)); // the first frames
        // The keyboard to the program's window, as a window manager gives it.
        if (!carte || !Outil({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(p.pid), ".", "windowfocus",
                              "--sync"})) {
            kill(p.pid, SIGKILL);
            Attendre(p);
            Echec(programme + " showed no window to give the keyboard to");
        }
        ecoute.FenetrePartie(); // forget what came before
        // From the start of the tool that presses the key: its own start (a few ms) is
        // counted, and the program may well be gone before the tool ends.
        const Horloge::time_point touche = Horloge::now();
        if (!Outil({"xdotool", "key", "F3"}))
            Echec("xdotool key F3 failed");
        bool partie = false, fini = false;
        while (!fini) {
            pollfd attente[2] = {{ecoute.Descripteur(), POLLIN, 0}, {p.pidfd, POLLIN, 0}};
            poll(attente, 2, 1000);
            const Horloge::time_point maintenant = Horloge::now();
            if (!partie && ecoute.FenetrePartie()) {
                partie = true;
                fenetre.push_back(Millisecondes(maintenant - touche));
            }
            if (attente[1].revents & POLLIN) {
                fini = true;
                fin.push_back(Millisecondes(maintenant - touche));
            }
            if (maintenant - touche > kDelaiMaximum) {
                kill(p.pid, SIGKILL);
                Attendre(p);
                Echec(programme + " did not end after F3");
            }
        }
        Attendre(p);
        if (!partie && ecoute.FenetrePartie())
            fenetre.push_back(fin.back());
    }
    std::printf("fenetre %.2f\nfin %.2f\n", fenetre.empty() ? -1.0 : Mediane(fenetre), Mediane(fin));
    return 0;
}

int Usage()
{
    std::fprintf(stderr, "usage: bench_chrono lancer ESSAIS PROGRAMME...\n"
                         "       bench_chrono repos SECONDES PROGRAMME\n"
                         "       bench_chrono quitter ESSAIS PROGRAMME\n");
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 3 && args[0] == "lancer") {
        const int essais = std::atoi(args[1].c_str());
        return essais > 0 ? Comparer(essais, {args.begin() + 2, args.end()}) : Usage();
    }
    if (args.size() == 3 && args[0] == "repos") {
        const int secondes = std::atoi(args[1].c_str());
        return secondes > 0 ? Repos(secondes, args[2]) : Usage();
    }
    if (args.size() == 3 && args[0] == "quitter") {
        const int essais = std::atoi(args[1].c_str());
        return essais > 0 ? Quitter(essais, args[2]) : Usage();
    }
    return Usage();
}
