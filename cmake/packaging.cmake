# Install rules and the Debian package.
include(GNUInstallDirs)

install(TARGETS pulsemeld RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/doc/pulsemeld.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

if(PULSEMELD_TESTS)
  # groff reports problems as warnings and still succeeds, so any output at
  # all fails the test.
  find_program(GROFF_EXECUTABLE groff REQUIRED)
  add_test(NAME man_page_renders_without_warnings
           COMMAND ${GROFF_EXECUTABLE} -man -ww -z ${PROJECT_SOURCE_DIR}/doc/pulsemeld.1)
  set_tests_properties(man_page_renders_without_warnings PROPERTIES FAIL_REGULAR_EXPRESSION ".")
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
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Pulsemeld developers <pulsemeld@users.noreply.example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

include(CPack)
