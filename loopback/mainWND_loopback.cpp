// mainWND's side of the MIDI loopback test: opening its window.

#include "app/WindowHelpers.h"
#include "loopback/loopbackWND.h"
#include "mainwindow/mainWND.h"

#include <memory>

void mainWND::showLoopbackWND()
{
    // A new window every time, so every test starts from the window's first state.
    auto window = std::make_unique<loopbackWND>(this);
    GLOBAL_VARS::gCenterAllWindow(window.get(), this, true);
    window->Event_Close();
}
