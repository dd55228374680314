list(APPEND VORN_GUI_SOURCES mainwindow/mainWND.cpp)
