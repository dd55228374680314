# `cmake --install` lays Vorn out as Linux programs are, under any prefix and with DESTDIR:
#   bin/vorn
#   share/vorn/                    pictures, default data, reference lists; Help/ the help page
#   share/applications/<id>.desktop
#   share/icons/hicolor/<n>x<n>/apps/<id>.png
#   share/metainfo/<id>.metainfo.xml
# The program finds share/vorn as ../share/vorn from its own folder (platform/Paths.cpp), so the
# two folders below are fixed rather than taken from GNUInstallDirs.

install(TARGETS vorn RUNTIME DESTINATION bin)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/Resources/ DESTINATION share/vorn)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/Help/ DESTINATION share/vorn/Help)

configure_file(${CMAKE_SOURCE_DIR}/dist/linux/vorn.desktop.in
  ${CMAKE_BINARY_DIR}/dist/${VORN_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/dist/linux/vorn.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/dist/${VORN_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/${VORN_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${CMAKE_BINARY_DIR}/dist/${VORN_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# The sizes of Paths::kIconSizes; the generator draws one file for each.
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/Resources/icons/vorn-${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${VORN_APP_ID}.png)
endforeach()
