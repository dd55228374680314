// main() of the window tests: one QApplication, offscreen unless a display is asked for.
// The whole run has a home of its own in a temporary folder, so no test can write into the
// real home, config or data folder, whatever the environment names.

#include "app/App.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    qputenv("HOME", QFile::encodeName(home.path()));
    for (const char* xdg : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qunsetenv(xdg);
    QStandardPaths::setTestModeEnabled(true);
    App app(argc, argv);
    return RUN_ALL_TESTS();
}
