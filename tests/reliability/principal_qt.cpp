// Test main for the reliability tests with windows: own mounts, then the application, offscreen by default.
#include "montage.h"

#include "platform/application.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    // Before Qt can start a thread.
    vz::test::EntrerEspaceMontagePrive();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    vz::PreparerApplication(application);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
