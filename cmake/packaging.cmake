# Install rules, the Debian package and the Windows zip.
include(GNUInstallDirs)

set(PULSEMELD_MAINTAINER "Pulsemeld developers <pulsemeld@users.noreply.example.org>")
set(scripts ${PROJECT_SOURCE_DIR}/cmake)

if(WIN32)
  # The zip holds one folder: the program, a README for the Command Prompt,
  # the manual as plain text (there is no man on Windows), the changelog,
  # the licence and the example recordings. Its texts end their lines with
  # CR LF, as Windows editors expect; the repository keeps them with LF.
  set(zip_texts_dir ${CMAKE_BINARY_DIR}/zip-texts)
  set(zip_texts "")
  function(zip_text source name)
    set(text ${zip_texts_dir}/${name})
    add_custom_command(OUTPUT ${text}
                       COMMAND ${CMAKE_COMMAND} -D IN=${source} -D OUT=${text} -P ${scripts}/crlf_text.cmake
                       DEPENDS ${source} ${scripts}/crlf_text.cmake
                       COMMENT "Writing ${name} with CR LF line ends"
                       VERBATIM)
    set(zip_texts ${zip_texts} ${text} PARENT_SCOPE)
  endfunction()

  find_program(GROFF_EXECUTABLE groff REQUIRED)
  set(manual_text ${CMAKE_BINARY_DIR}/pulsemeld-manual.txt)
  add_custom_command(OUTPUT ${manual_text}
                     COMMAND sh -c "${GROFF_EXECUTABLE} -man -Tascii -P-cbou '${PROJECT_SOURCE_DIR}/doc/pulsemeld.1' > '${manual_text}'"
                     DEPENDS ${PROJECT_SOURCE_DIR}/doc/pulsemeld.1
                     COMMENT "Rendering the manual as text"
                     VERBATIM)
  # The README names the zip's folder, which carries the version.
  configure_file(${PROJECT_SOURCE_DIR}/doc/windows-readme.txt ${CMAKE_BINARY_DIR}/windows-readme.txt @ONLY)

  zip_text(${CMAKE_BINARY_DIR}/windows-readme.txt README-windows.txt)
  zip_text(${manual_text} pulsemeld-manual.txt)
  zip_text(${PROJECT_SOURCE_DIR}/CHANGELOG.md CHANGELOG.txt)
  zip_text(${PROJECT_SOURCE_DIR}/LICENSE LICENSE.txt)
  add_custom_target(zip_texts ALL DEPENDS ${zip_texts})

  install(TARGETS pulsemeld RUNTIME DESTINATION .)
  install(FILES ${zip_texts} DESTINATION .)
  # The recordings by name: a total.hrm left in examples/ by a trial run is
  # not one of them.
  install(FILES ${PROJECT_SOURCE_DIR}/examples/coffee-ride.hrm
                ${PROJECT_SOURCE_DIR}/examples/hill-climb.hrm
                ${PROJECT_SOURCE_DIR}/examples/intervals.hrm
          DESTINATION examples)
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
  # The README of the package is written for its users; the repository's
  # README.md is for those who build and change the tool.
  install(FILES ${PROJECT_SOURCE_DIR}/doc/user-readme.txt DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME README)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${docs}/copyright ${docs}/changelog.gz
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
