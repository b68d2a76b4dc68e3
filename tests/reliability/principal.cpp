// Test main for the headless reliability tests: a mount namespace of their own, then the tests.
#include "montage.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Before anything can start a thread.
    vz::test::EntrerEspaceMontagePrive();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
