#include "app/App.h"
#include "app/CommandLine.h"
#include "app/DataCheck.h"
#include "mainwindow/mainWND.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace {
int print(std::FILE* stream, const QString& text, int status)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    return status;
}

// Whether everything printed to the stream has reached it.
bool reached(std::FILE* stream) { return std::fflush(stream) == 0 && !std::ferror(stream); }

// The exit status once the printed answer has gone out: an answer that could not be written (a full
// disk, a closed pipe) is a failure, said on stderr while that can still take it.
int delivered(int status)
{
    const int failed = status == 0 ? CommandLine::kFailureStatus : status;
    errno = 0;
    if (!reached(stdout)) {
        const int error = errno;
        std::fprintf(stderr, "vorn: unable to write to standard output%s%s\n", error ? ": " : "",
                     error ? std::strerror(error) : "");
        reached(stderr);
        return failed;
    }
    return reached(stderr) ? status : failed;
}

// The exit status of a choice answered by printing (help, version, a mistake); nothing otherwise.
std::optional<int> printed(const CommandLine::Choice& choice)
{
    switch (choice.action) {
    case CommandLine::Action::Help: return delivered(print(stdout, CommandLine::usage(), 0));
    case CommandLine::Action::Version: return delivered(print(stdout, CommandLine::version(), 0));
    case CommandLine::Action::Mistake: return delivered(print(stderr, choice.mistake, CommandLine::kMistakeStatus));
    case CommandLine::Action::CheckData:
    case CommandLine::Action::Run: break;
    }
    return std::nullopt;
}

CommandLine::DisplaySetting displaySetting(const QStringList& arguments)
{
    // Where Wayland's client library looks: the display named (wayland-0 when none is) in the
    // runtime folder, or a name that is a path as it stands.
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    const QString socket = wayland.isEmpty() ? QStringLiteral("wayland-0") : wayland;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const bool socketThere = QDir::isAbsolutePath(socket)
                                 ? QFileInfo::exists(socket)
                                 : !runtime.isEmpty() && QFileInfo::exists(QDir(runtime).filePath(socket));
    return {arguments, qEnvironmentVariable("QT_QPA_PLATFORM"), qEnvironmentVariable("DISPLAY"), wayland,
            socketThere || qEnvironmentVariableIsSet("WAYLAND_SOCKET")};
}

// Qt's X11 platform ends the program with an abort when the display it is given cannot be reached.
// While the application object connects, Qt's two warnings about that are held back, and its abort
// becomes one line and exit status 1; held warnings are told after all when the application object
// is made (another platform, tried in turn, took over).
class DisplayWatch {
public:
    DisplayWatch() { previous() = qInstallMessageHandler(&DisplayWatch::handle); }
    ~DisplayWatch()
    {
        qInstallMessageHandler(previous());
        for (const Held& held : heldBack()) {
            const QMessageLogContext context(held.file.constData(), held.line, held.function.constData(),
                                             held.category.constData());
            previous()(held.type, context, held.message);
        }
        heldBack().clear();
        unreachable().reset();
    }
    DisplayWatch(const DisplayWatch&) = delete;
    DisplayWatch& operator=(const DisplayWatch&) = delete;

private:
    struct Held {
        QtMsgType type;
        QByteArray file, function, category;
        int line;
        QString message;
    };
    static QtMessageHandler& previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static std::vector<Held>& heldBack()
    {
        static std::vector<Held> held;
        return held;
    }
    // The display Qt could not connect to, once it has said so.
    static std::optional<QString>& unreachable()
    {
        static std::optional<QString> name;
        return name;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        static const QLatin1String couldNotConnect("could not connect to display");
        const QLatin1String category(context.category ? context.category : "");
        if (type == QtWarningMsg && category == QLatin1String("qt.qpa.xcb") && message.startsWith(couldNotConnect))
            unreachable() = message.mid(couldNotConnect.size()).trimmed();
        if (type == QtFatalMsg && unreachable()) {
            std::fputs(CommandLine::unreachableDisplay(*unreachable()).toLocal8Bit().constData(), stderr);
            // Nothing is torn down: the application object is half made.
            std::_Exit(CommandLine::kFailureStatus);
        }
        if (unreachable() && category.startsWith(QLatin1String("qt.qpa."))) {
            heldBack().push_back({type, context.file, context.function, context.category, context.line, message});
            return;
        }
        previous()(type, context, message);
    }
};
} // namespace

int main(int argc, char** argv)
{
    // A reader that has gone (`vorn --help | true`) makes the answer's write fail with EPIPE, said
    // like any failed write, rather than end the program unheard. The window gets back what Vorn
    // was started with, since the programs it starts (the browser, the mail program) inherit it.
    const auto startedWith = std::signal(SIGPIPE, SIG_IGN);
    // Everything but opening the window is answered before the application object exists: that
    // object needs a display, which a build server or an ssh session does not have.
    QStringList given;
    for (int i = 1; i < argc; ++i)
        given << QString::fromLocal8Bit(argv[i]);
    const CommandLine::Choice early = CommandLine::parse(CommandLine::withoutQtOptions(given));
    if (const std::optional<int> status = printed(early))
        return *status;
    if (early.action == CommandLine::Action::CheckData) {
        // Only looks at the bundled files and says what it found, so an install can be checked;
        // the application object only tells it where the program lies.
        QCoreApplication core(argc, argv);
        return delivered(DataCheck::run());
    }
    // Without a display Qt would end the program with an abort.
    if (const QString line = CommandLine::noDisplay(displaySetting(given)); !line.isEmpty())
        return delivered(print(stderr, line, CommandLine::kFailureStatus));

    auto watch = std::make_optional<DisplayWatch>();
    App app(argc, argv);
    watch.reset();
    // What is left once Qt has taken its own options: one that it did not take after all (an X11
    // option on another platform) is judged as Vorn's.
    const CommandLine::Choice choice = CommandLine::parse(App::arguments().mid(1));
    if (const std::optional<int> status = printed(choice))
        return *status;
    if (choice.action == CommandLine::Action::CheckData)
        return delivered(DataCheck::run());
    std::signal(SIGPIPE, startedWith);
    // Decoded while the data folders are set up and the window is made.
    mainWND::readFirstPicturesAhead();
    app.Event_Open();
    mainWND::open();
    return app.exec();
}
