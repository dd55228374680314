#include "app/App.h"
#include "mainwindow/mainWND.h"

int main(int argc, char** argv)
{
    App app(argc, argv);
    app.Event_Open();
    mainWND::open();
    return app.exec();
}
