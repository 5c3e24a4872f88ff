# Every test of this build that starts a terminal (tmux), a browser
# (Chromium), a debugger (gdb, lldb) or Wine runs under
# tests/run_cleaned.sh, which ends what it started however it ends: the
# script a test's command runs (the first it names, past a cross build's
# emulator) is read, and one that names any of them must come after
# run_cleaned.sh in the command.
#   cmake -DBUILD=build-folder -DCTEST=ctest [-DEMULATOR=runner...] -P wrapped.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${CTEST} --show-only=json-v1 WORKING_DIRECTORY "${BUILD}"
                OUTPUT_VARIABLE listing RESULT_VARIABLE status ERROR_VARIABLE error)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ctest could not list the tests:\n${error}")
endif()
string(JSON count LENGTH "${listing}" tests)
math(EXPR last "${count} - 1")
set(unwrapped "")
set(checked 0)
foreach(index RANGE ${last})
  string(JSON name GET "${listing}" tests ${index} name)
  string(JSON arguments ERROR_VARIABLE none LENGTH "${listing}" tests ${index} command)
  if(none OR arguments EQUAL 0)
    continue()
  endif()
  math(EXPR final "${arguments} - 1")
  set(cleaned OFF)
  foreach(at RANGE ${final})
    string(JSON argument GET "${listing}" tests ${index} command ${at})
    if(argument MATCHES "/run_cleaned\\.sh$")
      set(cleaned ON)
    elseif(argument IN_LIST EMULATOR)
      # A cross build's emulator (Wine) runs every test's one program, which
      # a timeout ends with it: the script is the one it runs.
      continue()
    elseif(argument MATCHES "\\.(sh|py|js)$" AND EXISTS "${argument}")
      # The script the command runs, the first one named; those after it
      # are its arguments.
      file(READ "${argument}" script)
      if(script MATCHES "(^|[^A-Za-z_-])(tmux|chromium|puppeteer|gdb|lldb|wine)([^A-Za-z_-]|$)")
        math(EXPR checked "${checked} + 1")
        if(NOT cleaned)
          string(APPEND unwrapped "\n  ${name}: ${argument} uses ${CMAKE_MATCH_2}")
        endif()
      endif()
      break()
    endif()
  endforeach()
endforeach()
if(unwrapped)
  message(FATAL_ERROR "tests that start a program that outlives them, not under run_cleaned.sh:"
                      "${unwrapped}")
endif()
message(STATUS "${checked} tests start a terminal, a browser, a debugger or Wine; each under run_cleaned.sh")
