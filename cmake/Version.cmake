# Run as `cmake -P` at every build: writes OUT, a header with the version and the commit the
# binary is built from ("-dirty" when the tree had changes), rewriting it only when it changes.
# Variables: SOURCE (the source tree), VERSION, OUT.
set(GLEANER_COMMIT "unknown")
find_program(GIT git)
if(GIT)
  execute_process(COMMAND "${GIT}" -C "${SOURCE}" describe --always --dirty --abbrev=12 --exclude=*
                  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE r)
  if(r EQUAL 0 AND commit)
    set(GLEANER_COMMIT "${commit}")
  endif()
endif()
set(text "#pragma once\n// Written by cmake/Version.cmake at build time.\n#define GLEANER_VERSION \"${VERSION}\"\n#define GLEANER_COMMIT \"${GLEANER_COMMIT}\"\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT "${old}" STREQUAL "${text}")
  file(WRITE "${OUT}" "${text}")
endif()
