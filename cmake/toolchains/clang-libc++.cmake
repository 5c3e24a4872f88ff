# Clang with LLVM's C++ library, libc++, as on macOS:
#   cmake -S . -B build/libc++ --toolchain cmake/toolchains/clang-libc++.cmake
# Debian packages: clang libc++-dev libc++abi-dev. GoogleTest must be built
# with the same library (tools/googletest.sh).
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_FLAGS_INIT "-stdlib=libc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-stdlib=libc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-stdlib=libc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-stdlib=libc++")
