# The desktop install, as a player gets it: installs BUILD into a scratch prefix outside the
# build tree, then runs the installed binary headless from another folder, with a home folder
# that cannot be written, and checks that it plays the first easy level and that it reads the
# installed assets, never the source tree it was built from.
# `cmake -DBUILD=DIR -P install_test.cmake`
string(RANDOM LENGTH 8 tag)
set(tmp "$ENV{TMPDIR}")
if(NOT tmp)
  set(tmp /tmp)
endif()
set(root "${tmp}/gleaner-install-${tag}")
set(prefix "${root}/prefix")

function(fail why)
  file(REMOVE_RECURSE "${root}")
  message(FATAL_ERROR "${why}")
endfunction()

# Runs the installed binary from ${root}/elsewhere with an unwritable home; sets out and code.
function(run_installed)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_DATA_HOME "HOME=${root}/home"
                          "${prefix}/bin/gleaner" ${ARGN}
                  WORKING_DIRECTORY "${root}/elsewhere" OUTPUT_VARIABLE o ERROR_VARIABLE e RESULT_VARIABLE r)
  set(out "${o}${e}" PARENT_SCOPE)
  set(code "${r}" PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY "${root}/elsewhere")
file(WRITE "${root}/home" "a file where the home folder should be: nothing can be made in it\n")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${prefix}"
                OUTPUT_QUIET ERROR_VARIABLE e RESULT_VARIABLE r)
if(NOT r EQUAL 0)
  fail("cmake --install failed: ${e}")
endif()

foreach(f bin/gleaner share/gleaner/assets/scenes/Menu.json share/gleaner/assets/Fonts/DejaVuSans.ttf
          share/gleaner/assets/LevelTab/LevelE/01_01_L19.txt share/applications/gleaner.desktop
          share/icons/hicolor/192x192/apps/gleaner.png share/icons/hicolor/512x512/apps/gleaner.png)
  if(NOT EXISTS "${prefix}/${f}")
    fail("the install has no ${f}")
  endif()
endforeach()
file(GLOB_RECURSE test_scenes "${prefix}/share/gleaner/assets/scenes/EngineTest*")
if(test_scenes)
  fail("the engine's test scenes were installed: ${test_scenes}")
endif()

run_installed(--version)
if(NOT code EQUAL 0 OR NOT out MATCHES "^gleaner [0-9]+\\.[0-9]+\\.[0-9]+ \\(commit [^)]+\\)")
  fail("gleaner --version: ${out}")
endif()

run_installed(--headless --autoplay --difficulty 0 --levels 1-1)
if(NOT code EQUAL 0 OR NOT out MATCHES "autoplay summary: won 1/1")
  fail("the installed game did not play easy level 1 (exit ${code}):\n${out}")
endif()

# Nor does it read the source tree's test content, which a binary of the build tree finds.
file(WRITE "${root}/elsewhere/test-scene.scn" "boot EngineTest\nexpect scene EngineTest\n")
run_installed(--headless --scenario test-scene.scn)
if(code EQUAL 0)
  fail("the installed game booted the engine's test scene from the source tree:\n${out}")
endif()

# Without its installed assets it cannot play: it must not find the source tree's.
file(RENAME "${prefix}/share/gleaner/assets" "${prefix}/share/gleaner/moved")
run_installed(--headless --autoplay --difficulty 0 --levels 1-1)
if(code EQUAL 0 OR out MATCHES "won 1/1")
  fail("with its assets moved away the installed game still ran (exit ${code}):\n${out}")
endif()

file(REMOVE_RECURSE "${root}")
message(STATUS "installed into a scratch prefix, ran from elsewhere: ok")
