#include "app/App.h"
#include "app/CommandLine.h"
#include "app/DataCheck.h"
#include "mainwindow/mainWND.h"

#include <QCoreApplication>

#include <cstdio>
#include <optional>

namespace {
int print(std::FILE* stream, const QString& text, int status)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    return status;
}

// The exit status of a choice answered by printing (help, version, a mistake); nothing otherwise.
std::optional<int> printed(const CommandLine::Choice& choice)
{
    switch (choice.action) {
    case CommandLine::Action::Help: return print(stdout, CommandLine::usage(), 0);
    case CommandLine::Action::Version: return print(stdout, CommandLine::version(), 0);
    case CommandLine::Action::Mistake: return print(stderr, choice.mistake, CommandLine::kMistakeStatus);
    case CommandLine::Action::CheckData:
    case CommandLine::Action::Run: break;
    }
    return std::nullopt;
}
} // namespace

int main(int argc, char** argv)
{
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
        return DataCheck::run();
    }

    App app(argc, argv);
    // What is left once Qt has taken its own options: one that it did not take after all (an X11
    // option on another platform) is judged as Vorn's.
    const CommandLine::Choice choice = CommandLine::parse(App::arguments().mid(1));
    if (const std::optional<int> status = printed(choice))
        return *status;
    if (choice.action == CommandLine::Action::CheckData)
        return DataCheck::run();
    // Decoded while the data folders are set up and the window is made.
    mainWND::readFirstPicturesAhead();
    app.Event_Open();
    mainWND::open();
    return app.exec();
}
