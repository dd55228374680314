#include "app/App.h"

#include "VornVersion.h"
#include "app/DataFolders.h"
#include "app/GLOBAL_VARS.h"

#include <QStyleFactory>

App::App(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Vorn"));
    setApplicationVersion(QStringLiteral(VORN_VERSION));
    setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    setQuitOnLastWindowClosed(true);
}

void App::Event_Open()
{
    GLOBAL_VARS::gFoundFCB1010 = false;
    GLOBAL_VARS::gSetupSupportFolders();
}
