// Start-up: the time from starting the program to its first window, measured side by side with a
// bare Qt program that shows one empty window of the same size. Each run starts a fresh process,
// so dynamic linking, the application object (with the window icon), the data-folder tree and the
// main window are all counted.
//
// BM_FirstMapUnderX is the figure that matters: what users see is the window on an X server. It
// starts its own Xvfb, then takes turns with the bare window, the real program (bin/vorn beside
// this benchmark) and the main window on the virtual MIDI network, each run in a fresh home folder
// as a new user starts, and times each from starting the process to the server's MapNotify of its
// first window, watched from this process's own X connection. The children find a session bus as
// in a desktop session (this process's own, or a dbus-daemon started for the run; session_bus
// says whether they had one). The counters give the medians and
// their ratios to the bare window; text_ms is the bare window with one label and one popup, the
// least any window with words in it costs. Without Xvfb (Debian package xvfb) or without libxcb at build
// time it is skipped with a message; the offscreen pair below still runs.
// BM_FirstWindow*Offscreen run the main window through the test harness on Qt's offscreen platform,
// where no window icon is ever asked for; for a count of instructions, run one child under callgrind:
//   valgrind --tool=callgrind build/bin/vorn_bench_startup --first-window=vorn
//   valgrind --tool=callgrind build/bin/vorn_bench_startup --first-window=bare
// Wall time on a shared machine is noisy: compare figures taken in one run, before and after a change.

#include "app/App.h"
#include "mainwindow/mainWND.h"
#include "tests/support/VornHarness.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <benchmark/benchmark.h>

#ifdef VORN_BENCH_XCB
#include <xcb/xcb.h>
#endif

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ctime>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

const char* programPath = nullptr;

// Shows the window, lets the first paint happen and ends the process there: what comes after the
// first window is not part of the start.
[[noreturn]] void showAndEnd(QWidget* window)
{
    window->show();
    const bool exposed = QTest::qWaitForWindowExposed(window);
    QCoreApplication::processEvents();
    std::_Exit(exposed ? 0 : 1);
}

// The child: Vorn's own start as main() runs it, on a MIDI network without ports and a scripted
// user, so no box waits for an answer.
[[noreturn]] void vornFirstWindow(int argc, char** argv)
{
    App app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    VornHarness harness({.withFcb = false, .prepare = {}});
    mainWND::readFirstPicturesAhead();
    app.Event_Open();
    showAndEnd(harness.open());
}

[[noreturn]] void bareFirstWindow(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(932, 560); // about the main window's size, menu bar included
    showAndEnd(&window);
}

// The bare window with one label and one popup in Vorn's style: what any window that shows text
// pays on top of the bare one (the font list read, a face loaded, the accessibility bridge).
[[noreturn]] void textFirstWindow(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QWidget window;
    window.resize(932, 560);
    auto* label = new QLabel(QStringLiteral("Program Change"), &window);
    label->move(10, 10);
    auto* popup = new QComboBox(&window);
    popup->addItem(QStringLiteral("1"));
    popup->move(10, 40);
    showAndEnd(&window);
}

void runChild(benchmark::State& state, const char* which)
{
    const std::string option = std::string("--first-window=") + which;
    char* args[] = {const_cast<char*>(programPath), const_cast<char*>(option.c_str()), nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, programPath, nullptr, nullptr, args, environ) != 0) {
            state.SkipWithError("cannot start the child");
            return;
        }
        int status = 0;
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the child did not show its window");
            return;
        }
    }
}

