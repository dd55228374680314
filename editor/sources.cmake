list(APPEND VORN_CORE_SOURCES editor/NoteNames.cpp)
list(APPEND VORN_GUI_SOURCES editor/mainWND_editor.cpp)
list(APPEND VORN_GUI_SOURCES editor/mainWND_channels.cpp)
