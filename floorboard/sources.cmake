list(APPEND VORN_CORE_SOURCES floorboard/SimPlayer.cpp)
list(APPEND VORN_GUI_SOURCES
  floorboard/mainWND_floorboard.cpp
  floorboard/invertSlider.cpp
  floorboard/butWND.cpp)
