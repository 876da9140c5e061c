# The libraries of the web build: Debian's sources built for WebAssembly by scripts/web-deps.sh
# into TESSERA_WEB_PREFIX, under the same target names the native build gets from pkg-config, so
# every CMakeLists.txt of the tree links them alike.
if(NOT TESSERA_WEB_PREFIX)
  message(FATAL_ERROR "the web build needs -DTESSERA_WEB_PREFIX=... (scripts/web-deps.sh prints it)")
endif()
set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)

function(tessera_web_library name)
  cmake_parse_arguments(PARSE_ARGV 1 L "" "" "LIBS;INCLUDES")
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(includes ${TESSERA_WEB_PREFIX}/include)
  foreach(dir ${L_INCLUDES})
    list(APPEND includes ${TESSERA_WEB_PREFIX}/include/${dir})
  endforeach()
  set(libs)
  foreach(lib ${L_LIBS})
    list(APPEND libs ${TESSERA_WEB_PREFIX}/lib/lib${lib}.a)
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
                                           INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

tessera_web_library(ZLIB::ZLIB LIBS z)
tessera_web_library(SQLite::SQLite3 LIBS sqlite3)
tessera_web_library(PkgConfig::SDL2 LIBS SDL2 INCLUDES SDL2)
tessera_web_library(PkgConfig::SDL2_IMAGE LIBS SDL2_image png16 jpeg z SDL2 INCLUDES SDL2)
tessera_web_library(PkgConfig::SDL2_TTF LIBS SDL2_ttf harfbuzz freetype z SDL2 INCLUDES SDL2 freetype2)
tessera_web_library(PkgConfig::SDL2_MIXER LIBS SDL2_mixer SDL2 INCLUDES SDL2)
tessera_web_library(PkgConfig::TINYXML2 LIBS tinyxml2)
tessera_web_library(PkgConfig::MINIZIP LIBS minizip z INCLUDES minizip)
# RapidJSON is headers only, copied from Debian's package into the prefix.
tessera_web_library(PkgConfig::RAPIDJSON)

# The app's worker threads run as the browser's workers: every object is built for threads (the
# page is served cross-origin isolated, which shared memory needs).
add_compile_options(-pthread)
# The pixel loops' SSE2 paths, as WebAssembly's vector instructions (emscripten maps the SSE2
# intrinsics onto them): the same arithmetic as on the desktop, several pixels at a time.
add_compile_options(-msimd128 -msse2)
add_link_options(-pthread -sPTHREAD_POOL_SIZE=8 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=268435456)
