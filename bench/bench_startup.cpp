// Start-up: the time from starting the program to its first window on screen, measured side by
// side with a bare Qt program that shows one empty window of the same size. Each iteration starts a
// fresh process, so dynamic linking, the application object (with the window icon), the data-folder
// tree and the main window are all counted; both run offscreen.
// Goal: start-up does no work the first window does not need (the window icon's files, for one, are
// read when the desktop asks for a size); compare both figures before and after a change to start-up.
// Wall time on a shared machine is noisy: for a count of instructions, run one child under callgrind:
//   valgrind --tool=callgrind build/bin/vorn_bench_startup --first-window=vorn
//   valgrind --tool=callgrind build/bin/vorn_bench_startup --first-window=bare

#include "app/App.h"
#include "tests/support/VornHarness.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/wait.h>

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

void BM_FirstWindowBareQt(benchmark::State& state) { runChild(state, "bare"); }
BENCHMARK(BM_FirstWindowBareQt)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_FirstWindowVorn(benchmark::State& state) { runChild(state, "vorn"); }
BENCHMARK(BM_FirstWindowVorn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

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
    }
    programPath = argv[0];
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
