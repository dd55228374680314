list(APPEND VORN_CORE_SOURCES loopback/LoopbackMessage.cpp)
list(APPEND VORN_GUI_SOURCES loopback/loopbackWND.cpp loopback/mainWND_loopback.cpp)
