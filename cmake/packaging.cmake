# Install rules, the Debian package and the Windows zip.
include(GNUInstallDirs)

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
  install(TARGETS pulsemeld RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/doc/pulsemeld.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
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
set(CPACK_PACKAGE_CONTACT "Pulsemeld developers <pulsemeld@users.noreply.example.org>")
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

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Pulsemeld developers <pulsemeld@users.noreply.example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

include(CPack)
