list(APPEND VORN_CORE_SOURCES documents/CommentsLink.cpp documents/CommentsFile.cpp documents/OpenedFile.cpp
  documents/FcbBits.cpp)
list(APPEND VORN_GUI_SOURCES documents/mainWND_documents.cpp documents/mainWND_comments.cpp
  documents/DocumentFiles.cpp documents/CommentsDelegate.cpp documents/mainWND_fcbBits.cpp
  documents/FcbBitsWindows.cpp)
