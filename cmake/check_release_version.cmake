# cmake -D VERSION=... -D CHANGELOG=... -D MAN_PAGE=... -P check_release_version.cmake
#
# A release names its version in three places that a packager reads: the
# project, the newest entry of the changelog and the manual page's title
# line. Fails when the two texts name another version than the project.
include(${CMAKE_CURRENT_LIST_DIR}/changelog_heading.cmake)

# Changes not yet released may stand above the newest release.
file(STRINGS ${CHANGELOG} headings REGEX "^## " ENCODING UTF-8)
set(top_heading "")
foreach(heading IN LISTS headings)
  if(NOT heading MATCHES "${CHANGELOG_UNRELEASED_REGEX}")
    set(top_heading "${heading}")
    break()
  endif()
endforeach()
if(NOT top_heading MATCHES "${CHANGELOG_HEADING_REGEX}")
  message(FATAL_ERROR "${CHANGELOG}: the newest entry should begin with a heading such as "
                      "\"## ${VERSION} — 2026-12-13\", not \"${top_heading}\"")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "${CHANGELOG}: the newest entry is for ${CMAKE_MATCH_1}, "
                      "the project's version is ${VERSION}")
endif()

file(STRINGS ${MAN_PAGE} title_line REGEX "^\\.TH " LIMIT_COUNT 1)
if(NOT title_line MATCHES "\"pulsemeld ([^\"]*)\"")
  message(FATAL_ERROR "${MAN_PAGE}: the .TH line names no \"pulsemeld VERSION\": ${title_line}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "${MAN_PAGE}: the .TH line names version ${CMAKE_MATCH_1}, "
                      "the project's version is ${VERSION}")
endif()
