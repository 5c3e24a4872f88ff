# Windows x86_64 programs from Debian's MinGW-w64 cross compilers (the posix
# threading flavour, as MSYS2 and the Windows installers of Code::Blocks and
# Dev-C++ ship it), run under Wine:
#   cmake -S . -B build/mingw --toolchain cmake/toolchains/mingw-w64-x86_64.cmake
# Debian packages: g++-mingw-w64-x86-64-posix wine wine64.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)

# Libraries and headers of the compiler's own root only, nothing of the build
# machine; CMake packages also from CMAKE_PREFIX_PATH, where a GoogleTest
# built for this toolchain is (tools/googletest.sh). Programs are the build
# machine's, but no test runs one that Wine cannot (tests/CMakeLists.txt).
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# A static library's programs link the C++ runtime in, so that they start
# without libstdc++-6.dll beside them. With the library as a DLL
# (BUILD_SHARED_LIBS), the runtime is a DLL too, as MSYS2 builds it: the
# library and the program then share one std::cout and one heap.
if(NOT BUILD_SHARED_LIBS)
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
endif()

# Wine finds the runtime's DLLs in the compiler's folders.
set(runtime_dirs "")
foreach(dll IN ITEMS libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(IS_ABSOLUTE "${path}")
    get_filename_component(path "${path}" DIRECTORY)
    get_filename_component(path "${path}" REALPATH)
    list(APPEND runtime_dirs "--dlls=${path}")
  endif()
endforeach()
list(REMOVE_DUPLICATES runtime_dirs)
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-run.sh" ${runtime_dirs})
