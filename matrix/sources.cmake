list(APPEND VORN_GUI_SOURCES matrix/mainWND_matrix.cpp)
