list(APPEND VORN_CORE_SOURCES documents/CommentsLink.cpp)
list(APPEND VORN_GUI_SOURCES documents/mainWND_documents.cpp)
