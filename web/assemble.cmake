# Writes OUTPUT, the page: TEMPLATE with the style sheet STYLE, the engine
# ENGINE (emscripten's JavaScript, the WebAssembly inlined in it) and the
# page's script SCRIPT put in its place, and MEMORY_LIMIT (bytes) in words.
# The page holds nothing of the machine that built it (no path, no date), so
# that every build of the same sources writes the same bytes.
file(READ "${TEMPLATE}" page)
file(READ "${STYLE}" style)
file(READ "${ENGINE}" engine)
file(READ "${SCRIPT}" script)

# Inside <script>, "</script" would end the element and "<!--" changes how
# the rest is read: neither may be in what is inlined.
foreach(part IN ITEMS engine script)
  foreach(bad IN ITEMS "</script" "<!--")
    string(FIND "${${part}}" "${bad}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "the ${part} holds \"${bad}\", which would end its <script> early")
    endif()
  endforeach()
endforeach()

math(EXPR mebibytes "${MEMORY_LIMIT} / 1048576")
# Each mark stands once in the template; the parts are put in from the
# smallest, so that no mark is looked for inside a part.
foreach(mark IN ITEMS MEMORIA ESTILO ROTEIRO MOTOR)
  string(FIND "${page}" "@${mark}@" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${TEMPLATE} has no @${mark}@")
  endif()
endforeach()
string(REPLACE "@MEMORIA@" "${mebibytes}" page "${page}")
string(REPLACE "@ESTILO@" "${style}" page "${page}")
string(REPLACE "@ROTEIRO@" "${script}" page "${page}")
string(REPLACE "@MOTOR@" "${engine}" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
