# Install rules, on every platform:
#   the library (the static archive, or the shared library with its links;
#   on Windows the DLL and its import library), the headers, the CMake
#   package, the pkg-config file, and, where built, the programs and their
#   manual pages.
# Components: listaduplaenc_runtime (the shared library itself),
# listaduplaenc_development (all the rest of the library) and
# listaduplaenc_programs.
#
# The CMake package may hold a shared and a static build of the library side
# by side (the Debian -dev package does, from two builds installed into one
# tree): each build installs its own targets file, and the package's config
# picks one (see listaduplaencConfig.cmake.in). Debian packaging is in
# debian/ (dpkg-buildpackage), not here.
include(CMakePackageConfigHelpers)

set(LISTADUPLAENC_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/listaduplaenc"
    CACHE STRING "Where the CMake package files are installed, relative to the prefix")
mark_as_advanced(LISTADUPLAENC_CMAKE_DIR)

# library_type: the library target's TYPE, from the top-level CMakeLists.txt.
if(library_type STREQUAL "SHARED_LIBRARY")
  set(library_kind shared)
else()
  set(library_kind static)
endif()

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(
  TARGETS listaduplaenc
  EXPORT listaduplaencTargets
  ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT listaduplaenc_development
  LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT listaduplaenc_runtime
          NAMELINK_COMPONENT listaduplaenc_development
  RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT listaduplaenc_runtime
  FILE_SET HEADERS DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}" COMPONENT listaduplaenc_development)

install(
  EXPORT listaduplaencTargets
  NAMESPACE listaduplaenc::
  FILE "listaduplaenc-${library_kind}-targets.cmake"
  DESTINATION "${LISTADUPLAENC_CMAKE_DIR}"
  COMPONENT listaduplaenc_development)

configure_package_config_file(
  "${CMAKE_CURRENT_LIST_DIR}/listaduplaencConfig.cmake.in"
  "${PROJECT_BINARY_DIR}/listaduplaencConfig.cmake"
  INSTALL_DESTINATION "${LISTADUPLAENC_CMAKE_DIR}")
write_basic_package_version_file("${PROJECT_BINARY_DIR}/listaduplaencConfigVersion.cmake"
                                 COMPATIBILITY SameMajorVersion)
install(FILES "${PROJECT_BINARY_DIR}/listaduplaencConfig.cmake"
              "${PROJECT_BINARY_DIR}/listaduplaencConfigVersion.cmake"
        DESTINATION "${LISTADUPLAENC_CMAKE_DIR}" COMPONENT listaduplaenc_development)

# pkg-config: the prefix the files are installed under, written out, so that
# pkg-config drops the system's own folders (-I/usr/include) from what it
# hands out. The prefix is the one in force at install time (`cmake --install
# --prefix` overrides the configured one): the file is written then.
function(listaduplaenc_install_path out dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "\${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()
listaduplaenc_install_path(pc_includedir "${CMAKE_INSTALL_INCLUDEDIR}")
listaduplaenc_install_path(pc_libdir "${CMAKE_INSTALL_LIBDIR}")
set(pc_file "${PROJECT_BINARY_DIR}/install-time/listaduplaenc.pc")
install(
  CODE "
    set(prefix \"\${CMAKE_INSTALL_PREFIX}\")
    set(includedir \"${pc_includedir}\")
    set(libdir \"${pc_libdir}\")
    set(PROJECT_DESCRIPTION \"${PROJECT_DESCRIPTION}\")
    set(PROJECT_VERSION \"${PROJECT_VERSION}\")
    configure_file(\"${CMAKE_CURRENT_LIST_DIR}/listaduplaenc.pc.in\" \"${pc_file}\" @ONLY)"
  COMPONENT listaduplaenc_development)
install(FILES "${pc_file}" DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig"
        COMPONENT listaduplaenc_development)

if(TARGET testaduplaenc)
  install(TARGETS testaduplaenc exploraduplaenc RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}"
                                                        COMPONENT listaduplaenc_programs)
  install(FILES "${PROJECT_BINARY_DIR}/man/testaduplaenc.1" "${PROJECT_BINARY_DIR}/man/exploraduplaenc.1"
          DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" COMPONENT listaduplaenc_programs)
endif()
# The grader (Linux only), with the programs.
if(TARGET corrigeduplaenc)
  install(TARGETS corrigeduplaenc RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}"
                                          COMPONENT listaduplaenc_programs)
  install(FILES "${PROJECT_BINARY_DIR}/man/corrigeduplaenc.1"
          DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" COMPONENT listaduplaenc_programs)
endif()

# The debugger's printers (debugger/): the script for lldb's `command script
# import` and gdb's `source`, and the natvis file, with the development files.
# For a shared library, the same script as gdb's auto-load file, where gdb
# looks by itself: <datadir>/gdb/auto-load<libdir>/<library file>-gdb.py, with
# the library's folder as it is at install time (under `cmake --install
# --prefix`'s prefix; DESTDIR is only where the tree is staged, as for every
# other file).
install(FILES "${LISTADUPLAENC_DEBUG_PY}" "${LISTADUPLAENC_NATVIS}"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/listaduplaenc" COMPONENT listaduplaenc_development)
if(library_kind STREQUAL "shared" AND NOT WIN32 AND NOT APPLE)
  listaduplaenc_install_path(autoload_libdir "${CMAKE_INSTALL_LIBDIR}")
  install(
    FILES "${LISTADUPLAENC_DEBUG_PY}"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/gdb/auto-load${autoload_libdir}"
    RENAME "${CMAKE_SHARED_LIBRARY_PREFIX}listaduplaenc${CMAKE_SHARED_LIBRARY_SUFFIX}.${PROJECT_VERSION}-gdb.py"
    COMPONENT listaduplaenc_runtime)
endif()
