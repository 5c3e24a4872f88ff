# The explorer's page: C++ compiled to WebAssembly by Debian's emscripten
# (apt-get install --no-install-recommends emscripten), through the toolchain
# file the package ships, with what that toolchain needs here:
#   cmake --workflow --preset web      (the preset uses this file)
#
# - The package's CMake file takes C++98 for granted unless a standard is
#   set: C++17, as the library's own targets ask, unless given.
# - Exceptions are off in emscripten unless every object and the link say
#   -fexceptions; without them a thrown OutOfBoundsException reaches
#   JavaScript as a bare number.
# - The build's programs run under node. The runner that emcmake would set
#   adds --experimental-wasm-threads, which node 20 rejects; node 20 also
#   needs --no-experimental-fetch to run an engine whose .wasm is beside it.
# - An optimised link runs emscripten's JavaScript optimiser, which needs
#   acorn from Debian's node modules: every link runs with
#   NODE_PATH=/usr/share/nodejs, from a preset or not.
set(LISTADUPLAENC_EMSCRIPTEN_ROOT "/usr/share/emscripten"
    CACHE PATH "Where Debian's emscripten package has its CMake files")
set(emscripten_platform "${LISTADUPLAENC_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")
if(NOT EXISTS "${emscripten_platform}")
  message(FATAL_ERROR "No emscripten at ${LISTADUPLAENC_EMSCRIPTEN_ROOT} "
                      "(Debian: apt-get install --no-install-recommends emscripten)")
endif()

if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(LISTADUPLAENC_NODE NAMES node nodejs)
  if(LISTADUPLAENC_NODE)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${LISTADUPLAENC_NODE};--no-experimental-fetch"
        CACHE STRING "How the build's programs run: node")
  endif()
endif()

include("${emscripten_platform}")

if(NOT DEFINED CMAKE_CXX_STANDARD)
  set(CMAKE_CXX_STANDARD 17)
endif()
set(CMAKE_CXX_STANDARD_REQUIRED ON)

set(LISTADUPLAENC_NODE_MODULES "/usr/share/nodejs"
    CACHE PATH "Where the link finds acorn, for emscripten's optimiser")
set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=${LISTADUPLAENC_NODE_MODULES}")

set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
