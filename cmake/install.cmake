# Installing Kullerfeld as a desktop program: the binary, the desktop entry,
# AppStream metainfo, the recordings' MIME type and the icons in the hicolor
# theme; and a .deb by CPack.
include(GNUInstallDirs)

set(KULLERFELD_APP_ID io.github.kullerfeld.Kullerfeld)

# The PNG icons, the application's and its recordings', are drawn by the
# window's own icon code at build time.
add_executable(kullerfeld-icons ${PROJECT_SOURCE_DIR}/tools/icons/make_icons.cpp)
target_link_libraries(kullerfeld-icons PRIVATE kullerfeld_qt kullerfeld_warnings)
set(icon_files)
foreach(size 32 48 64 128)
  list(APPEND icon_files ${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps/${KULLERFELD_APP_ID}.png)
endforeach()
foreach(size 16 32 48 64 128)
  list(APPEND icon_files ${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/mimetypes/application-x-kullerfeld-replay.png)
endforeach()
# The Windows program's icons (its own and its recordings') are drawn by the
# same code; the Windows build (which has no Qt) takes the copies kept in
# data/icons, and a test checks that the copies are what the code draws.
list(APPEND icon_files ${CMAKE_BINARY_DIR}/icons/kullerfeld.ico ${CMAKE_BINARY_DIR}/icons/kullerfeld-recording.ico)
add_custom_command(OUTPUT ${icon_files}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:kullerfeld-icons> ${CMAKE_BINARY_DIR}/icons
  DEPENDS kullerfeld-icons
  COMMENT "Drawing the application icons")
add_custom_target(kullerfeld-icon-files ALL DEPENDS ${icon_files})

install(TARGETS kullerfeld RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/${KULLERFELD_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/${KULLERFELD_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/data/icons/${KULLERFELD_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/data/icons/application-x-kullerfeld-replay.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${PROJECT_SOURCE_DIR}/data/${KULLERFELD_APP_ID}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

# An install straight into its prefix brings the prefix's MIME database and
# its desktop entries' MIME cache up to date, so that file managers know
# recordings at once. Staged into DESTDIR (a package being built, CPack's
# included) it leaves that to the system the files end up on: Debian's
# shared-mime-info and desktop-file-utils run the same on their triggers.
install(CODE "set(KULLERFELD_DATADIR \"${CMAKE_INSTALL_DATADIR}\")")
install(CODE [[
  if("$ENV{DESTDIR}" STREQUAL "")
    find_program(KULLERFELD_UPDATE_MIME update-mime-database)
    find_program(KULLERFELD_UPDATE_DESKTOP update-desktop-database)
    if(KULLERFELD_UPDATE_MIME)
      message(STATUS "Updating the MIME database in ${CMAKE_INSTALL_PREFIX}/${KULLERFELD_DATADIR}/mime")
      execute_process(COMMAND ${KULLERFELD_UPDATE_MIME} "${CMAKE_INSTALL_PREFIX}/${KULLERFELD_DATADIR}/mime")
    endif()
    if(KULLERFELD_UPDATE_DESKTOP)
      message(STATUS "Updating the desktop entries' MIME cache in ${CMAKE_INSTALL_PREFIX}/${KULLERFELD_DATADIR}/applications")
      execute_process(COMMAND ${KULLERFELD_UPDATE_DESKTOP} -q "${CMAKE_INSTALL_PREFIX}/${KULLERFELD_DATADIR}/applications")
    endif()
  endif()
]])

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kullerfeld)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Bounce a ball off obstacles you drag and resize")
set(CPACK_PACKAGE_DESCRIPTION "A ball flies across one window and bounces off its edges, off five obstacles
that the mouse drags and resizes, and off the speed slider along the bottom.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)  # staged into DESTDIR, so the install leaves the MIME caches alone
set(CPACK_INSTALL_PREFIX /usr)  # the prefix inside DESTDIR
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Kullerfeld developers <developers@kullerfeld.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # dependencies from the shared libraries (dpkg-shlibdeps)
# The package runs no scripts of its own: these two bring the MIME database
# and the desktop entries' MIME cache up to date on their file triggers for
# /usr/share/mime/packages and /usr/share/applications.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)
