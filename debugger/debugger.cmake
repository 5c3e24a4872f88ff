# The list in the debugger: gdb's and lldb's printers (listaduplaenc_debug.py)
# and Visual Studio's (listaduplaenc.natvis). Included from the top-level
# CMakeLists.txt, also when this project is another one's subdirectory.
#
# LISTADUPLAENC_EMBED_GDB_SCRIPT puts the gdb printers into the library's
# .debug_gdb_scripts section, from which gdb loads them by itself (once the
# program's folder is in its auto-load safe-path): for a static library, or a
# subproject, that installs no auto-load file. The section is in
# listaduplaenc.cpp's object, which every program that uses a list links, so
# it survives static linking. ELF targets only (GCC and Clang).
option(LISTADUPLAENC_EMBED_GDB_SCRIPT
       "Embed the gdb printers in the library's .debug_gdb_scripts section (ELF only)" OFF)

set(LISTADUPLAENC_DEBUG_PY "${CMAKE_CURRENT_LIST_DIR}/listaduplaenc_debug.py")
set(LISTADUPLAENC_NATVIS "${CMAKE_CURRENT_LIST_DIR}/listaduplaenc.natvis")

if(LISTADUPLAENC_EMBED_GDB_SCRIPT)
  if(WIN32 OR APPLE OR NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    message(WARNING "LISTADUPLAENC_EMBED_GDB_SCRIPT needs an ELF target and GCC or Clang; "
                    "the printers are not embedded")
  else()
    # A copy in the build tree, rewritten only when the source changes; the
    # assembler reads it (.incbin) into the section.
    set(embedded "${PROJECT_BINARY_DIR}/debugger/listaduplaenc_debug.py")
    configure_file("${LISTADUPLAENC_DEBUG_PY}" "${embedded}" COPYONLY)
    target_compile_definitions(listaduplaenc PRIVATE "LISTADUPLAENC_GDB_SCRIPT=\"${embedded}\"")
    set_source_files_properties(
      "${PROJECT_SOURCE_DIR}/list/listaduplaenc.cpp" TARGET_DIRECTORY listaduplaenc
      PROPERTIES OBJECT_DEPENDS "${embedded}")
  endif()
endif()