void BM_FirstWindowBareQtOffscreen(benchmark::State& state) { runChild(state, "bare"); }
BENCHMARK(BM_FirstWindowBareQtOffscreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_FirstWindowVornOffscreen(benchmark::State& state) { runChild(state, "vorn"); }
BENCHMARK(BM_FirstWindowVornOffscreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

#ifdef VORN_BENCH_XCB

double now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// A server of this run's own that writes one line (its display number, its address) on a pipe
// once it takes connections; "{fd}" in an argument stands for the pipe's number. Ended with the run.
class Server {
public:
    Server() = default;
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;
    ~Server()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    // The line the server wrote; empty, with why in `why`, when it could not be started or wrote
    // nothing within 10 s.
    std::string start(std::vector<std::string> arguments, const char* package, std::string& why)
    {
        const std::string& program = arguments.front();
        int ready[2];
        if (pipe(ready) != 0) {
            why = "no pipe for " + program;
            return {};
        }
        std::vector<char*> args;
        for (std::string& a : arguments) {
            if (const std::size_t at = a.find("{fd}"); at != std::string::npos)
                a.replace(at, 4, std::to_string(ready[1]));
            args.push_back(a.data());
        }
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, ready[0]);
        // Its chatter is not ours to show.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(ready[1]);
        if (spawned != 0) {
            close(ready[0]);
            pid_ = 0;
            why = program + " cannot be started (" + std::strerror(spawned) + "); it is in Debian's package " + package;
            return {};
        }
        std::string line;
        pollfd p{ready[0], POLLIN, 0};
        char c = 0;
        while (poll(&p, 1, 10000) == 1 && read(ready[0], &c, 1) == 1 && c != '\n')
            line += c;
        close(ready[0]);
        if (line.empty())
            why = program + " started but wrote nothing within 10 s";
        return line;
    }

private:
    pid_t pid_ = 0;
};

// The session bus the children find, as in a desktop session: without one, Qt's accessibility
// bridge makes the first widgets wait while the D-Bus library tries to start a bus of its own.
// The bench's own bus when it has one; else a dbus-daemon for this run; else none, and the figures
// include that wait.
class SessionBus {
public:
    // Empty when the children have a bus; else why they do not.
    std::string start()
    {
        if (const char* given = std::getenv("DBUS_SESSION_BUS_ADDRESS"); given && *given) {
            address_ = given;
            return {};
        }
        std::string why;
        address_ = daemon_.start({"dbus-daemon", "--session", "--nofork", "--print-address={fd}"}, "dbus-daemon", why);
        return why;
    }

    const std::string& address() const { return address_; }

private:
    Server daemon_;
    std::string address_;
};

// The environment of a child on the X server: the display, Qt's X platform, the session bus, and
// for the real program a home of its own, so every run starts as a new user does.
class ChildEnvironment {
public:
    ChildEnvironment(const std::string& display, const std::string& bus, const std::string& home)
    {
        static constexpr std::string_view replaced[] = {"DISPLAY=", "QT_QPA_PLATFORM=", "HOME=", "XDG_CONFIG_HOME=",
                                                        "XDG_DATA_HOME=", "XDG_CACHE_HOME=", "XDG_STATE_HOME=",
                                                        "WAYLAND_DISPLAY=", "DBUS_SESSION_BUS_ADDRESS="};
        for (char** e = environ; *e; ++e) {
            const std::string_view entry(*e);
            if (std::none_of(std::begin(replaced), std::end(replaced), [&](std::string_view r) { return entry.starts_with(r); }))
                texts_.emplace_back(entry);
        }
        texts_.push_back("DISPLAY=" + display);
        texts_.emplace_back("QT_QPA_PLATFORM=xcb");
        if (!bus.empty())
            texts_.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus);
        texts_.push_back("HOME=" + home);
        for (std::string& t : texts_)
            pointers_.push_back(t.data());
        pointers_.push_back(nullptr);
    }
    char** get() { return pointers_.data(); }

private:
    std::vector<std::string> texts_;
    std::vector<char*> pointers_;
};

// An Xvfb of this run's own, on the first free display number, with no window manager.
class XServer {
public:
    XServer() = default;
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    ~XServer()
    {
        if (connection_)
            xcb_disconnect(connection_);
    }

    // Empty when the server runs and answers; else why it does not.
    std::string start()
    {
        std::string why;
        // Xvfb writes its display number once it takes connections.
        const std::string number = xvfb_.start(
            {"Xvfb", "-displayfd", "{fd}", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"}, "xvfb", why);
        if (number.empty())
            return why;
        display_ = ":" + number;
        connection_ = xcb_connect(display_.c_str(), nullptr);
        if (xcb_connection_has_error(connection_))
            return "cannot connect to Xvfb on " + display_;
        // Every window mapped on the root window is reported here, the first one of each child with it.
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, screen->root, XCB_CW_EVENT_MASK, &mask);
        free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        return {};
    }

    const std::string& display() const { return display_; }
    void setSessionBus(std::string address) { bus_ = std::move(address); }
    bool hasSessionBus() const { return !bus_.empty(); }

    // Starts the program with the arguments and returns the seconds until the server maps its first
    // window; nothing when it ends or shows nothing within 20 s.
    std::optional<double> timeToFirstMap(std::vector<std::string> arguments)
    {
        drainEvents();
        QTemporaryDir home;
        ChildEnvironment environment(display_, bus_, home.path().toStdString());
        std::vector<char*> args;
        for (std::string& a : arguments)
            args.push_back(a.data());
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        const double started = now();
        pid_t child = 0;
        const int spawned = posix_spawn(&child, args[0], &actions, nullptr, args.data(), environment.get());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            return std::nullopt;
        std::optional<double> mapped;
        bool ended = false;
        pollfd p{xcb_get_file_descriptor(connection_), POLLIN, 0};
        for (;;) {
            // Looked at before the events, so a child that maps its window and ends at once is
            // still seen mapping it.
            ended = waitpid(child, nullptr, WNOHANG) == child;
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const bool map = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
                free(event);
                if (map && !mapped)
                    mapped = now() - started;
            }
            if (mapped || ended || xcb_connection_has_error(connection_) || now() - started > 20.0)
                break;
            poll(&p, 1, 50);
        }
        if (!ended) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
        return mapped;
    }

private:
    void drainEvents()
    {
        free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
            free(event);
    }

