# Install rules and Debian packages.
#
# Components, one Debian package each:
#   listaduplaenc_development  liblistaduplaenc-dev: the headers, the library
#                              (the static archive, or the shared library's
#                              link-time name), the CMake package, the .pc file
#   listaduplaenc_runtime      liblistaduplaenc1 (shared builds only): the
#                              shared library and its SONAME link
#   listaduplaenc_demo         testaduplaenc: the demonstration and the ring
#                              explorer, exploraduplaenc, with their manuals
# Each package also gets its copyright file and changelogs under
# share/doc/<package>.
include(CMakePackageConfigHelpers)

set(LISTADUPLAENC_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/listaduplaenc"
    CACHE STRING "Where the CMake package files are installed, relative to the prefix")
mark_as_advanced(LISTADUPLAENC_CMAKE_DIR)

set(LISTADUPLAENC_MAINTAINER "listaduplaenc developers <maintainers@users.noreply.invalid>")
set(LISTADUPLAENC_DEB_VERSION "${PROJECT_VERSION}-1")
set(dev_package "liblistaduplaenc-dev")
set(runtime_package "liblistaduplaenc${PROJECT_VERSION_MAJOR}")
set(demo_package "testaduplaenc")
get_target_property(library_type listaduplaenc TYPE)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(
  TARGETS listaduplaenc
  EXPORT listaduplaencTargets
  ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT listaduplaenc_development
  LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT listaduplaenc_runtime
          NAMELINK_COMPONENT listaduplaenc_development
  FILE_SET HEADERS DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}" COMPONENT listaduplaenc_development)

if(TARGET testaduplaenc)
  install(TARGETS testaduplaenc exploraduplaenc RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}"
                                                        COMPONENT listaduplaenc_demo)
endif()

