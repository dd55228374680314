#include "app/App.h"

#include "VornVersion.h"
#include "app/DataCheck.h"
#include "app/DataFolders.h"
#include "app/FileIconEngine.h"
#include "app/GLOBAL_VARS.h"
#include "app/Pictures.h"
#include "app/WholeFile.h"
#include "platform/Paths.h"
#include "platform/UserInteraction.h"

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QStyleFactory>
#include <QTimer>
#include <QWindow>

#include <fontconfig/fontconfig.h>

#include <functional>
#include <future>
#include <map>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Runs a piece of start-up work once the first window is on screen, after its expose is handled:
// the window is mapped and its first paint on its way.
class OnceOnScreen : public QObject {
public:
    OnceOnScreen(QObject* parent, std::function<void()> work)
        : QObject(parent)
        , work_(std::move(work))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Expose || !watched->isWindowType() || !static_cast<QWindow*>(watched)->isExposed())
            return false;
        QCoreApplication::instance()->removeEventFilter(this);
        QTimer::singleShot(0, parent(), std::move(work_));
        deleteLater();
        return false;
    }

private:
    std::function<void()> work_;
};

// What the start's file work found: the problems to name, and the pictures it decoded to check them.
struct StartFindings {
    QStringList problems;
    std::vector<std::pair<QString, QImage>> pictures;
};

// The start's file work (Event_Open), until the window takes its answer.
std::future<StartFindings>& startWork()
{
    static std::future<StartFindings> work;
    return work;
}

std::thread& fontSettingsReader()
{
    static std::thread reader;
    return reader;
}

// The system's font settings are read on a thread of their own while the QApplication part
// connects to the display: the first text the window measures would otherwise wait for them, and
// Qt's own look then finds them loaded. Gives argc back, so it runs before that part is made.
int& readFontSettingsAhead(int& argc)
{
    fontSettingsReader() = std::thread([] { FcInit(); });
    return argc;
}

} // namespace

App::App(int& argc, char** argv)
    : QApplication(readFontSettingsAhead(argc), argv)
{
    fontSettingsReader().join();
    // Before anything is written, the reference lists seeded at start included.
    WholeFile::catchFileSizeSignal();
    setApplicationName(QStringLiteral("Vorn"));
    setApplicationVersion(QStringLiteral(VORN_VERSION));
    setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    setQuitOnLastWindowClosed(true);
    // Ties the windows to the desktop entry, whose icon and name the desktop then shows.
    setDesktopFileName(QStringLiteral(VORN_APP_ID));
    giveWindowIconOnceOnScreen();
}

void App::onceOnScreen(std::function<void()> work)
{
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new OnceOnScreen(app, std::move(work)));
}

void App::giveWindowIconOnceOnScreen()
{
    // X carries a window's icon as a property holding every size, which Qt fills when it makes the
    // window: an icon given earlier would have all its files decoded before the first window
    // appears. Given afterwards, it reaches every window already made and every later one; each
    // size is still read only when asked for, so a desktop that shows none reads none.
    onceOnScreen([] {
        std::map<int, QString> files;
        const QDir data(Paths::resourcesFolder());
        for (const int size : Paths::kIconSizes)
            files[size] = data.filePath(Paths::iconFile(size));
        QApplication::setWindowIcon(QIcon(new FileIconEngine(std::move(files))));
    });
}

void App::Event_Open()
{
    GLOBAL_VARS::gFoundFCB1010 = false;
    // Setting up the data folders (each seeded list is synced to disk) and checking the bundled
    // files only touch files: they run on a thread of their own while the window is built, and the
    // window waits for them before it reads the folders (finishOpen). The program's folder is
    // looked up here, as Qt caches it on first use. The pictures are decoded whole to be checked: those
    // already being read ahead are taken from there, the others handed to the window once checked.
    const QString resources = Paths::resourcesFolder();
    startWork() = std::async(std::launch::async, [resources, ahead = Pictures::readingAheadNow()] {
        StartFindings found;
        // Reported once, at start, in one box; what failed is tried again at the next start.
        found.problems = GLOBAL_VARS::gSetupSupportFolders();
        // A damaged install is named rather than shown as made-up presets or empty buttons.
        const QString damaged = DataCheck::startMessage(DataCheck::checkAtStart(resources, ahead, &found.pictures));
        if (!damaged.isEmpty())
            found.problems << damaged;
        return found;
    });
}

void App::finishOpen()
{
    if (!startWork().valid())
        return;
    StartFindings found = startWork().get();
    Pictures::takeDecoded(std::move(found.pictures));
    if (!found.problems.isEmpty())
        UI::message(nullptr, found.problems.join(QLatin1Char('\n')));
}
