list(APPEND VORN_CORE_SOURCES
  device/PresetRecord.cpp
  device/DumpCodec.cpp
  device/FcbProtocol.cpp
  device/SysexAssembler.cpp
  device/ChannelMessages.cpp
  device/DefaultImage.cpp
  device/MyMidiPort.cpp
  device/PortChoice.cpp
  device/LinkStatus.cpp)
list(APPEND VORN_GUI_SOURCES
  device/mainWND_memory.cpp
  device/mainWND_dump.cpp
  device/mainWND_midi.cpp
  device/mainWND_link.cpp
  device/mainWND_ports.cpp
  device/DeviceLink.cpp
  device/introWND.cpp
  device/unoWND.cpp)
