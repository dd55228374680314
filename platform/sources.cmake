list(APPEND VORN_CORE_SOURCES platform/Paths.cpp)
list(APPEND VORN_GUI_SOURCES platform/QtUserInteraction.cpp)
