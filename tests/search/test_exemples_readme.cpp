// The README's examples of the analysis tool, run as they are written: what the tool
// prints must be the block under each command, so that the README cannot drift from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace vz::test {
namespace {

// How the README starts the tool, in a build made by ./scripts/test.
const std::string kInvite = "$ build/test/tools/analyse/voriko-zentap-analyse ";

struct Exemple {
    std::string ligne; // the command as written, for the messages
    std::vector<std::string> arguments;
    std::string sortie; // the lines under it, each ended by a newline
};

// The words of a command line as the shell splits these: blanks between words, double
// quotes around a word with blanks. Nothing when a quote is left open.
std::optional<std::vector<std::string>> Mots(const std::string& ligne)
{
    std::vector<std::string> mots;
    std::string mot;
    bool dansUnMot = false, entreGuillemets = false;
    for (char c : ligne) {
        if (c == '"') {
            entreGuillemets = !entreGuillemets;
            dansUnMot = true;
        } else if (c == ' ' && !entreGuillemets) {
            if (dansUnMot)
                mots.push_back(mot);
            mot.clear();
            dansUnMot = false;
        } else {
            mot += c;
            dansUnMot = true;
        }
    }
    if (entreGuillemets)
        return std::nullopt;
    if (dansUnMot)
        mots.push_back(mot);
    return mots;
}

// Every command of the tool in the README's shell blocks, with what follows it up to
// the end of the block or the next command.
std::vector<Exemple> Exemples(std::istream& readme)
{
    std::vector<Exemple> exemples;
    bool dansUnBloc = false, suite = false; // in a shell block; its lines follow our command
    for (std::string ligne; std::getline(readme, ligne);) {
        if (ligne.starts_with("```")) {
            dansUnBloc = !dansUnBloc;
            suite = false;
        } else if (!dansUnBloc) {
            continue;
        } else if (ligne.starts_with(kInvite)) {
            const auto mots = Mots(ligne.substr(kInvite.size()));
            suite = mots.has_value();
            if (mots)
                exemples.push_back({ligne, *mots, {}});
            else
                ADD_FAILURE() << "a quote left open: " << ligne;
        } else if (ligne.starts_with("$ ")) {
            suite = false; // another program: its lines are none of ours
        } else if (suite) {
            exemples.back().sortie += ligne + '\n';
        }
    }
    return exemples;
}

struct Sortie {
    int code = -1;
    std::string texte;
};

// Runs the tool with these arguments, no shell between; its standard output.
Sortie Analyser(const std::vector<std::string>& arguments)
{
    Sortie s;
    int tube[2];
    if (pipe(tube) != 0)
        return s;
    std::vector<std::string> mots{VZ_ANALYSE};
    mots.insert(mots.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& m : mots)
        argv.push_back(m.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, tube[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, tube[0]);
    posix_spawn_file_actions_addclose(&actions, tube[1]);
    pid_t pid = -1;
    const int erreur = posix_spawn(&pid, VZ_ANALYSE, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(tube[1]);
    if (erreur == 0) {
        char tampon[4096];
        for (ssize_t n; (n = read(tube[0], tampon, sizeof tampon)) != 0;) {
            if (n > 0)
                s.texte.append(tampon, static_cast<std::size_t>(n));
            else if (errno != EINTR)
                break;
        }
    }
    close(tube[0]);
    int statut = 0;
    if (erreur == 0 && waitpid(pid, &statut, 0) == pid && WIFEXITED(statut))
        s.code = WEXITSTATUS(statut);
    return s;
}

// Catches a README that shows what the tool printed long ago: each example run with its
// own arguments prints exactly the block under it. Only a budget in playouts makes the
// same game and the same review on every machine, so every example gives one; a review's
// example is run again on one thread and on three, as a machine with other cores runs it.
TEST(ExemplesDuReadme, LOutilImprimeCeQueLeReadmeMontre)
{
    std::ifstream readme(VZ_README);
    ASSERT_TRUE(readme) << VZ_README;
    const std::vector<Exemple> exemples = Exemples(readme);
    ASSERT_GE(exemples.size(), 2u) << "the search's example and the review's";
    bool revue = false;
    for (const Exemple& e : exemples) {
        const auto& a = e.arguments;
        const bool playouts = std::find(a.begin(), a.end(), "--playouts") != a.end();
        const bool secondes = std::find(a.begin(), a.end(), "--secondes") != a.end();
        EXPECT_TRUE(playouts && !secondes) << e.ligne << "\nonly --playouts alone gives the same output everywhere";
        const bool partie = std::find(a.begin(), a.end(), "--partie") != a.end();
        revue = revue || partie;
        ASSERT_FALSE(e.sortie.empty()) << e.ligne;

        const Sortie s = Analyser(a);
        EXPECT_EQ(s.code, 0) << e.ligne;
        EXPECT_EQ(s.texte, e.sortie) << e.ligne;
        if (partie) {
            for (const char* fils : {"1", "3"}) {
                std::vector<std::string> b = a;
                b.insert(b.end(), {"--fils", fils});
                EXPECT_EQ(Analyser(b).texte, e.sortie) << e.ligne << " --fils " << fils;
            }
        }
    }
    EXPECT_TRUE(revue) << "the README shows no review (--partie)";
}

} // namespace
} // namespace vz::test
