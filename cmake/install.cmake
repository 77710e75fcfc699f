# Install as a Linux desktop expects a game: the program, its scenes under share/binrovia (found
# relative to the program), a desktop entry, the icon in the hicolor theme, AppStream metainfo
# and a man page; and a .deb of all that (cpack -G DEB) with its library dependencies read off
# the program.
include(GNUInstallDirs)
set(BINROVIA_APP_ID io.binrovia.Binrovia)

install(TARGETS binrovia RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/scenes/ DESTINATION ${CMAKE_INSTALL_DATADIR}/binrovia/scenes)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${BINROVIA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

configure_file(${PROJECT_SOURCE_DIR}/packaging/${BINROVIA_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/packaging/${BINROVIA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${BINROVIA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

configure_file(${PROJECT_SOURCE_DIR}/packaging/binrovia.6 ${PROJECT_BINARY_DIR}/packaging/binrovia.6
               @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/binrovia.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(icons)
foreach(size 48 128 256)
  set(icon ${PROJECT_BINARY_DIR}/packaging/icons/${size}x${size}/${BINROVIA_APP_ID}.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging/icons/${size}x${size}
    COMMAND draw_icon ${size} ${icon}
    DEPENDS draw_icon COMMENT "Drawing the ${size} px icon")
  list(APPEND icons ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(binrovia_icons ALL DEPENDS ${icons})

set(CPACK_PACKAGE_NAME binrovia)
set(CPACK_PACKAGE_VENDOR "The Binrovia developers")
set(CPACK_PACKAGE_CONTACT "The Binrovia developers <binrovia@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "garbage truck driving game against the clock")
set(CPACK_PACKAGE_DESCRIPTION
    "Drive a garbage truck through a small town to a chain of collection points, pick up each bin and unload at the dump point before the countdown runs out, over eight levels.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# dpkg-shlibdeps reads the libraries the program links (SDL2, Bullet, SQLite, ...) into Depends;
# the font is read at run time, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_GENERATOR DEB)
include(CPack)
