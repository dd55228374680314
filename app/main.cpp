#include "app/App.h"
#include "app/CommandLine.h"
#include "app/DataCheck.h"
#include "mainwindow/mainWND.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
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
    CommandLine::DisplayEnvironment environment;
    environment.variable = [](const char* name) { return qEnvironmentVariable(name); };
    environment.exists = [](const QString& path) { return QFileInfo::exists(path); };
    environment.files = [](const QString& folder) { return QDir(folder).entryList(QDir::Files); };
    environment.qtPluginFolder = QLibraryInfo::path(QLibraryInfo::PluginsPath);
    // Where the program really lies, as Qt finds it: argv[0] may be a bare name found on PATH.
    environment.programFolder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    return CommandLine::displaySetting(arguments, environment);
}

// Qt's X11 platform ends the program with an abort when the display it is given cannot be reached,
// or when there is none after Wayland came to nothing. While the application object connects, its
// messages are held back, and that abort becomes one line and exit status 1; held
// warnings are told after all when the application object is made (a platform took over).
class DisplayWatch {
public:
    DisplayWatch() { previous() = qInstallMessageHandler(&DisplayWatch::handle); }
    ~DisplayWatch()
    {
        qInstallMessageHandler(previous());
        tellHeld();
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
    static CommandLine::WaylandTry& wayland()
    {
        static CommandLine::WaylandTry tried = CommandLine::WaylandTry::NotTried;
        return tried;
    }
    static void tellHeld()
    {
        for (const Held& held : heldBack()) {
            const QMessageLogContext context(held.file.constData(), held.line, held.function.constData(),
                                             held.category.constData());
            previous()(held.type, context, held.message);
        }
        heldBack().clear();
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        static const QLatin1String couldNotConnect("could not connect to display");
        const QLatin1String category(context.category ? context.category : "");
        if (type == QtWarningMsg && category == QLatin1String("qt.qpa.xcb") && message.startsWith(couldNotConnect))
            unreachable() = message.mid(couldNotConnect.size()).trimmed();
        if (category == QLatin1String("qt.qpa.plugin")) {
            if (message.startsWith(QLatin1String("Could not find the Qt platform plugin \"wayland")))
                wayland() = CommandLine::WaylandTry::PluginMissing;
            else if (message.startsWith(QLatin1String("Could not load the Qt platform plugin \"wayland")))
                wayland() = CommandLine::WaylandTry::Failed;
        }
        if (type == QtFatalMsg && unreachable()) {
            const QString line = unreachable()->isEmpty()
                                     ? CommandLine::noDisplayAfterTrying(qEnvironmentVariable("WAYLAND_DISPLAY"), wayland())
                                     : CommandLine::unreachableDisplay(*unreachable());
            std::fputs(line.toLocal8Bit().constData(), stderr);
            // Nothing is torn down: the application object is half made.
            std::_Exit(CommandLine::kFailureStatus);
        }
        // Every word is held until it is known whether a display was found: where none was, one
        // line says why, in place of each platform's own (Wayland's are not all in its category).
        if (type != QtFatalMsg) {
            heldBack().push_back({type, context.file, context.function, context.category, context.line, message});
            return;
        }
        if (type == QtFatalMsg)
            tellHeld();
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
    // Without a display Qt would end the program with an abort. VORN_WITHOUT_DISPLAY=offscreen (as
    // ./run sets it) starts offscreen instead, exactly where the window would have no display.
    std::vector<char*> arguments(argv, argv + argc);
    const CommandLine::DisplaySetting setting = displaySetting(given);
    if (const QString line = CommandLine::noDisplay(setting); !line.isEmpty()) {
        if (qEnvironmentVariable("VORN_WITHOUT_DISPLAY") != QLatin1String("offscreen"))
            return delivered(print(stderr, line, CommandLine::kFailureStatus));
        print(stderr, CommandLine::startingOffscreen(setting), 0);
        static char platformOption[] = "-platform";
        static char offscreen[] = "offscreen";
        arguments.insert(arguments.end(), {platformOption, offscreen});
    }
    arguments.push_back(nullptr);
    argc = static_cast<int>(arguments.size()) - 1;
    argv = arguments.data();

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
