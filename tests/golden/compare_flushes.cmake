# Runs PROGRAM with standard output to a file and the flush log preloaded
# (PRELOAD), and fails unless the output was flushed exactly at the end of
# every line of the file EXPECTED, except the empty line: that one is the
# newline with which the text of the line after it begins, written and
# flushed with that line. A flush that writes nothing is not counted.
set(out "${WORK}/flush-out.txt")
set(log "${WORK}/flush-log.txt")
file(REMOVE "${out}" "${log}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env "LD_PRELOAD=${PRELOAD}" "LISTADUPLAENC_FLUSH_LOG=${log}"
          "ASAN_OPTIONS=verify_asan_link_order=0" "${PROGRAM}"
  OUTPUT_FILE "${out}"
  RESULT_VARIABLE status)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "exit status: expected 0, got '${status}'")
endif()

file(READ "${EXPECTED}" text)
string(LENGTH "${text}" length)
set(expected "")
set(offset 0)
set(previous "")
while(offset LESS length)
  string(SUBSTRING "${text}" ${offset} 1 char)
  math(EXPR offset "${offset} + 1")
  if(char STREQUAL "\n" AND NOT previous STREQUAL "\n")
    list(APPEND expected ${offset})
  endif()
  set(previous "${char}")
endwhile()

if(NOT EXISTS "${log}")
  message(FATAL_ERROR "no flush of standard output was recorded")
endif()
# A flush that finds nothing to write (as the stream library's own at exit)
# leaves the offset where it was and is not counted.
file(STRINGS "${log}" flushed)
set(actual "")
set(last "")
foreach(at IN LISTS flushed)
  if(NOT at STREQUAL last)
    list(APPEND actual ${at})
  endif()
  set(last ${at})
endforeach()
if(NOT actual STREQUAL expected)
  message(FATAL_ERROR "standard output was flushed at the offsets\n  ${actual}\n"
                      "expected one flush at the end of each line:\n  ${expected}")
endif()
list(LENGTH actual flushes)
message(STATUS "${flushes} flushes, each at the end of a line")
