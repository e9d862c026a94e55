# cmake -D IN=CHANGELOG.md -D OUT=... -D PACKAGE=... -D MAINTAINER=... -P debian_changelog.cmake
#
# Writes CHANGELOG.md in the format of a Debian changelog, which is what
# Debian's tools expect of /usr/share/doc/PACKAGE/changelog.gz:
#
#   PACKAGE (VERSION) unstable; urgency=medium
#
#     * an item of the release's list
#       its further lines
#
#    -- MAINTAINER  Sun, 13 Dec 2026 00:00:00 +0000
#
# Each "## VERSION — YYYY-MM-DD" heading starts an entry; the lines under
# it, up to the next heading, are its text, with "- " items as "* " items.
# What stands before the first heading is left out, and so are the changes
# under a "## VERSION (unreleased)" heading, which no package holds yet.
include(${CMAKE_CURRENT_LIST_DIR}/changelog_heading.cmake)

# The date of a release as Debian's changelog writes it, with the day of
# the week (Sakamoto's method), at midnight UTC.
function(debian_date year month day out_var)
  math(EXPR month "${month}")
  set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  set(weekday_names Sun Mon Tue Wed Thu Fri Sat)
  math(EXPR month_index "${month} - 1")
  list(GET month_offsets ${month_index} offset)
  list(GET month_names ${month_index} month_name)
  set(y ${year})
  if(month LESS 3)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
  list(GET weekday_names ${weekday} weekday_name)
  set(${out_var} "${weekday_name}, ${day} ${month_name} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

# One entry from its heading and the text under it.
function(debian_entry heading text out_var)
  if(NOT heading MATCHES "${CHANGELOG_HEADING_REGEX}")
    message(FATAL_ERROR "${IN}: a release heading reads \"${heading}\", not as \"## 0.91 — 2026-12-13\"")
  endif()
  set(version ${CMAKE_MATCH_1})
  debian_date(${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4} date)
  string(STRIP "${text}" text)
  if(text STREQUAL "")
    message(FATAL_ERROR "${IN}: the entry of ${version} says nothing")
  endif()
  string(REGEX REPLACE "\n([^\n])" "\n  \\1" text "\n${text}")
  string(REGEX REPLACE "\n  - " "\n  * " text "${text}")
  set(${out_var} "${PACKAGE} (${version}) unstable; urgency=medium\n${text}\n\n -- ${MAINTAINER}  ${date}\n"
      PARENT_SCOPE)
endfunction()

file(READ ${IN} changelog)
# Where the first heading begins: at the start or after a line feed.
string(FIND "\n${changelog}" "\n## " start)
if(start LESS 0)
  message(FATAL_ERROR "${IN} has no release heading")
endif()
string(SUBSTRING "${changelog}\n" ${start} -1 rest)
set(entries "")
while(NOT rest STREQUAL "")
  string(FIND "${rest}" "\n" heading_end)
  string(SUBSTRING "${rest}" 0 ${heading_end} heading)
  string(SUBSTRING "${rest}" ${heading_end} -1 rest)
  string(FIND "${rest}" "\n## " next)
  if(next LESS 0)
    set(text "${rest}")
    set(rest "")
  else()
    string(SUBSTRING "${rest}" 0 ${next} text)
    math(EXPR next "${next} + 1")
    string(SUBSTRING "${rest}" ${next} -1 rest)
  endif()
  if(heading MATCHES "${CHANGELOG_UNRELEASED_REGEX}")
    continue()
  endif()
  debian_entry("${heading}" "${text}" entry)
  if(NOT entries STREQUAL "")
    string(APPEND entries "\n")
  endif()
  string(APPEND entries "${entry}")
endwhile()
file(WRITE ${OUT} "${entries}")
