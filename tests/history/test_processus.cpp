// Whether the program that opened a game still runs, as the store judges it at start-up.
#include "history/processus.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vz::test {
namespace {

char EtatDe(int pid)
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const auto parenthese = stat.rfind(')');
    return parenthese == std::string::npos || parenthese + 2 >= stat.size() ? '?' : stat[parenthese + 2];
}

// A game's program killed but not yet reaped by its parent (a zombie keeps its pid and its
// start time) runs no more: its game must be closed as interrupted at the next start,
// not kept open for good.
TEST(Processus, UnProgrammeMortMaisPasEncoreRecueilliNeTournePlus)
{
    int tube[2];
    ASSERT_EQ(::pipe(tube), 0);
    const pid_t enfant = ::fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
        ::close(tube[1]);
        char c;
        [[maybe_unused]] const auto lu = ::read(tube[0], &c, 1); // until the parent lets go
        ::_exit(0);
    }
    ::close(tube[0]);
    const std::string lancement = historique::LancementDe(enfant);
    ASSERT_FALSE(lancement.empty());
    EXPECT_TRUE(historique::ProcessusVivant(enfant, lancement));

    ::close(tube[1]); // the child ends, and stays a zombie until waited for
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (EtatDe(enfant) != 'Z' && std::chrono::steady_clock::now() < limite)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(EtatDe(enfant), 'Z');
    EXPECT_FALSE(historique::ProcessusVivant(enfant, lancement));
    EXPECT_FALSE(historique::ProcessusVivant(enfant, ""));

    int statut = 0;
    ASSERT_EQ(::waitpid(enfant, &statut, 0), enfant);
}

} // namespace
} // namespace vz::test
