# Fails unless CHECKED_IN (docs/explorador.html) is byte for byte BUILT, the
# page built from the current sources.
if(NOT EXISTS "${CHECKED_IN}")
  message(FATAL_ERROR "${CHECKED_IN} is missing: bash tools/web.sh --update writes it")
endif()
file(SHA256 "${BUILT}" built)
file(SHA256 "${CHECKED_IN}" checked_in)
if(NOT built STREQUAL checked_in)
  file(SIZE "${BUILT}" built_size)
  file(SIZE "${CHECKED_IN}" checked_in_size)
  message(FATAL_ERROR
    "${CHECKED_IN} (${checked_in_size} bytes) is not the page built from these sources, "
    "${BUILT} (${built_size} bytes): bash tools/web.sh --update writes it")
endif()
message(STATUS "${CHECKED_IN} is the page built from these sources")
