# Makes the traced build's copy of listaduplaenc.cpp, and its table of the
# source's lines, in one pass over SOURCE:
#   TRACED  the source line for line, each link write `owner->next = target;`
#           (or prev, or a list's `head = target;`) turned into a call that
#           reports the write, then makes it; a #line directive keeps the
#           numbers and the name of SOURCE, for __LINE__, __FILE__ and the
#           debugger;
#   LINES   kSource, SOURCE as a C++ string, so that the traced library shows
#           any line of the file it was built from.
# A line that still writes a link once the writes are rewritten (two writes
# on a line, a write through std::swap, a compound assignment) would go
# unreported: the pass stops with an error that names the line, and writes
# nothing. Run as a build step:
#   cmake -DSOURCE=... -DTRACED=... -DLINES=... -P trace_writes.cmake
file(READ "${SOURCE}" text)
string(FIND "${text}" ")lde\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${SOURCE} holds the raw string's closing delimiter )lde\"")
endif()

# The rewrite, in the whole text at once (CMake's expressions have no
# multi-line mode: each line is found from the end of the line before). The
# owner is written &*(owner), a node* whether it is a pointer or a
# unique_ptr; the target is evaluated once, as in the assignment.
set(owner "[A-Za-z_][A-Za-z0-9_.]*(\\(\\))?")
set(traced "\n${text}")
string(REGEX REPLACE "\n( *)(${owner})->(next|prev) = ([^;\n]*);"
                     "\n\\1trace::detail::store(&*(\\2), trace::Link::\\4, \\5, __LINE__);"
                     traced "${traced}")
string(REGEX REPLACE "\n( *)head = ([^;\n]*);"
                     "\n\\1trace::detail::storeHead(this, \\2, __LINE__);" traced "${traced}")
string(SUBSTRING "${traced}" 1 -1 traced)

# What is left that writes a link: code (comments and the texts of strings
# taken out) that assigns to next, prev or head, or hands one to a function
# that may write it.
string(REGEX REPLACE "\"([^\"\\\\\n]|\\\\[^\n])*\"" "\"\"" code "${traced}")
string(REGEX REPLACE "//[^\n]*" "" code "${code}")
set(name_start "(^|[^A-Za-z0-9_])")
set(assigns "(next|prev|head)[] )]*([-+*/%&|^]|<<|>>)?=([^=]|$)")
set(hands "(swap|exchange|memcpy|memmove|memset)[ ]*\\([^\n]*(next|prev|head)")
set(refused "")
set(number 0)
string(REPLACE ";" "," code "${code}")
string(REPLACE "[" "(" code "${code}")
string(REPLACE "]" ")" code "${code}")
string(REPLACE "\\" "/" code "${code}")
string(REPLACE "\n" ";" code_lines "${code}")
foreach(line IN LISTS code_lines)
  math(EXPR number "${number} + 1")
  if(line MATCHES "${name_start}${assigns}" OR line MATCHES "${name_start}${hands}")
    string(APPEND refused "\n  ${SOURCE}:${number}: ${line}")
  endif()
endforeach()
if(refused)
  message(FATAL_ERROR
            "a link written in a form the traced build cannot report; write each link as "
            "`owner->next = target;` on a line of its own:${refused}")
endif()

string(REGEX MATCHALL "trace::detail::store" writes "${traced}")
list(LENGTH writes count)
if(count EQUAL 0)
  message(FATAL_ERROR "${SOURCE} writes no link that the traced build could report")
endif()

# The copy: the declarations of the tracing first, then the source under its
# own name and numbers.
file(WRITE "${TRACED}.tmp"
     "// Made by list/trace_writes.cmake from listaduplaenc.cpp: every link write reported.\n"
     "#include \"listaduplaenc_trace.h\"\n#line 1 \"${SOURCE}\"\n${traced}")
file(COPY_FILE "${TRACED}.tmp" "${TRACED}" ONLY_IF_DIFFERENT)
file(REMOVE "${TRACED}.tmp")

# The table: each line ends its own raw string, so that no literal grows past
# what a compiler takes in one piece.
string(REPLACE "\n" "\n)lde\"\nR\"lde(" lines "${text}")
file(WRITE "${LINES}.tmp" "constexpr char kSource[] =\nR\"lde(${lines})lde\";\n")
file(COPY_FILE "${LINES}.tmp" "${LINES}" ONLY_IF_DIFFERENT)
file(REMOVE "${LINES}.tmp")
