# GCC building 32-bit x86 programs on an x86_64 machine, where int, long and
# pointers are all 32 bits wide:
#   cmake -S . -B build/m32 --toolchain cmake/toolchains/gcc-m32.cmake
# Debian package: g++-multilib. GoogleTest must be built 32-bit too
# (tools/googletest.sh).
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT "-m32")
set(CMAKE_CXX_FLAGS_INIT "-m32")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-m32")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-m32")
# The 32-bit libraries live in the i386 multiarch folders.
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
