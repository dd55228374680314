#include "app/App.h"

#include "VornVersion.h"
#include "app/DataCheck.h"
#include "app/DataFolders.h"
#include "app/FileIconEngine.h"
#include "app/GLOBAL_VARS.h"
#include "app/WholeFile.h"
#include "platform/Paths.h"
#include "platform/UserInteraction.h"

#include <QDir>
#include <QIcon>
#include <QStyleFactory>

App::App(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // Before anything is written, the reference lists seeded at start included.
    WholeFile::catchFileSizeSignal();
    setApplicationName(QStringLiteral("Vorn"));
    setApplicationVersion(QStringLiteral(VORN_VERSION));
    setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    setQuitOnLastWindowClosed(true);
    // Ties the windows to the desktop entry, whose icon and name the desktop then shows.
    setDesktopFileName(QStringLiteral(VORN_APP_ID));
    // Every size, each decoded only when the desktop asks for it, not before the first window.
    std::map<int, QString> files;
    const QDir data(Paths::resourcesFolder());
    for (const int size : Paths::kIconSizes)
        files[size] = data.filePath(Paths::iconFile(size));
    setWindowIcon(QIcon(new FileIconEngine(std::move(files))));
}

void App::Event_Open()
{
    GLOBAL_VARS::gFoundFCB1010 = false;
    // Reported once, at start, in one box; what failed is tried again at the next start.
    QStringList problems = GLOBAL_VARS::gSetupSupportFolders();
    // A damaged install is named rather than shown as made-up presets or empty buttons.
    if (const QString damaged = DataCheck::startMessage(DataCheck::checkAtStart(Paths::resourcesFolder()));
        !damaged.isEmpty())
        problems << damaged;
    if (!problems.isEmpty())
        UI::message(nullptr, problems.join(QLatin1Char('\n')));
}
