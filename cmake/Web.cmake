# The browser build (emcmake cmake ... -DQB_WEB_PREFIX=...): the libraries tools/web-deps built from
# Debian's sources stand in for the desktop's packages, under the names the modules link. No threads:
# platform work runs in slices of the frame loop or through the browser's own asynchronous calls.
if(NOT QB_WEB_PREFIX)
  message(FATAL_ERROR "the browser build needs -DQB_WEB_PREFIX=<the prefix tools/web-deps prints>")
endif()
set(QB_WEB ON)

function(qb_web_library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${ARG_LIBS})
    list(APPEND libs ${QB_WEB_PREFIX}/lib/lib${lib}.a)
  endforeach()
  target_include_directories(${name} INTERFACE ${QB_WEB_PREFIX}/include ${QB_WEB_PREFIX}/include/SDL2)
  target_link_libraries(${name} INTERFACE ${libs})
endfunction()

qb_web_library(nlohmann_json::nlohmann_json)
qb_web_library(Threads::Threads)
qb_web_library(PkgConfig::QB_SDL2 LIBS SDL2_image SDL2)
qb_web_library(PkgConfig::QB_SDL2_TTF LIBS SDL2_ttf freetype SDL2)
qb_web_library(PkgConfig::SDL2_MIXER LIBS SDL2_mixer SDL2)
qb_web_library(PkgConfig::QB_PCRE2 LIBS pcre2-8)
qb_web_library(SQLite::SQLite3 LIBS sqlite3)
qb_web_library(box2d::box2d LIBS box2d)
# The compiler's own SDL 1 headers must never be found before SDL2's.
add_compile_options(-Wno-deprecated-experimental-coroutine)
