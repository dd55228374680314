#include "app/App.h"

#include "VornVersion.h"

#include <QStyleFactory>

App::App(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Vorn"));
    setApplicationVersion(QStringLiteral(VORN_VERSION));
    setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    setQuitOnLastWindowClosed(true);
}