install(
  EXPORT listaduplaencTargets
  NAMESPACE listaduplaenc::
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

# pkg-config: the prefix is found from the file's own place, so that the
# installed tree can be moved (and packaged under another prefix).
file(RELATIVE_PATH LISTADUPLAENC_PC_TO_PREFIX "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
configure_file("${CMAKE_CURRENT_LIST_DIR}/listaduplaenc.pc.in"
               "${PROJECT_BINARY_DIR}/listaduplaenc.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/listaduplaenc.pc"
        DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig" COMPONENT listaduplaenc_development)

# The documents each package carries, compressed as Debian wants them
# (gzip -9n: best compression, no name or timestamp inside).
find_program(LISTADUPLAENC_GZIP gzip)
set(doc_build "${PROJECT_BINARY_DIR}/package-docs")
file(MAKE_DIRECTORY "${doc_build}")
configure_file("${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in" "${doc_build}/changelog.Debian"
               @ONLY)
set(compressed "")
if(LISTADUPLAENC_GZIP)
  foreach(pair "changelog.Debian|${doc_build}/changelog.Debian"
               "changelog|${PROJECT_SOURCE_DIR}/CHANGELOG.md"
               "testaduplaenc.1|${PROJECT_SOURCE_DIR}/driver/testaduplaenc.1"
               "exploraduplaenc.1|${PROJECT_SOURCE_DIR}/driver/exploraduplaenc.1")
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 name)
    list(GET pair 1 source)
    execute_process(COMMAND "${LISTADUPLAENC_GZIP}" -9nc "${source}"
                    OUTPUT_FILE "${doc_build}/${name}.gz" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               "${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in" "${PROJECT_SOURCE_DIR}/CHANGELOG.md"
               "${PROJECT_SOURCE_DIR}/driver/testaduplaenc.1"
               "${PROJECT_SOURCE_DIR}/driver/exploraduplaenc.1")
  set(compressed "${doc_build}/changelog.Debian.gz" "${doc_build}/changelog.gz")
endif()

# The copyright file, the changelogs and the lintian overrides of a package.
function(listaduplaenc_install_docs package component)
  install(FILES "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/debian/copyright" ${compressed}
          DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/${package}" COMPONENT ${component})
  install(FILES "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/debian/lintian-overrides.in"
          DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides" RENAME "${package}"
          COMPONENT ${component})
endfunction()

listaduplaenc_install_docs(${dev_package} listaduplaenc_development)
set(components listaduplaenc_development)
if(library_type STREQUAL "SHARED_LIBRARY")
  listaduplaenc_install_docs(${runtime_package} listaduplaenc_runtime)
  list(APPEND components listaduplaenc_runtime)
endif()
if(TARGET testaduplaenc)
  listaduplaenc_install_docs(${demo_package} listaduplaenc_demo)
  if(LISTADUPLAENC_GZIP)
    install(FILES "${doc_build}/testaduplaenc.1.gz" "${doc_build}/exploraduplaenc.1.gz"
            DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" COMPONENT listaduplaenc_demo)
  endif()
  list(APPEND components listaduplaenc_demo)
endif()

# -- Debian packages (cpack -G DEB) --------------------------------------------
set(CPACK_PACKAGE_NAME "listaduplaenc")
set(CPACK_PACKAGE_VENDOR "the listaduplaenc developers")
set(CPACK_PACKAGE_CONTACT "${LISTADUPLAENC_MAINTAINER}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
# Each package's description starts with a synopsis of its own.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/packages")
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL ${components})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LISTADUPLAENC_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_LISTADUPLAENC_DEVELOPMENT_PACKAGE_NAME "${dev_package}")
set(CPACK_DEBIAN_LISTADUPLAENC_DEVELOPMENT_PACKAGE_SECTION "libdevel")
set(CPACK_DEBIAN_LISTADUPLAENC_DEVELOPMENT_DESCRIPTION
    "circular doubly linked list of keyed texts - development files
ListaEnc is a C++ circular doubly linked list of elements that each carry an
integer key and a text, reached through a header node. Elements are appended
at the tail, found by key, by text or by position, and unlinked from the
front, by key or by text; lookup and removal by key or text search from both
ends of the ring at once. A second header names a broken link of a list and
draws its ring for Graphviz.
.
This package holds the headers, the library, its CMake package
(listaduplaenc::listaduplaenc) and its pkg-config file.")

set(CPACK_DEBIAN_LISTADUPLAENC_RUNTIME_PACKAGE_NAME "${runtime_package}")
set(CPACK_DEBIAN_LISTADUPLAENC_RUNTIME_PACKAGE_SECTION "libs")
set(CPACK_DEBIAN_LISTADUPLAENC_RUNTIME_DESCRIPTION
    "circular doubly linked list of keyed texts - shared library
ListaEnc is a C++ circular doubly linked list of elements that each carry an
integer key and a text, reached through a header node, with lookup and
removal that search from both ends of the ring at once.
.
This package holds the shared library.")
# The dynamic linker's cache is updated through dpkg's ldconfig trigger.
set(CPACK_DEBIAN_LISTADUPLAENC_RUNTIME_PACKAGE_CONTROL_EXTRA "${CMAKE_CURRENT_LIST_DIR}/debian/triggers")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_POST_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/debian/drop_ldconfig_scripts.cmake")

set(CPACK_DEBIAN_LISTADUPLAENC_DEMO_PACKAGE_NAME "${demo_package}")
set(CPACK_DEBIAN_LISTADUPLAENC_DEMO_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_LISTADUPLAENC_DEMO_DESCRIPTION
    "demonstration and ring explorer of the listaduplaenc list
testaduplaenc runs one fixed script over a ListaEnc, the circular doubly
linked list of the listaduplaenc library: it appends six elements, follows
the links around the ring, removes elements by key and from the front, and
writes what it finds as a 30-line transcript in Portuguese.
.
exploraduplaenc runs the list's operations one command a line, typed or
from a script, and draws the ring after each: both directions, the links
the command changed, the element a removal unlinked. Links can be set by
hand to see what a broken ring is. It can keep an SVG picture of each step,
or one HTML page of the whole session (pictures by Graphviz, suggested).")
set(CPACK_DEBIAN_LISTADUPLAENC_DEMO_PACKAGE_SUGGESTS "graphviz")

if(library_type STREQUAL "SHARED_LIBRARY")
  set(CPACK_DEBIAN_LISTADUPLAENC_DEVELOPMENT_PACKAGE_DEPENDS
      "${runtime_package} (= ${LISTADUPLAENC_DEB_VERSION})")
  # dpkg-shlibdeps reads the demonstration's shared library from the build
  # tree; the dependency on its package is stated here, since that package is
  # not installed when the packages are made.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${PROJECT_BINARY_DIR}/list")
  set(CPACK_DEBIAN_LISTADUPLAENC_DEMO_PACKAGE_DEPENDS
      "${runtime_package} (= ${LISTADUPLAENC_DEB_VERSION})")
endif()

include(CPack)
