# Install rules, the Debian package and the Windows zip.
include(GNUInstallDirs)

set(PULSEMELD_MAINTAINER "Pulsemeld developers <pulsemeld@users.noreply.example.org>")
set(scripts ${PROJECT_SOURCE_DIR}/cmake)

if(WIN32)
  # The zip holds one folder: the program, the README, the manual as plain
  # text (there is no man on Windows) and the example recordings.
  find_program(GROFF_EXECUTABLE groff REQUIRED)
  set(manual_text ${CMAKE_BINARY_DIR}/pulsemeld-manual.txt)
  add_custom_command(OUTPUT ${manual_text}
                     COMMAND sh -c "${GROFF_EXECUTABLE} -man -Tascii -P-cbou '${PROJECT_SOURCE_DIR}/doc/pulsemeld.1' > '${manual_text}'"
                     DEPENDS ${PROJECT_SOURCE_DIR}/doc/pulsemeld.1
                     COMMENT "Rendering the manual as text"
                     VERBATIM)
  add_custom_target(manual_text ALL DEPENDS ${manual_text})
  install(TARGETS pulsemeld RUNTIME DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${manual_text} DESTINATION .)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples DESTINATION . FILES_MATCHING PATTERN "*.hrm")
else()
  # Beside the program and its manual page, the documentation folder holds
  # what Debian asks of every package: the licence as copyright, in its
  # machine-readable format, and the changelog in Debian's format. The man
  # page and the changelog are compressed as Debian has them: gzip -9
  # without the file's name and time, so that a build gives the same bytes
  # every time.
  find_program(GZIP_EXECUTABLE gzip REQUIRED)
  set(docs ${CMAKE_BINARY_DIR}/installed-docs)
  add_custom_command(OUTPUT ${docs}/pulsemeld.1.gz
                     COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/doc/pulsemeld.1 ${docs}/pulsemeld.1
                     COMMAND ${GZIP_EXECUTABLE} -9nf ${docs}/pulsemeld.1
                     DEPENDS ${PROJECT_SOURCE_DIR}/doc/pulsemeld.1
                     COMMENT "Compressing the manual page"
                     VERBATIM)
  add_custom_command(OUTPUT ${docs}/changelog.gz
                     COMMAND ${CMAKE_COMMAND} -D IN=${PROJECT_SOURCE_DIR}/CHANGELOG.md -D OUT=${docs}/changelog
                             -D PACKAGE=pulsemeld -D MAINTAINER=${PULSEMELD_MAINTAINER}
                             -P ${scripts}/debian_changelog.cmake
                     COMMAND ${GZIP_EXECUTABLE} -9nf ${docs}/changelog
                     DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${scripts}/debian_changelog.cmake ${scripts}/changelog_heading.cmake
                     COMMENT "Writing the changelog in Debian's format"
                     VERBATIM)
  add_custom_command(OUTPUT ${docs}/copyright
                     COMMAND ${CMAKE_COMMAND} -D IN=${PROJECT_SOURCE_DIR}/LICENSE -D OUT=${docs}/copyright
                             -D UPSTREAM_NAME=Pulsemeld -P ${scripts}/debian_copyright.cmake
                     DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE ${scripts}/debian_copyright.cmake
                     COMMENT "Writing the licence in Debian's copyright format"
                     VERBATIM)
  add_custom_target(installed_docs ALL DEPENDS ${docs}/pulsemeld.1.gz ${docs}/changelog.gz ${docs}/copyright)

  install(TARGETS pulsemeld RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${docs}/pulsemeld.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
                ${docs}/copyright ${docs}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

if(PULSEMELD_TESTS)
  # groff reports problems as warnings and still succeeds, so any output at
  # all fails the test.
  find_program(GROFF_EXECUTABLE groff REQUIRED)
  add_test(NAME man_page_renders_without_warnings
           COMMAND ${GROFF_EXECUTABLE} -man -ww -z ${PROJECT_SOURCE_DIR}/doc/pulsemeld.1)
  set_tests_properties(man_page_renders_without_warnings PROPERTIES FAIL_REGULAR_EXPRESSION ".")
  add_test(NAME changelog_and_man_page_name_the_project_version
           COMMAND ${CMAKE_COMMAND} -D VERSION=${PROJECT_VERSION} -D CHANGELOG=${PROJECT_SOURCE_DIR}/CHANGELOG.md
                   -D MAN_PAGE=${PROJECT_SOURCE_DIR}/doc/pulsemeld.1 -P ${scripts}/check_release_version.cmake)
endif()

set(CPACK_PACKAGE_NAME pulsemeld)
set(CPACK_PACKAGE_VENDOR "Pulsemeld developers")
set(CPACK_PACKAGE_CONTACT "${PULSEMELD_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "join heart-rate monitor recordings (HRM files) into one")
set(CPACK_PACKAGE_DESCRIPTION
    "Pulsemeld reads the HRM recordings named on its command line, orders them
by date and start time and appends them into one recording on a single
time line, total.hrm, with a marker lap at every join and the summary
values summed. It can smooth the power column with a moving average.")
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME pulsemeld-${PROJECT_VERSION}-win64)
else()
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PULSEMELD_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Control files as dpkg-deb builds them (0644, scripts 0755), whatever the
# umask of the build.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
