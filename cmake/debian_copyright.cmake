# cmake -D IN=LICENSE -D OUT=... -D UPSTREAM_NAME=... -P debian_copyright.cmake
#
# Writes the LICENSE file as /usr/share/doc/PACKAGE/copyright in Debian's
# machine-readable format: its copyright line becomes the Copyright field
# and the licence text below it the License paragraph. Debian calls this
# text of the MIT licence "Expat".
file(READ ${IN} licence)
if(NOT licence MATCHES "^MIT License\n\nCopyright \\(c\\) ([^\n]+)\n\n(.+)$")
  message(FATAL_ERROR "${IN} does not read \"MIT License\", a blank line, \"Copyright (c) YEAR HOLDERS\", "
                      "a blank line and the licence text: update ${CMAKE_CURRENT_LIST_FILE} to what it holds now")
endif()
set(copyright "${CMAKE_MATCH_1}")
set(text "${CMAKE_MATCH_2}")

# Continuation lines begin with a space, and an empty line is written " .".
string(STRIP "${text}" text)
string(REPLACE "\n\n" "\n.\n" text "${text}")
string(REPLACE "\n" "\n " text " ${text}")

file(WRITE ${OUT} "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${UPSTREAM_NAME}

Files: *
Copyright: ${copyright}
License: Expat
${text}
")
