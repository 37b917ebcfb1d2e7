# The browser build (emscripten): libraries the native build takes from pkg-config, made here
# under the same target names, and the web game target.

# wasm-ld takes whole archives as GNU ld does; CMake only knows that of native linkers.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# Bullet's three unity sources from Debian's source package, fetched by `scripts/deps --web`.
file(GLOB GLEANER_BULLET_DIRS "${CMAKE_SOURCE_DIR}/build/web-deps/bullet-*/src")
list(GET GLEANER_BULLET_DIRS 0 GLEANER_BULLET_FOUND)
set(GLEANER_BULLET_SRC "${GLEANER_BULLET_FOUND}" CACHE PATH "Bullet's src folder (Debian source package)")
if(NOT EXISTS "${GLEANER_BULLET_SRC}/btBulletDynamicsAll.cpp")
  message(FATAL_ERROR "Bullet's sources are missing: run scripts/deps --web")
endif()
foreach(lib LinearMath BulletCollision BulletDynamics)
  add_library(${lib} STATIC ${GLEANER_BULLET_SRC}/bt${lib}All.cpp)
  target_include_directories(${lib} SYSTEM PUBLIC ${GLEANER_BULLET_SRC})
  target_compile_options(${lib} PRIVATE -w)
endforeach()
target_link_libraries(BulletCollision PUBLIC LinearMath)
target_link_libraries(BulletDynamics PUBLIC BulletCollision)
add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_link_libraries(PkgConfig::BULLET INTERFACE BulletDynamics)

# Header-only libraries from the system, seen through a folder of their own so that no other
# system header shadows emscripten's.
set(GLEANER_WEB_INCLUDE "${CMAKE_BINARY_DIR}/system-include")
file(MAKE_DIRECTORY "${GLEANER_WEB_INCLUDE}")
file(CREATE_LINK /usr/include/nlohmann "${GLEANER_WEB_INCLUDE}/nlohmann" SYMBOLIC)
file(CREATE_LINK /usr/include/stb "${GLEANER_WEB_INCLUDE}/stb" SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${GLEANER_WEB_INCLUDE}")
# Debian's libstb holds the stb_image code natively; here it is compiled from the header, with
# only the decoders of the pictures the engine looks for (.png, .jpg) and read from memory.
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/stb_image_impl.c" CONTENT
     "#define STB_IMAGE_IMPLEMENTATION\n#define STBI_ONLY_PNG\n#define STBI_ONLY_JPEG\n#define STBI_NO_STDIO\n#include <stb_image.h>\n")
add_library(gleaner_stb STATIC "${CMAKE_BINARY_DIR}/stb_image_impl.c")
target_include_directories(gleaner_stb SYSTEM PUBLIC "${GLEANER_WEB_INCLUDE}" "${GLEANER_WEB_INCLUDE}/stb")
target_compile_options(gleaner_stb PRIVATE -w)
add_library(PkgConfig::STB INTERFACE IMPORTED)
target_link_libraries(PkgConfig::STB INTERFACE gleaner_stb)

# The closure compiler makes the glue (gleaner.js) a third smaller. Debian's is too old for
# emscripten; scripts/deps --web installs the release emscripten 3.1.6 was made with (tools/web).
set(GLEANER_CLOSURE "${CMAKE_SOURCE_DIR}/tools/web/node_modules/.bin/google-closure-compiler")
if(NOT EXISTS "${GLEANER_CLOSURE}")
  message(FATAL_ERROR "The closure compiler is missing: run scripts/deps --web")
endif()
set(GLEANER_CLOSURE_EXTERNS "${CMAKE_SOURCE_DIR}/src/app/web/closure-externs.js")

