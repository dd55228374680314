list(APPEND VORN_CORE_SOURCES matrix/MatrixCells.cpp matrix/MatrixReorder.cpp)
list(APPEND VORN_GUI_SOURCES matrix/MatrixDelegate.cpp)
list(APPEND VORN_GUI_SOURCES matrix/mainWND_matrix.cpp matrix/mainWND_reorder.cpp)
