# Runs the cross-built tests under Wine, in a Wine prefix of this build
# folder. The prefix is made once, here, so that the first test does not
# spend its time limit on it.
find_program(WINE_EXECUTABLE NAMES wine wine64 REQUIRED)
find_program(WINEBOOT_EXECUTABLE wineboot REQUIRED)
set(PULSEMELD_WINEPREFIX ${CMAKE_BINARY_DIR}/wine)
set(CMAKE_CROSSCOMPILING_EMULATOR
    env WINEDEBUG=-all WINEPREFIX=${PULSEMELD_WINEPREFIX} ${WINE_EXECUTABLE})
if(NOT EXISTS ${PULSEMELD_WINEPREFIX}/system.reg)
  message(STATUS "Making the Wine prefix ${PULSEMELD_WINEPREFIX}")
  execute_process(COMMAND env WINEDEBUG=-all WINEPREFIX=${PULSEMELD_WINEPREFIX} ${WINEBOOT_EXECUTABLE} --init
                  OUTPUT_QUIET ERROR_QUIET)
endif()
# Wine shows the build machine's root as drive Z:, which is how the tests
# find the built program and the sources.
set(PULSEMELD_TEST_ROOT "Z:")
