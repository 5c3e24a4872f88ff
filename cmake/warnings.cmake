# The strict warning set of this project's own targets. Applied PRIVATE, so it
# never reaches a consumer of the library.
function(listaduplaenc_strict_warnings target)
  # This project's own code never drops an element that a removal hands back.
  target_compile_definitions(${target} PRIVATE LISTADUPLAENC_WARN_DISCARDED)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(
      ${target}
      PRIVATE -Wall
              -Wextra
              -Wpedantic
              -Wshadow
              -Wconversion
              -Wsign-conversion
              -Wold-style-cast
              -Wnon-virtual-dtor
              -Woverloaded-virtual
              -Wcast-align
              -Wnull-dereference
              -Wdouble-promotion
              -Wformat=2
              -Wimplicit-fallthrough)
    if(LISTADUPLAENC_WARNINGS_AS_ERRORS)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endif()
endfunction()
