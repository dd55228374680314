list(APPEND VORN_GUI_SOURCES floorboard/mainWND_floorboard.cpp)
