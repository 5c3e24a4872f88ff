# The traced build's copy refuses every link write it could not report, and
# reports every one it can. Each case is a file of three lines, the link
# write in the middle: a refused one must stop list/trace_writes.cmake with
# an error naming line 2 and write nothing; an accepted one must be rewritten
# into the reporting call, the lines around it kept. In the cases, @ stands
# for a semicolon, which would split CMake's lists.
#   cmake -DGENERATOR=list/trace_writes.cmake -DWORK=dir -P refused_writes.cmake
set(refused
    "a->next = b@ c->prev = d@"            # two writes on a line
    "a->next = b->prev = c@"               # a write inside the target
    "if (a) a->next = b@"                  # not at the start of the line
    "(*a).next = b@"                       # through the node itself
    "list.head = nullptr@"                 # another list's head
    "a->prev += 1@"                        # a compound assignment
    "std::swap(a->next, b->next)@"         # a link handed to swap
    "node* old = std::exchange(a->prev, b)@")
set(accepted
    "    before->next = after@|    trace::detail::store(&*(before), trace::Link::next, after, __LINE__)@"
    "  element->prev = element.get()@|  trace::detail::store(&*(element), trace::Link::prev, element.get(), __LINE__)@"
    "list.head->next = nullptr@  // emptied|trace::detail::store(&*(list.head), trace::Link::next, nullptr, __LINE__)@  // emptied"
    "        head = new node()@|        trace::detail::storeHead(this, new node(), __LINE__)@")
set(failures "")
function(generate line)
  string(REPLACE "@" ";" line "${line}")
  file(WRITE "${WORK}/case.cpp" "int x = y == z;\n${line}\n// a->next = b; in a comment\n")
  file(REMOVE "${WORK}/traced.cpp" "${WORK}/lines.inc")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${WORK}/case.cpp -DTRACED=${WORK}/traced.cpp
            -DLINES=${WORK}/lines.inc -P ${GENERATOR}
    RESULT_VARIABLE status ERROR_VARIABLE error)
  set(status "${status}" PARENT_SCOPE)
  set(error "${error}" PARENT_SCOPE)
endfunction()
file(MAKE_DIRECTORY "${WORK}")
foreach(line IN LISTS refused)
  generate("${line}")
  if(status EQUAL 0 OR EXISTS "${WORK}/traced.cpp" OR NOT error MATCHES "case.cpp:2: ")
    string(APPEND failures "\n  not refused (status ${status}): ${line}\n${error}")
  endif()
endforeach()
foreach(pair IN LISTS accepted)
  string(FIND "${pair}" "|" bar)
  string(SUBSTRING "${pair}" 0 ${bar} line)
  math(EXPR bar "${bar} + 1")
  string(SUBSTRING "${pair}" ${bar} -1 expected)
  string(REPLACE "@" ";" expected "${expected}")
  generate("${line}")
  if(NOT status EQUAL 0)
    string(APPEND failures "\n  refused: ${line}\n${error}")
    continue()
  endif()
  file(READ "${WORK}/traced.cpp" traced)
  string(FIND "${traced}" "\n#line 1 \"${WORK}/case.cpp\"\nint x = y == z;\n${expected}\n// a->next = b; in a comment\n" at)
  if(at EQUAL -1)
    string(APPEND failures "\n  not rewritten as expected: ${line}\n${traced}")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "the traced copy's link writes:${failures}")
endif()
message(STATUS "every refused write refused, every accepted one rewritten")