    Server xvfb_;
    std::string display_;
    std::string bus_;
    xcb_connection_t* connection_ = nullptr;
};

XServer* xServer = nullptr;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string vornPath()
{
    const std::string self(programPath);
    const std::size_t slash = self.rfind('/');
    return (slash == std::string::npos ? std::string() : self.substr(0, slash + 1)) + "vorn";
}

// Each iteration starts the four in turn, the order rotated every time so that none always runs
// first or last; the reported time is the main window's, the counters the medians in milliseconds
// and their ratios to the bare window.
void BM_FirstMapUnderX(benchmark::State& state)
{
    const std::vector<std::vector<std::string>> children{
        {programPath, "--first-window=bare"},
        // The program as users start it: on a machine without the ALSA sequencer its first window
        // is the box that says so, shown once the main window is built.
        {vornPath()},
        // The main window, on the virtual MIDI network: what a machine with the sequencer shows first.
        {programPath, "--first-window=vorn"},
        {programPath, "--first-window=text"},
    };
    constexpr std::size_t kBare = 0, kProgram = 1, kWindow = 2, kText = 3;
    // The first client of a fresh server and a cold page cache are not what a user sees.
    for (const auto& child : children)
        xServer->timeToFirstMap(child);
    std::array<std::vector<double>, 4> times;
    std::size_t first = 0;
    for (auto _ : state) {
        for (std::size_t k = 0; k < children.size(); ++k) {
            const std::size_t which = (first + k) % children.size();
            const std::optional<double> t = xServer->timeToFirstMap(children[which]);
            if (!t) {
                state.SkipWithError(("no window of " + children[which].back() + " was mapped within 20 s").c_str());
                return;
            }
            times[which].push_back(*t);
        }
        first = (first + 1) % children.size();
        state.SetIterationTime(times[kWindow].back());
    }
    const double bare = median(times[kBare]) * 1e3;
    const double program = median(times[kProgram]) * 1e3;
    const double window = median(times[kWindow]) * 1e3;
    state.counters["bare_ms"] = bare;
    state.counters["program_ms"] = program;
    state.counters["window_ms"] = window;
    state.counters["program_per_bare"] = program / bare;
    state.counters["window_per_bare"] = window / bare;
    const double text = median(times[kText]) * 1e3;
    state.counters["text_ms"] = text;
    state.counters["text_per_bare"] = text / bare;
    state.counters["session_bus"] = xServer->hasSessionBus() ? 1 : 0;
}

#endif

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 2) {
        const std::string_view option(argv[1]);
        if (option == "--first-window=vorn")
            vornFirstWindow(argc, argv);
        if (option == "--first-window=bare")
            bareFirstWindow(argc, argv);
        if (option == "--first-window=text")
            textFirstWindow(argc, argv);
    }
    programPath = argv[0];
    benchmark::Initialize(&argc, argv);
#ifdef VORN_BENCH_XCB
    XServer server;
    SessionBus bus;
    if (const std::string why = server.start(); why.empty()) {
        xServer = &server;
        if (const std::string noBus = bus.start(); noBus.empty())
            server.setSessionBus(bus.address());
        else
            std::fprintf(stderr, "BM_FirstMapUnderX runs without a session bus: %s.\n", noBus.c_str());
        benchmark::RegisterBenchmark("BM_FirstMapUnderX", BM_FirstMapUnderX)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(25);
    } else {
        std::fprintf(stderr, "BM_FirstMapUnderX skipped: %s.\n", why.c_str());
    }
#else
    std::fprintf(stderr, "BM_FirstMapUnderX skipped: built without libxcb (Debian package libxcb1-dev).\n");
#endif
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