# The game for the browser: gleaner.js, gleaner.wasm and gleaner.data beside web/index.html.
function(add_gleaner_web)
  # The level files as one pack (src/levels/LevelPack.h): about 160 KB to download instead of
  # 680 KB. The packer is compiled here and run under node, the preset's emulator; the game
  # writes the files back into the in-memory file system before it boots. The file packager
  # matches --exclude-file against source paths, so the folder's own path leaves out that folder only.
  add_executable(gleaner_levelpack ${CMAKE_SOURCE_DIR}/tools/levelpack/LevelPackMain.cpp
                 ${CMAKE_SOURCE_DIR}/src/levels/LevelPack.cpp ${CMAKE_SOURCE_DIR}/src/levels/LevelRecords.cpp
                 ${CMAKE_SOURCE_DIR}/src/levels/RangeCoder.cpp)
  target_include_directories(gleaner_levelpack PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(gleaner_levelpack PRIVATE gleaner_warnings)
  target_link_options(gleaner_levelpack PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1)
  set(GLEANER_LEVEL_FOLDER "${CMAKE_SOURCE_DIR}/assets/LevelTab")
  set(GLEANER_LEVEL_PACK "${CMAKE_BINARY_DIR}/levels.pack")
  file(GLOB_RECURSE level_files CONFIGURE_DEPENDS "${GLEANER_LEVEL_FOLDER}/*")
  add_custom_command(OUTPUT "${GLEANER_LEVEL_PACK}"
    COMMAND gleaner_levelpack "${GLEANER_LEVEL_FOLDER}" "${GLEANER_LEVEL_PACK}"
    DEPENDS gleaner_levelpack ${level_files} VERBATIM)
  add_custom_target(gleaner_level_pack DEPENDS "${GLEANER_LEVEL_PACK}")
  file(GLOB_RECURSE web_backends CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/engine/*_web.cpp
       ${CMAKE_SOURCE_DIR}/src/engine/*_gl.cpp)
  # Replays play back in the page as the headless runner plays them.
  file(GLOB web_app CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/web/*.cpp ${CMAKE_SOURCE_DIR}/src/app/FrontEnd.cpp
       ${CMAKE_SOURCE_DIR}/src/app/headless/ReplayRun.cpp ${CMAKE_SOURCE_DIR}/src/app/headless/LevelResult.cpp)
  add_executable(gleaner ${web_backends} ${web_app})
  target_include_directories(gleaner PRIVATE ${CMAKE_SOURCE_DIR}/src)
  # The commit at configure time names the build in its recorded runs (the native build writes
  # its version header at every build instead).
  execute_process(COMMAND git -C ${CMAKE_SOURCE_DIR} describe --always --dirty --abbrev=12 --exclude=*
                  OUTPUT_VARIABLE web_commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  target_compile_definitions(gleaner PRIVATE GLEANER_BUILD_VERSION="${PROJECT_VERSION}+${web_commit}")
  target_link_libraries(gleaner PRIVATE gleaner_all nlohmann_json::nlohmann_json PkgConfig::STB
                        PkgConfig::BULLET gleaner_warnings)
  target_link_options(gleaner PRIVATE -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,FS -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_gleaner_start,_gleaner_rect,_gleaner_position,_gleaner_ads,_gleaner_export_replay,_gleaner_play_replay,_gleaner_mesh_size,_gleaner_nearest_size,_gleaner_particles,_gleaner_sounds
    -lopenal -lidbfs.js
    "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets" "--exclude-file=${GLEANER_LEVEL_FOLDER}" "--exclude-file=${CMAKE_SOURCE_DIR}/assets/README.md"
    "--preload-file=${GLEANER_LEVEL_PACK}@/levels.pack"
    --closure 1 "--closure-args=--externs=${GLEANER_CLOSURE_EXTERNS}"
    # The glue reads only what the page (web/index.html) and the data package give, decodes
    # text with the browser's TextDecoder, and defers no full-screen or pointer-lock request
    # (the page asks for full screen itself).
    "-sINCOMING_MODULE_JS_API=[canvas,print,printErr,setStatus,preRun]" -sTEXTDECODER=2
    -sHTML5_SUPPORT_DEFERRING_USER_SENSITIVE_REQUESTS=0)
  # emscripten finds the closure compiler through its configuration, here overridden for the link.
  set_property(TARGET gleaner PROPERTY CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env "EM_CLOSURE_COMPILER=${GLEANER_CLOSURE}")
  add_dependencies(gleaner gleaner_level_pack)
  set_property(TARGET gleaner APPEND PROPERTY LINK_DEPENDS ${GLEANER_LEVEL_PACK} ${GLEANER_CLOSURE_EXTERNS})
  # The page, the web app manifest and its icons beside the game.
  file(GLOB page_icons RELATIVE ${CMAKE_SOURCE_DIR}/web CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/icons/*.png)
  set(page_files index.html manifest.webmanifest ${page_icons})
  set(page_outputs)
  foreach(f ${page_files})
    add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${f}
      COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${f} ${CMAKE_CURRENT_BINARY_DIR}/${f}
      DEPENDS ${CMAKE_SOURCE_DIR}/web/${f})
    list(APPEND page_outputs ${CMAKE_CURRENT_BINARY_DIR}/${f})
  endforeach()
  add_custom_target(gleaner_page ALL DEPENDS ${page_outputs})
  # The service worker, named after this build's files, and .gz/.br copies of every file
  # (cmake/WebShip.cmake), made again whenever the game or the page changes.
  find_program(GLEANER_GZIP gzip REQUIRED)
  find_program(GLEANER_BROTLI brotli)
  if(NOT GLEANER_BROTLI)
    message(FATAL_ERROR "brotli (Debian's brotli) is missing: run scripts/deps --web")
  endif()
  set(shipped ${page_files} gleaner.js gleaner.wasm gleaner.data)
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/sw.js
    COMMAND ${CMAKE_COMMAND} -DDIR=${CMAKE_CURRENT_BINARY_DIR} -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/sw.js
            "-DFILES=${shipped}" -DGZIP=${GLEANER_GZIP} -DBROTLI=${GLEANER_BROTLI}
            -P ${CMAKE_SOURCE_DIR}/cmake/WebShip.cmake
    DEPENDS gleaner ${page_outputs} ${CMAKE_SOURCE_DIR}/web/sw.js ${CMAKE_SOURCE_DIR}/cmake/WebShip.cmake
    VERBATIM)
  add_custom_target(gleaner_ship ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/sw.js)
endfunction()
