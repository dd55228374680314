#include "app/App.h"
#include "app/DataCheck.h"
#include "mainwindow/mainWND.h"

int main(int argc, char** argv)
{
    App app(argc, argv);
    // Only looks for the bundled files and says what it found, so an install can be checked.
    if (App::arguments().contains(QStringLiteral("--check-data")))
        return DataCheck::run();
    app.Event_Open();
    mainWND::open();
    return app.exec();
}
