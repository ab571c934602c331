# Installation and the Debian package.
#
# cmake --install lays out
#   <prefix>/lib/quorvatex/            the application folder: the program, the
#                                      batch export tool, Help/ with the pictures,
#                                      and Installed.txt, which tells the program
#                                      to keep its files in each user's folders;
#   <prefix>/bin/quorvatex             a launcher (and quorvatex-export);
#   <prefix>/share/applications/       the desktop entry;
#   <prefix>/share/mime/packages/      the patient file's type;
#   <prefix>/share/metainfo/           the AppStream metainfo, what software
#                                      centres show of the program;
#   <prefix>/share/icons/hicolor/      the icon at the usual sizes;
#   <prefix>/share/doc/quorvatex/      the README, the copyright file and the
#                                      changelog;
#   <prefix>/share/man/man1/           the manual pages of both commands.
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
# The patient file's type, so a file manager opens a patient file with the program and a real
# PDF file with a PDF viewer (the system's shared-mime-info picks it up when the package is installed).
install(FILES ${PROJECT_SOURCE_DIR}/resources/quorvatex-patient.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/mime/packages
        RENAME quorvatex.xml)
install(FILES ${PROJECT_SOURCE_DIR}/resources/com.quorvatex.professional.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/${size}x${size}/quorvatex.png
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/quorvatex.svg
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/resources/debian/copyright
        DESTINATION ${QVX_INSTALL_DOCDIR})

# The manual pages and the changelog are installed compressed as Debian wants
# them: gzip at its best, without name or time stamp, so that every build
# packs the same bytes.
find_program(QVX_GZIP gzip REQUIRED)
set(QVX_PACKED)
foreach(src man/quorvatex.1 man/quorvatex-export.1 debian/changelog)
  get_filename_component(name ${src} NAME)
  set(packed ${PROJECT_BINARY_DIR}/packed/${name}.gz)
  add_custom_command(OUTPUT ${packed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packed
    COMMAND sh -c "'${QVX_GZIP}' -9nc '${PROJECT_SOURCE_DIR}/resources/${src}' > '${packed}'"
    DEPENDS ${PROJECT_SOURCE_DIR}/resources/${src}
    VERBATIM)
  list(APPEND QVX_PACKED ${packed})
endforeach()
add_custom_target(packed_docs ALL DEPENDS ${QVX_PACKED})
install(FILES ${PROJECT_BINARY_DIR}/packed/quorvatex.1.gz ${PROJECT_BINARY_DIR}/packed/quorvatex-export.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/packed/changelog.gz DESTINATION ${QVX_INSTALL_DOCDIR})

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvatex)
set(CPACK_PACKAGE_VENDOR "Quorvatex Laboratories")
set(CPACK_PACKAGE_CONTACT "Quorvatex Laboratories <support@quorvatex.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Patient records and score conversion for the Quorvatex instrument")
# The long description in lines of at most 80 characters, as Debian wants it.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Quorvatex Professional keeps one patient's perio and sialo readings at a\n"
    "time, calibrates the Quorvatex instrument with a standard curve, converts its\n"
    "scores to microlitres and micrometres, and shows them in tables, charts,\n"
    "printed reports and text exports. The batch tool quorvatex-export writes the\n"
    "readings of many patient files as one CSV table or SQLite database.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The Qt 6 runtime of Debian 12 and the platform plugins that put windows on
# the desktop; the C and C++ runtimes as the release build needs them
# (dpkg-shlibdeps on the release program); SQLite for the batch export's
# database.
set(QVX_QT_RUNTIME libqt6core6 libqt6gui6 libqt6widgets6 libqt6charts6 libqt6printsupport6
    libqt6network6)
list(TRANSFORM QVX_QT_RUNTIME APPEND " (>= 6.4)")
list(APPEND QVX_QT_RUNTIME qt6-qpa-plugins "libc6 (>= 2.34)" "libstdc++6 (>= 11)" "libgcc-s1 (>= 3.0)"
     "libsqlite3-0 (>= 3.40)" "libxcb1 (>= 1.15)")
list(JOIN QVX_QT_RUNTIME ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
include(CPack)

# The test command builds the package from the build at hand (no second
# build, no compression) and checks what it holds.
if(QVX_TESTS)
  add_test(NAME package_contents COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-package --build ${PROJECT_BINARY_DIR})
  set_tests_properties(package_contents PROPERTIES TIMEOUT 600)
endif()
