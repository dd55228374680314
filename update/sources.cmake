list(APPEND VORN_CORE_SOURCES
  update/UpdateDescription.cpp
  update/UpdateUrls.cpp
  update/DownloadTarget.cpp
  update/LogoFit.cpp)
list(APPEND VORN_GUI_SOURCES
  update/OKCancelControl.cpp
  update/UpdateNetwork.cpp
  update/InstallerDownload.cpp
  update/UpdaterWindow.cpp
  update/VersionChecker.cpp
  update/mainWND_update.cpp)
# The update server is a build setting; only the main window's update code reads it.
set_source_files_properties(update/mainWND_update.cpp PROPERTIES
  COMPILE_DEFINITIONS "VORN_UPDATE_SERVER=\"${VORN_UPDATE_SERVER}\"")
