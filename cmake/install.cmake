# Install rules: the header, the static library, the demonstration, a CMake
# package (listaduplaenc::listaduplaenc), a pkg-config file, and a Debian
# package through CPack.
include(CMakePackageConfigHelpers)

set(LISTADUPLAENC_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/listaduplaenc"
    CACHE STRING "Where the CMake package files are installed, relative to the prefix")
mark_as_advanced(LISTADUPLAENC_CMAKE_DIR)

install(FILES "${PROJECT_SOURCE_DIR}/list/listaduplaenc.h" DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}"
        COMPONENT listaduplaenc_development)

install(
  TARGETS listaduplaenc
  EXPORT listaduplaencTargets
  ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT listaduplaenc_development
  INCLUDES DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")

install(TARGETS testaduplaenc RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}"
                                      COMPONENT listaduplaenc_runtime)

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

set(CPACK_PACKAGE_NAME "listaduplaenc")
set(CPACK_PACKAGE_VENDOR "listaduplaenc developers")
set(CPACK_PACKAGE_CONTACT "listaduplaenc developers <maintainers@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "libdevel")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6")
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/packages")
include(CPack)
