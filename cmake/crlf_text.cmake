# cmake -D IN=... -D OUT=... -P crlf_text.cmake
#
# Writes the text IN to OUT with CR LF line ends, the way Windows editors
# and the Command Prompt's type expect them. IN may end its lines with LF or
# CR LF (a checkout on Windows); blank lines at its end are dropped and
# the last line gets its line end too.
file(READ ${IN} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REGEX REPLACE "\n+$" "" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}\n")
file(WRITE ${OUT} "${text}")
