#include "app/App.h"
#include "mainwindow/mainWND.h"

int main(int argc, char** argv)
{
    App app(argc, argv);
    auto* window = new mainWND;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return app.exec();
}
