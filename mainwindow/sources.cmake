list(APPEND VORN_GUI_SOURCES
  mainwindow/mainWND.cpp
  mainwindow/ArrowGlyph.cpp
  mainwindow/Canvas.cpp
  mainwindow/ProgressWheel.cpp
  mainwindow/TabPanel.cpp
  mainwindow/PlainTextField.cpp
  mainwindow/LayoutHelpers.cpp
  mainwindow/Layout_Frame.cpp
  mainwindow/Layout_FloorBoard.cpp
  mainwindow/Layout_Editor.cpp
  mainwindow/Layout_Matrix.cpp
  mainwindow/Layout_BottomBar.cpp
  mainwindow/Layout_Comments.cpp
  mainwindow/Layout_Hidden.cpp
  mainwindow/Layout_StatusStrip.cpp
  mainwindow/Layout_Pictures.cpp
  mainwindow/Layout_Handlers.cpp)
