# Installation and the Debian package.
#
# cmake --install lays out
#   <prefix>/lib/quorvatex/            the application folder: the program, the
#                                      batch export tool, Help/ with the pictures,
#                                      and Installed.txt, which tells the program
#                                      to keep its files in each user's folders;
#   <prefix>/bin/quorvatex             a launcher (and quorvatex-export);
#   <prefix>/share/applications/       the desktop entry;
#   <prefix>/share/icons/hicolor/      the icon at the usual sizes;
#   <prefix>/share/doc/quorvatex/      the README.
# CPack builds the Debian package from the same rules (scripts/package).
include(GNUInstallDirs)

set(QVX_INSTALL_APPDIR "lib/quorvatex" CACHE STRING "The application folder, relative to the install prefix")
set(QVX_INSTALL_DOCDIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/quorvatex")

install(TARGETS quorvatex RUNTIME DESTINATION ${QVX_INSTALL_APPDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/Help/ DESTINATION ${QVX_INSTALL_APPDIR}/Help)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/Installed.txt DESTINATION ${QVX_INSTALL_APPDIR})

# Launchers on the path: small scripts that find the application folder
# relative to themselves, so that the installation can be moved as a whole.
file(RELATIVE_PATH QVX_LAUNCHER_TO_APPDIR /${CMAKE_INSTALL_BINDIR} /${QVX_INSTALL_APPDIR})
function(qvx_install_program target)
  install(TARGETS ${target} RUNTIME DESTINATION ${QVX_INSTALL_APPDIR})
  set(QVX_LAUNCHED ${target})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/launcher.sh.in ${PROJECT_BINARY_DIR}/launchers/${target} @ONLY)
  install(PROGRAMS ${PROJECT_BINARY_DIR}/launchers/${target} DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()
qvx_install_program(quorvatex)
if(TARGET quorvatex-export)
  qvx_install_program(quorvatex-export)
endif()

install(FILES ${PROJECT_SOURCE_DIR}/resources/quorvatex.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/${size}x${size}/quorvatex.png
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/quorvatex.svg
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${QVX_INSTALL_DOCDIR})

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvatex)
set(CPACK_PACKAGE_VENDOR "Quorvatex Laboratories")
set(CPACK_PACKAGE_CONTACT "Quorvatex Laboratories <support@quorvatex.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Patient records and score conversion for the Quorvatex instrument")
set(CPACK_PACKAGE_DESCRIPTION
    "Quorvatex Professional keeps one patient's perio and sialo readings at a time, calibrates the Quorvatex instrument with a standard curve, converts its scores to microlitres and micrometres, and shows them in tables, charts, printed reports and text exports.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The Qt 6 runtime of Debian 12 and the platform plugins that put windows on
# the desktop; the C and C++ runtimes as the release build needs them
# (dpkg-shlibdeps on the release program).
set(QVX_QT_RUNTIME libqt6core6 libqt6gui6 libqt6widgets6 libqt6charts6 libqt6printsupport6)
list(TRANSFORM QVX_QT_RUNTIME APPEND " (>= 6.4)")
list(APPEND QVX_QT_RUNTIME qt6-qpa-plugins "libc6 (>= 2.34)" "libstdc++6 (>= 11)" "libgcc-s1 (>= 3.0)")
list(JOIN QVX_QT_RUNTIME ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
include(CPack)

# The test command builds the package from the build at hand (no second
# build, no compression) and checks what it holds.
if(QVX_TESTS)
  add_test(NAME package_contents COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-package --build ${PROJECT_BINARY_DIR})
  set_tests_properties(package_contents PROPERTIES TIMEOUT 600)
endif()
