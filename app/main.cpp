#include "app/App.h"
#include "app/CommandLine.h"
#include "app/DataCheck.h"
#include "mainwindow/mainWND.h"

#include <cstdio>

namespace {
int print(std::FILE* stream, const QString& text, int status)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    return status;
}
} // namespace

int main(int argc, char** argv)
{
    // --help and --version answer before the application object exists, so they need no display.
    QStringList given;
    for (int i = 1; i < argc; ++i)
        given << QString::fromLocal8Bit(argv[i]);
    const CommandLine::Choice early = CommandLine::parse(given);
    if (early.action == CommandLine::Action::Help)
        return print(stdout, CommandLine::usage(), 0);
    if (early.action == CommandLine::Action::Version)
        return print(stdout, CommandLine::version(), 0);

    App app(argc, argv);
    // What is left once Qt has taken its own options.
    const CommandLine::Choice choice = CommandLine::parse(App::arguments().mid(1));
    if (choice.action == CommandLine::Action::Mistake)
        return print(stderr, choice.mistake, CommandLine::kMistakeStatus);
    // Only looks at the bundled files and says what it found, so an install can be checked.
    if (choice.action == CommandLine::Action::CheckData)
        return DataCheck::run();
    app.Event_Open();
    mainWND::open();
    return app.exec();
}
