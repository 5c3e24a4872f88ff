# Writes SOURCE into OUTPUT as the definition of kSource, a C++ string made of
# a raw string for each line, so that the traced library can show any line of
# the file it was built from. Run as a build step: cmake -DSOURCE=...
# -DOUTPUT=... -P source_lines.cmake.
file(READ "${SOURCE}" text)
string(FIND "${text}" ")lde\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${SOURCE} holds the raw string's closing delimiter )lde\"")
endif()
# Each line ends its own raw string: no literal grows past what a compiler
# takes in one piece.
string(REPLACE "\n" "\n)lde\"\nR\"lde(" text "${text}")
file(WRITE "${OUTPUT}.tmp" "constexpr char kSource[] =\nR\"lde(${text})lde\";\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
