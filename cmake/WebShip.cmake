# Run as `cmake -P` after the web link: names the build after the contents of its files, writes
# the service worker with that name and the list of files to keep, then writes a .gz and a .br
# copy of every file beside it for servers that send files precompressed.
# Variables: DIR (the build folder), TEMPLATE (web/sw.js), FILES (;-list relative to DIR),
# GZIP, BROTLI (programs).
set(digests "")
foreach(f IN LISTS FILES)
  file(SHA256 "${DIR}/${f}" d)
  string(APPEND digests "${f} ${d}\n")
endforeach()
string(SHA256 build "${digests}")
string(SUBSTRING "${build}" 0 16 GLEANER_BUILD)
list(JOIN FILES "', '" GLEANER_FILES)
set(GLEANER_FILES "'${GLEANER_FILES}'")
configure_file("${TEMPLATE}" "${DIR}/sw.js" @ONLY)
foreach(f IN LISTS FILES ITEMS sw.js)
  # -n leaves the time out of the .gz, so the same build gives the same bytes.
  execute_process(COMMAND "${GZIP}" -9 -n -k -f "${DIR}/${f}" RESULT_VARIABLE gz)
  execute_process(COMMAND "${BROTLI}" -q 11 -k -f "${DIR}/${f}" RESULT_VARIABLE br)
  if(NOT gz EQUAL 0 OR NOT br EQUAL 0)
    message(FATAL_ERROR "cannot compress ${DIR}/${f}")
  endif()
  # Both tools give the copy the original's time, brotli to the second only; the server sends
  # a copy only when it is not older than its original.
  file(TOUCH_NOCREATE "${DIR}/${f}.gz" "${DIR}/${f}.br")
endforeach()
message(STATUS "web build ${GLEANER_BUILD}: sw.js and .gz/.br copies written")
