# docs/LEIAME.md says, in Portuguese, the contract of every operation that
# list/listaduplaenc.h declares: each function the header's classes declare
# (their constructors, destructors, operators and members, and node's swap)
# must be named in the LEIAME's section "O contrato de cada operação", as
# `name(...)` or `name`.
#   cmake -DHEADER=list/listaduplaenc.h -DPAGE=docs/LEIAME.md -P contract.cmake
file(STRINGS "${HEADER}" lines)
set(names "")
foreach(line IN LISTS lines)
  # A member of one of the header's classes, four blanks in: its name is the
  # word before the line's first parenthesis. Deeper lines are the
  # iterator's own, and its operators are the standard ones.
  if(line MATCHES "^    [^ /]" AND line MATCHES "^    ([A-Za-z_:<>&*, ]+ )?(~?[A-Za-z_]+|operator[^ (]+)\\(")
    list(APPEND names "${CMAKE_MATCH_2}")
  endif()
endforeach()
list(REMOVE_DUPLICATES names)
list(LENGTH names count)
if(count LESS 20)
  message(FATAL_ERROR "only ${count} operations read from ${HEADER}: ${names}")
endif()

file(READ "${PAGE}" page)
string(FIND "${page}" "\n## O contrato de cada operação\n" start)
if(start EQUAL -1)
  message(FATAL_ERROR "${PAGE} has no section \"O contrato de cada operação\"")
endif()
string(SUBSTRING "${page}" ${start} -1 section)
string(SUBSTRING "${section}" 1 -1 section)
string(FIND "${section}" "\n## " end)
if(NOT end EQUAL -1)
  string(SUBSTRING "${section}" 0 ${end} section)
endif()
set(missing "")
foreach(name IN LISTS names)
  string(FIND "${section}" "`${name}(" called)
  string(FIND "${section}" "`${name}`" named)
  if(called EQUAL -1 AND named EQUAL -1)
    list(APPEND missing "${name}")
  endif()
endforeach()
if(missing)
  string(REPLACE ";" ", " missing "${missing}")
  message(FATAL_ERROR "operations of ${HEADER} missing from the contract in ${PAGE}: ${missing}")
endif()
string(REPLACE ";" " " names "${names}")
message(STATUS "the contract in ${PAGE} names all ${count} operations of ${HEADER}: ${names}")
