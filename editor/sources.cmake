list(APPEND VORN_CORE_SOURCES editor/NoteNames.cpp)
