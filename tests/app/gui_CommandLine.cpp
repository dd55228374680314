// The program's command line, run as a user runs it: the built `vorn` beside this test program.

#include "VornVersion.h"
#include "app/DataFolders.h"
#include "app/Pictures.h"
#include "device/DefaultImage.h"
#include "tests/support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <iostream>

#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace {

QString builtProgram() { return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vorn")); }

struct Finished {
    int status = -1;
    QString out;
    QString err;
};

// Runs the program with the arguments; with display false nothing it could show a window on is
// named (no display, no Wayland, no Qt platform). `setUp` may change the process and its
// environment before it starts.
Finished run(const QString& program, const QStringList& arguments, bool display,
             const std::function<void(QProcess&, QProcessEnvironment&)>& setUp = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    if (display)
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (setUp)
        setUp(p, env);
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    Finished r;
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.status = p.exitCode();
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}


} // namespace

// `vorn --check-data` in an installed tree with one file taken away or spoilt: its exit status says
// so, as an install script reads it.
TEST(CommandLine, CheckDataExitsNonZeroOnAMissingOrSpoiltFile)
{
    const QString picture = QString::fromUtf8(Pictures::kTable[0].file);
    const QString image = QString::fromUtf8(DefaultImage::kFileName);
    const QString list = QString::fromUtf8(DataFolders::kBuiltInLists[0].resourceFile);
    struct Case {
        const char* what;
        QString file; // relative to share/vorn; empty: nothing spoilt
        std::function<bool(const QString& path)> spoil;
        int status;
    } cases[] = {
        {"a whole tree", {}, {}, 0},
        {"default image missing", image, [](const QString& path) { return QFile::remove(path); }, 1},
        {"default image cut to 100 bytes", image, [](const QString& path) { return QFile::resize(path, 100); }, 1},
        {"picture missing", picture, [](const QString& path) { return QFile::remove(path); }, 1},
        {"list cut short", list, [](const QString& path) { return QFile::resize(path, 40); }, 1},
        {"help page missing", QStringLiteral("Help/Vorn_Help.html"),
         [](const QString& path) { return QFile::remove(path); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir prefix;
        ASSERT_TRUE(prefix.isValid());
        const QString program = prefix.filePath(QStringLiteral("bin/vorn"));
        ASSERT_TRUE(QDir().mkpath(prefix.filePath(QStringLiteral("bin"))));
        ASSERT_TRUE(QFile::copy(builtProgram(), program));
        const QString data = installData(prefix.path());
        ASSERT_FALSE(data.isEmpty());
        const QString spoilt = QDir(data).filePath(c.file);
        if (c.spoil) {
            ASSERT_TRUE(c.spoil(spoilt));
        }
        const Finished r = run(program, {QStringLiteral("--check-data")}, true);
        EXPECT_EQ(r.status, c.status) << r.err.toStdString();
        if (c.status == 0) {
            EXPECT_TRUE(r.out.startsWith(QStringLiteral("Vorn finds its pictures, lists and help page whole in ")));
            EXPECT_FALSE(r.err.contains(QStringLiteral("vorn: "))) << r.err.toStdString();
        } else {
            EXPECT_TRUE(r.err.contains(spoilt)) << "the file is named: " << r.err.toStdString();
        }
    }
}

// --help, --version, --check-data and a mistake answer without a window, so also where there is no
// display and no Qt platform is named; anything Vorn does not know is named on stderr with status 2,
// and Qt's own options still pass.
TEST(CommandLine, HelpVersionAndMistakes)
{
    struct Case {
        const char* what;
        QStringList arguments;
        bool display;
        int status;
        QString out; // what stdout begins with
        QString err; // what stderr holds (Qt may add its own warnings)
    } cases[] = {
        {"--help", {QStringLiteral("--help")}, false, 0, QStringLiteral("Usage: vorn [OPTION]\n"), {}},
        {"-h", {QStringLiteral("-h")}, false, 0, QStringLiteral("Usage: vorn [OPTION]\n"), {}},
        {"--version", {QStringLiteral("--version")}, false, 0, QStringLiteral("Vorn " VORN_VERSION "\n"), {}},
        {"--help after a mistake", {QStringLiteral("--bogus"), QStringLiteral("--help")}, false, 0,
         QStringLiteral("Usage: vorn [OPTION]\n"), {}},
        {"an unknown option", {QStringLiteral("--bogus")}, true, 2, {},
         QStringLiteral("vorn: unknown option '--bogus'\nTry 'vorn --help' for more information.\n")},
        {"an unexpected argument", {QStringLiteral("presets.fcb")}, true, 2, {},
         QStringLiteral("vorn: unexpected argument 'presets.fcb'\nTry 'vorn --help' for more information.\n")},
        {"Qt's own option", {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--check-data")},
         false, 0, QStringLiteral("Vorn finds its pictures"), {}},
        // Without a display: nothing that needs none asks for one.
        {"--help --version", {QStringLiteral("--help"), QStringLiteral("--version")}, false, 0,
         QStringLiteral("Usage: vorn [OPTION]\n"), {}},
        {"--check-data", {QStringLiteral("--check-data")}, false, 0, QStringLiteral("Vorn finds its pictures"), {}},
        {"--check-data after Qt's own options", {QStringLiteral("-style"), QStringLiteral("Fusion"), QStringLiteral("--reverse"),
          QStringLiteral("--check-data")}, false, 0, QStringLiteral("Vorn finds its pictures"), {}},
        {"--check-data --bogus", {QStringLiteral("--check-data"), QStringLiteral("--bogus")}, false, 2, {},
         QStringLiteral("vorn: unknown option '--bogus'\n")},
        {"-x", {QStringLiteral("-x")}, false, 2, {}, QStringLiteral("vorn: unknown option '-x'\n")},
        {"an unknown option with no display", {QStringLiteral("--no-such-option")}, false, 2, {},
         QStringLiteral("vorn: unknown option '--no-such-option'\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Finished r = run(builtProgram(), c.arguments, c.display);
        EXPECT_EQ(r.status, c.status) << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith(c.out)) << r.out.toStdString();
        if (c.out.isEmpty()) {
            EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        }
        EXPECT_TRUE(r.err.contains(c.err)) << r.err.toStdString();
        EXPECT_EQ(r.err.contains(QStringLiteral("vorn: ")), !c.err.isEmpty()) << r.err.toStdString();
    }
    const Finished help = run(builtProgram(), {QStringLiteral("--help")}, false);
    for (const char* option : {"--check-data", "--help", "--version"})
        EXPECT_TRUE(help.out.contains(QLatin1String(option))) << option;
}

// An answer that cannot be written (stdout on a full disk, or on a pipe whose reader has gone, as
// in `vorn --help | true`) is a failure, said on stderr: a script that reads the exit status does
// not take a lost answer for one given.
TEST(CommandLine, AnAnswerThatCannotBeWrittenFails)
{
    // The pipe's reader is gone before the program starts, so its first write finds no one.
    int pipeEnds[2];
    ASSERT_EQ(::pipe2(pipeEnds, O_CLOEXEC), 0);
    ::close(pipeEnds[0]);
    const int writeEnd = pipeEnds[1];
    const struct {
        const char* what;
        std::function<void(QProcess&)> setUp;
        QString reason;
    } sinks[] = {
        {"a full disk", [](QProcess& p) { p.setStandardOutputFile(QStringLiteral("/dev/full")); }, {}},
        {"a pipe whose reader has gone",
         [writeEnd](QProcess& p) { p.setChildProcessModifier([writeEnd] { ::dup2(writeEnd, STDOUT_FILENO); }); },
         QStringLiteral(": Broken pipe")},
    };
    for (const auto& sink : sinks) {
        for (const char* option : {"--help", "--version", "--check-data"}) {
            SCOPED_TRACE(std::string(sink.what) + ", " + option);
            const Finished r = run(builtProgram(), {QString::fromLatin1(option)}, false,
                                   [&](QProcess& p, QProcessEnvironment& env) {
                                       env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C")); // the reason in English
                                       sink.setUp(p);
                                   });
            EXPECT_EQ(r.status, 1) << "-1: it died of a signal; " << r.err.toStdString();
            EXPECT_TRUE(r.err.startsWith(QStringLiteral("vorn: unable to write to standard output") + sink.reason))
                << r.err.toStdString();
        }
    }
    ::close(writeEnd);
}

// The window without a display to open on: one line that says so and how to run without one, exit
// status 1, and no abort; Qt's own words about the platforms it tried do not come before it.
TEST(CommandLine, WithoutADisplayTheWindowSaysSoInOneLine)
{
    QTemporaryDir runtime; // holds no Wayland socket but the one made below
    ASSERT_TRUE(runtime.isValid());
    // A Wayland display that is there; this build's Qt has no Wayland plugin to connect to it with.
    QFile socket(runtime.filePath(QStringLiteral("wayland-5")));
    ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    socket.close();
    const bool waylandPlugin =
        !QDir(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"))
             .entryList({QStringLiteral("libqwayland*")}, QDir::Files)
             .isEmpty();
    const QString hint = QStringLiteral("; to run without one, set QT_QPA_PLATFORM=offscreen\n");
    struct Case {
        const char* what;
        QString display;  // DISPLAY; empty: not set
        QString platform; // QT_QPA_PLATFORM; empty: not set
        QString line;
        QString wayland = {}; // WAYLAND_DISPLAY; empty: not set
        bool needsNoWaylandPlugin = false;
    } cases[] = {
        {"no display", {}, {}, QStringLiteral("vorn: no display found (DISPLAY and WAYLAND_DISPLAY are not set)") + hint},
        {"X11 named", {}, QStringLiteral("xcb"), QStringLiteral("vorn: no display found (DISPLAY and WAYLAND_DISPLAY are not set)") + hint},
        {"an X display that is not there", QStringLiteral(":4711"), {},
         QStringLiteral("vorn: the display \":4711\" could not be reached") + hint},
        {"a Wayland display that is not there", {}, {},
         QStringLiteral("vorn: no display found (the Wayland display \"nowhere\" is not there and DISPLAY is not set)") + hint,
         QStringLiteral("nowhere")},
        {"a Wayland display that is not there, an X display that cannot be reached", QStringLiteral(":4711"), {},
         QStringLiteral("vorn: the display \":4711\" could not be reached") + hint, QStringLiteral("nowhere")},
        {"a Wayland display there, Qt without its Wayland plugin", {}, {},
         QStringLiteral("vorn: no display found (this build runs on X11, and DISPLAY is not set)") + hint,
         QStringLiteral("wayland-5"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsNoWaylandPlugin && waylandPlugin) {
            std::cout << "[  SKIPPED ] " << c.what << ": this machine's Qt has its Wayland plugin\n";
            continue;
        }
        const Finished r = run(builtProgram(), {}, false, [&](QProcess&, QProcessEnvironment& env) {
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
            env.remove(QStringLiteral("XDG_SESSION_TYPE"));
            if (!c.display.isEmpty())
                env.insert(QStringLiteral("DISPLAY"), c.display);
            if (!c.platform.isEmpty())
                env.insert(QStringLiteral("QT_QPA_PLATFORM"), c.platform);
            if (!c.wayland.isEmpty())
                env.insert(QStringLiteral("WAYLAND_DISPLAY"), c.wayland);
        });
        EXPECT_EQ(r.status, 1) << "-1: it crashed or did not end; " << r.err.toStdString();
        EXPECT_EQ(r.err, c.line);
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
}

// As ./run starts it: where the window would have no display, Vorn says so and starts offscreen.
TEST(CommandLine, WithoutADisplayItCanStartOffscreenInstead)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("nowhere"));
    env.insert(QStringLiteral("VORN_WITHOUT_DISPLAY"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    p.setProcessEnvironment(env);
    p.start(builtProgram(), {});
    ASSERT_TRUE(p.waitForStarted());
    // The data folders are made once the application object is: the window is on its way.
    const QString vornFolder = home.filePath(QStringLiteral("data/Vorn"));
    const bool started = QTest::qWaitFor([&] { return QFileInfo(vornFolder).isDir() || p.state() == QProcess::NotRunning; }, 60000);
    const bool running = p.state() == QProcess::Running;
    p.kill();
    p.waitForFinished();
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    EXPECT_TRUE(started && running) << err.toStdString();
    EXPECT_TRUE(err.startsWith(QStringLiteral("vorn: no display found (the Wayland display \"nowhere\" is not there and "
                                               "DISPLAY is not set); starting offscreen\n")))
        << err.toStdString();
}
