# Runs PROGRAM (with the arguments ARGS) and fails unless its standard output
# equals the file EXPECTED byte for byte, its standard error equals the file
# EXPECTED_ERROR (empty when not given) and its exit status is STATUS (0 when
# not given). Both streams go to files under WORK (named after NAME) and are
# compared as bytes, so a carriage return, a NUL or a missing final line feed
# is a difference. With INPUT, standard input reads that file. With
# EMULATOR, the program runs under it (a cross build's programs under Wine).
# With CRLF on, the expected texts end their lines in a carriage return and a
# line feed, as a Windows program's text streams do; the files keep line
# feeds alone.
set(out "${WORK}/${NAME}.stdout")
set(err "${WORK}/${NAME}.stderr")
file(REMOVE "${out}" "${err}")
set(input "")
if(DEFINED INPUT)
  set(input INPUT_FILE "${INPUT}")
endif()
execute_process(
  COMMAND ${EMULATOR} "${PROGRAM}" ${ARGS} ${input}
  OUTPUT_FILE "${out}"
  ERROR_FILE "${err}"
  RESULT_VARIABLE status)
# expected_file(FILE VAR): VAR is FILE itself, or its copy with CRLF ends.
function(expected_file file var)
  if(CRLF)
    file(READ "${file}" text)
    string(REPLACE "\n" "\r\n" text "${text}")
    get_filename_component(name "${file}" NAME)
    set(file "${WORK}/${NAME}.expected-crlf.${name}")
    file(WRITE "${file}" "${text}")
  endif()
  set(${var} "${file}" PARENT_SCOPE)
endfunction()
expected_file("${EXPECTED}" EXPECTED)
if(DEFINED EXPECTED_ERROR)
  expected_file("${EXPECTED_ERROR}" EXPECTED_ERROR)
endif()

file(READ "${out}" actual HEX)
file(READ "${err}" errors HEX)
file(READ "${EXPECTED}" expected HEX)
if(NOT DEFINED STATUS)
  set(STATUS 0)
endif()
set(expected_errors "")
if(DEFINED EXPECTED_ERROR)
  file(READ "${EXPECTED_ERROR}" expected_errors HEX)
endif()

set(failed FALSE)
if(NOT status STREQUAL "${STATUS}")
  message(SEND_ERROR "exit status: expected ${STATUS}, got '${status}'")
  set(failed TRUE)
endif()
if(NOT errors STREQUAL expected_errors)
  file(READ "${err}" error_text)
  if(DEFINED EXPECTED_ERROR)
    file(READ "${EXPECTED_ERROR}" expected_text)
    message(SEND_ERROR "standard error differs from ${EXPECTED_ERROR}:\n--- expected\n"
                       "${expected_text}--- actual\n${error_text}---")
  else()
    message(SEND_ERROR "standard error should be empty, got:\n${error_text}")
  endif()
  set(failed TRUE)
endif()
if(NOT actual STREQUAL expected)
  # The first byte that differs, counted from 0.
  string(LENGTH "${actual}" actual_length)
  string(LENGTH "${expected}" expected_length)
  set(at 0)
  while(at LESS actual_length AND at LESS expected_length)
    string(SUBSTRING "${actual}" ${at} 2 a)
    string(SUBSTRING "${expected}" ${at} 2 e)
    if(NOT a STREQUAL e)
      break()
    endif()
    math(EXPR at "${at} + 2")
  endwhile()
  math(EXPR offset "${at} / 2")
  math(EXPR actual_bytes "${actual_length} / 2")
  math(EXPR expected_bytes "${expected_length} / 2")
  string(SUBSTRING "${expected}" ${at} 32 expected_from)
  string(SUBSTRING "${actual}" ${at} 32 actual_from)
  message(SEND_ERROR
            "standard output differs from byte ${offset} on\n"
            "(${EXPECTED}: ${expected_bytes} bytes, output: ${actual_bytes}); from there, in hex:\n"
            "  expected: ${expected_from}\n  actual:   ${actual_from}\n"
            "the output is kept in ${out}")
  set(failed TRUE)
endif()
if(failed)
  message(FATAL_ERROR "the run differs from ${EXPECTED}")
endif()
message(STATUS "standard output, standard error and exit status as expected")
