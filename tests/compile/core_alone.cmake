# Builds the README's first example without CMake from the list's two files
# alone, copied to WORK with nothing else of the library beside them, by
# COMPILER; with CHECKED on, the checked build from the four files (the list
# and the inspection, which the ring checks use). Then runs the program (under
# EMULATOR, for a cross build) and compares what it prints with the README's
# docs/exemplo/saida.txt, byte for byte (CRLF ends on Windows).
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(files "${SOURCE_DIR}/list/listaduplaenc.h" "${SOURCE_DIR}/list/listaduplaenc.cpp"
          "${SOURCE_DIR}/docs/exemplo/exemplo.cpp")
set(command ${COMPILER} -std=c++17 exemplo.cpp listaduplaenc.cpp)
if(CHECKED)
  list(APPEND files "${SOURCE_DIR}/list/listaduplaenc_inspect.h"
       "${SOURCE_DIR}/list/listaduplaenc_inspect.cpp")
  list(APPEND command listaduplaenc_inspect.cpp -DLISTADUPLAENC_CHECKED)
endif()
list(APPEND command -o exemplo)
file(COPY ${files} DESTINATION "${WORK}")
string(REPLACE ";" " " shown "${command}")
message("${shown}")
execute_process(
  COMMAND ${command}
  WORKING_DIRECTORY "${WORK}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the example did not build from these files alone:\n${output}")
endif()
set(PROGRAM "${WORK}/exemplo")
if(EXISTS "${WORK}/exemplo.exe")
  set(PROGRAM "${WORK}/exemplo.exe")
endif()
set(EXPECTED "${SOURCE_DIR}/docs/exemplo/saida.txt")
include("${SOURCE_DIR}/tests/golden/compare_run.cmake")
