# Runs one scenario through the headless runner and checks how it ends:
#   cmake -DBIN=gleaner -DSCN=file.scn -DEXPECT=0|1|2 -P expect_exit.cmake
# 0 must print "scenario ok:", 1 "FAIL line L:", 2 a message naming line L. For 1 and 2 the
# scenario says which line stops it with a comment "# stops at line L".
foreach(var BIN SCN EXPECT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "expect_exit.cmake needs -D${var}=...")
  endif()
endforeach()

execute_process(COMMAND ${BIN} --headless --scenario ${SCN}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(all "${out}${err}")
if(NOT code STREQUAL EXPECT)
  message(FATAL_ERROR "${SCN}: exit ${code}, expected ${EXPECT}\n${all}")
endif()

if(EXPECT STREQUAL "0")
  if(NOT out MATCHES "scenario ok: [0-9]+ checks")
    message(FATAL_ERROR "${SCN}: exit 0 without 'scenario ok: N checks'\n${all}")
  endif()
  return()
endif()

file(STRINGS ${SCN} marks REGEX "^# stops at line [0-9]+")
if(NOT marks)
  message(FATAL_ERROR "${SCN}: a failing case needs a comment '# stops at line L'")
endif()
list(GET marks 0 mark)
string(REGEX REPLACE "^# stops at line ([0-9]+).*" "\\1" line "${mark}")
if(EXPECT STREQUAL "1")
  set(want "FAIL line ${line}: ")
else()
  set(want "line ${line}: ")
endif()
string(FIND "${out}" "${want}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${SCN}: exit ${code} but no '${want}' in the output\n${all}")
endif()
if(EXPECT STREQUAL "2" AND out MATCHES "FAIL line")
  message(FATAL_ERROR "${SCN}: an unreadable line is not a failed check\n${all}")
endif()
