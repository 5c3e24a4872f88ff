# Compiles SOURCE alone (no object is written) with COMPILER and the
# arguments ARGS, and fails unless the compiler's verdict is EXPECT: "pass"
# (no error, and no warning, since ARGS asks for -Werror) or "fail". With
# FIRST_ERROR, the first line of the compiler's output that says "error" must
# match it: an older standard must meet the library's own message before
# anything else; with ONLY_ERROR, it must be the only error. With PREFLIGHT, a source the compiler must build first (the
# target's standard library is there); when it does not, the test is skipped.
function(run_compiler source result_var output_var)
  execute_process(
    COMMAND ${COMPILER} ${ARGS} -fsyntax-only "${source}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  set(${result_var} "${result}" PARENT_SCOPE)
  set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

if(DEFINED PREFLIGHT)
  run_compiler("${PREFLIGHT}" result output)
  if(NOT result EQUAL 0)
    # The reason on the line after "Skipped", as GoogleTest gives it.
    message("compile probe: Skipped\n"
            "no standard library for this target here: ${PREFLIGHT} does not build\n${output}")
    return()
  endif()
endif()

string(REPLACE ";" " " shown "${COMPILER} ${ARGS} -fsyntax-only ${SOURCE}")
message("${shown}")
run_compiler("${SOURCE}" result output)
message("${output}")
if(EXPECT STREQUAL "pass" AND NOT result EQUAL 0)
  message(FATAL_ERROR "the compiler refused ${SOURCE}, or warned about it")
elseif(EXPECT STREQUAL "fail" AND result EQUAL 0)
  message(FATAL_ERROR "the compiler accepted ${SOURCE}")
endif()
if(DEFINED FIRST_ERROR)
  string(REGEX MATCH "[^\n]*error[^\n]*" first "${output}")
  if(NOT first MATCHES "${FIRST_ERROR}")
    message(FATAL_ERROR "the first error is not the expected one (${FIRST_ERROR}): '${first}'")
  endif()
endif()
if(ONLY_ERROR)
  # GCC's and Clang's diagnostics: "FILE:LINE:COLUMN: error: ...".
  string(REGEX MATCHALL ":[0-9]+(:[0-9]+)?: (fatal )?error" errors "${output}")
  list(LENGTH errors count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "the compiler gave ${count} errors where the first should be the only one")
  endif()
endif()
