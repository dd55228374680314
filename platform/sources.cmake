list(APPEND VORN_CORE_SOURCES platform/Paths.cpp)
