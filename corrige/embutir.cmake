# Writes OUTPUT, a C++ source that holds the files RUNNER (a list) and the
# files of the folder CASES (*.caso, *.esperado) as strings, for embutidos.h.
#   cmake -DRUNNER=a;b;c -DCASES=DIR -DOUTPUT=FILE -P embutir.cmake
set(delimiter "corrige_fim")

function(embed variable path name)
  file(READ "${path}" text)
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${path} holds the delimiter )${delimiter}\"")
  endif()
  string(LENGTH "${text}" size)
  # A literal of at most a few kilobytes a piece, which every compiler takes.
  set(pieces "")
  set(offset 0)
  while(offset LESS size)
    string(SUBSTRING "${text}" ${offset} 8000 piece)
    string(APPEND pieces "R\"${delimiter}(${piece})${delimiter}\"\n")
    math(EXPR offset "${offset} + 8000")
  endwhile()
  if(pieces STREQUAL "")
    set(pieces "\"\"")
  endif()
  set(${variable} "{\"${name}\", ${pieces}, ${size}},\n" PARENT_SCOPE)
endfunction()

set(runner "")
foreach(path IN LISTS RUNNER)
  get_filename_component(name "${path}" NAME)
  embed(entry "${path}" "${name}")
  string(APPEND runner "${entry}")
endforeach()
list(LENGTH RUNNER runner_count)

file(GLOB case_files RELATIVE "${CASES}" "${CASES}/*.caso" "${CASES}/*.esperado")
list(SORT case_files)
set(cases "")
foreach(name IN LISTS case_files)
  embed(entry "${CASES}/${name}" "${name}")
  string(APPEND cases "${entry}")
endforeach()
list(LENGTH case_files case_count)

file(CONFIGURE OUTPUT "${OUTPUT}.new" CONTENT [[
// Written by embutir.cmake from the runner and the cases; do not edit.
#include "embutidos.h"

namespace corrige {

EmbeddedFile const kRunnerFiles[] = {
@runner@};
std::size_t const kRunnerFileCount = @runner_count@;

EmbeddedFile const kCaseFiles[] = {
@cases@{nullptr, nullptr, 0}};
std::size_t const kCaseFileCount = @case_count@;

}  // namespace corrige
]] @ONLY)
# Rewritten only when it changes, so that a build with nothing new compiles nothing.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
