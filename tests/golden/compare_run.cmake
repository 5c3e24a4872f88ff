# Runs PROGRAM and fails unless its standard output equals the file EXPECTED
# byte for byte, its standard error is empty and its exit status is 0.
execute_process(
  COMMAND "${PROGRAM}"
  OUTPUT_VARIABLE actual_out
  ERROR_VARIABLE actual_err
  RESULT_VARIABLE status)
file(READ "${EXPECTED}" expected_out)

set(failed FALSE)
if(NOT status STREQUAL "0")
  message(SEND_ERROR "exit status: expected 0, got '${status}'")
  set(failed TRUE)
endif()
if(NOT actual_err STREQUAL "")
  message(SEND_ERROR "standard error should be empty, got:\n${actual_err}")
  set(failed TRUE)
endif()
if(NOT actual_out STREQUAL expected_out)
  string(HEX "${actual_out}" actual_hex)
  string(HEX "${expected_out}" expected_hex)
  message(SEND_ERROR "standard output differs from ${EXPECTED}\n"
                     "--- expected\n${expected_out}--- actual\n${actual_out}---\n"
                     "expected hex: ${expected_hex}\nactual hex:   ${actual_hex}")
  set(failed TRUE)
endif()
if(failed)
  message(FATAL_ERROR "the demonstration's run differs from the golden transcript")
endif()
message(STATUS "transcript, standard error and exit status as expected")
