// A worker's lower priority: its own, and never the interface thread's.
#include "platform/fil_de_fond.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace vz::test {
namespace {

int Nice() { return getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())); }

// Catches a call that lowers the whole process (the interface thread with it), or nothing.
TEST(FilDeFond, SeulLeFilQuiCedeBaisse)
{
    const int avant = Nice();
    int fil = avant;
    bool cede = false;
    std::thread([&] {
        cede = CederLaPriorite();
        fil = Nice();
    }).join();
    ASSERT_TRUE(cede);
    EXPECT_EQ(fil, avant + 10 > 19 ? 19 : avant + 10);
    EXPECT_EQ(Nice(), avant) << "the calling process as a whole was lowered";
    // A thread started afterwards starts from the process's priority, not the worker's.
    int suivant = -100;
    std::thread([&] { suivant = Nice(); }).join();
    EXPECT_EQ(suivant, avant);
}

} // namespace
} // namespace vz::test
