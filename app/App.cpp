#include "app/App.h"

#include "VornVersion.h"
#include "app/DataFolders.h"
#include "app/GLOBAL_VARS.h"
#include "app/WholeFile.h"
#include "platform/UserInteraction.h"

#include <QStyleFactory>

App::App(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // Before anything is written, the reference lists seeded at start included.
    WholeFile::ignoreFileSizeSignal();
    setApplicationName(QStringLiteral("Vorn"));
    setApplicationVersion(QStringLiteral(VORN_VERSION));
    setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    setQuitOnLastWindowClosed(true);
}

void App::Event_Open()
{
    GLOBAL_VARS::gFoundFCB1010 = false;
    // Reported once, at start; what failed is tried again at the next start.
    if (const QStringList problems = GLOBAL_VARS::gSetupSupportFolders(); !problems.isEmpty())
        UI::message(nullptr, problems.join(QLatin1Char('\n')));
}
