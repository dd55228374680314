list(APPEND VORN_CORE_SOURCES
  platform/Paths.cpp
  platform/VirtualMidiService.cpp)
list(APPEND VORN_GUI_SOURCES
  platform/QtUserInteraction.cpp
  platform/MidiServices.cpp
  platform/AlsaEventCoding.cpp
  platform/AlsaSequencer.cpp
  platform/AlsaMidiService.cpp)
