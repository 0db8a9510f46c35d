# The browser build (HEXPOP_WEB): compiled by emcc against the libraries that
# scripts/web-deps.sh builds from Debian's sources into build/web-deps/prefix.
#
#   scripts/web-deps.sh
#   . scripts/web-env.sh
#   emcmake cmake -S . -B build/web -G Ninja -DHEXPOP_WEB=ON
#   cmake --build build/web --target hexpop_game

if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "HEXPOP_WEB needs emcc: configure with emcmake cmake (after . scripts/web-env.sh)")
endif()

set(HEXPOP_WEB_DEPS ${PROJECT_SOURCE_DIR}/build/web-deps CACHE PATH
  "Folder of scripts/web-deps.sh: the libraries built with emcc and Emscripten's cache")
if(NOT EXISTS ${HEXPOP_WEB_DEPS}/prefix/lib/libSDL2.a)
  message(FATAL_ERROR "No web libraries in ${HEXPOP_WEB_DEPS}/prefix: run scripts/web-deps.sh first")
endif()

# Only the prefix and Emscripten's sysroot are searched: nothing of the host may leak in.
list(PREPEND CMAKE_FIND_ROOT_PATH ${HEXPOP_WEB_DEPS}/prefix)
list(PREPEND CMAKE_PREFIX_PATH ${HEXPOP_WEB_DEPS}/prefix)

# SDL2_image and SDL2_ttf 2.x name only their static targets when built without shared ones.
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
foreach(lib SDL2_image SDL2_ttf)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    set_target_properties(${lib}::${lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${lib}::${lib}-static)
  endif()
endforeach()

# OpenAL is Emscripten's own, on Web Audio; its find module names no target.
find_package(OpenAL REQUIRED)
if(NOT TARGET OpenAL::OpenAL)
  add_library(OpenAL::OpenAL INTERFACE IMPORTED)
  set_target_properties(OpenAL::OpenAL PROPERTIES INTERFACE_LINK_LIBRARIES openal)
endif()

# Every compile and link runs with the settings of scripts/web-env.sh, whatever the shell that
# starts the build: Emscripten's libraries come from the cache under build/, and the
# JavaScript optimiser needs Debian's node-acorn.
set(HEXPOP_WEB_ENV ${CMAKE_COMMAND} -E env EM_CACHE=${HEXPOP_WEB_DEPS}/emcache EM_FROZEN_CACHE=
  NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_COMPILER_LAUNCHER ${HEXPOP_WEB_ENV})
set(CMAKE_CXX_COMPILER_LAUNCHER ${HEXPOP_WEB_ENV})
list(JOIN HEXPOP_WEB_ENV " " launch_link)
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${launch_link}")

# Emscripten compiles exceptions away unless asked, and a throw would then abort instead of
# reaching its handler (the options parser catches std::stod's): keep the native behaviour.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Clang 14 warns that its coroutines are experimental; src/engine/core/coroutine.h takes the
# standard ones wherever the library has them.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# Data files that the build embeds by path: found on the host, never in the cross roots.
find_file(HEXPOP_FONT Quicksand-Bold.ttf
  PATHS /usr/share/fonts/truetype/quicksand /usr/share/fonts/truetype
  DOC "Font the game draws its text with" NO_CMAKE_FIND_ROOT_PATH)
find_file(HEXPOP_FALLBACK_FONT NAMES DejaVuSansCondensed-Bold.ttf
  PATHS /usr/share/fonts/truetype/dejavu DOC "Font for the letters the game's font lacks"
  NO_CMAKE_FIND_ROOT_PATH)
find_program(MSGFMT msgfmt DOC "gettext's catalog compiler" NO_CMAKE_FIND_ROOT_PATH)
find_file(HEXPOP_SOUNDFONT NAMES TimGM6mb.sf2 default-GM.sf2
  PATHS /usr/share/sounds/sf2 DOC "General MIDI sound font the music is rendered with"
  NO_CMAKE_FIND_ROOT_PATH)

# No test runner, benchmark library or command-line tool runs in a browser.
set(HEXPOP_TESTS OFF)
set(HEXPOP_BENCH OFF)

# After the targets exist: sources that need FluidSynth stay out (it has no web build), and
# the command-line tools are built only on request.
function(hexpop_web_targets)
  get_property(targets DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    if(target MATCHES "^hexpop-")
      set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "STATIC_LIBRARY")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    set(kept)
    foreach(source ${sources})
      file(STRINGS ${source} synth REGEX "^#include <fluidsynth.h>")
      if(synth)
        message(STATUS "Web build leaves out ${source}: it needs FluidSynth")
      else()
        list(APPEND kept ${source})
      endif()
    endforeach()
    set_target_properties(${target} PROPERTIES SOURCES "${kept}")
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL hexpop_web_targets)

# What a native build makes for the page: FluidSynth has no web build, so the tracks are
# rendered natively, and so are the icons (by hexpop-icon). scripts/web.sh makes them.
set(HEXPOP_WEB_NATIVE ${PROJECT_SOURCE_DIR}/build/web-native CACHE PATH
  "Native build folder holding web-music/*.ogg and web-icons/icon-{192,512,maskable-512}.png (scripts/web.sh makes them)")
foreach(made web-music/be_happy.ogg web-icons/icon-192.png web-icons/icon-512.png web-icons/icon-maskable-512.png)
  if(NOT EXISTS ${HEXPOP_WEB_NATIVE}/${made})
    message(FATAL_ERROR "No ${HEXPOP_WEB_NATIVE}/${made}: build the web version with scripts/web.sh build")
  endif()
endforeach()

# Tools the page is made with: fonts cut down to the letters the texts use, and every file
# compressed ahead (a server sends the .br or .gz beside a file as it is).
find_program(HEXPOP_PYFTSUBSET pyftsubset REQUIRED DOC "fonttools' font subsetter" NO_CMAKE_FIND_ROOT_PATH)
find_program(HEXPOP_BROTLI brotli REQUIRED DOC "Brotli compressor" NO_CMAKE_FIND_ROOT_PATH)
find_program(HEXPOP_GZIP gzip REQUIRED DOC "gzip compressor" NO_CMAKE_FIND_ROOT_PATH)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# The page: the game's data in packages (art, levels, texts, the two fonts at the paths the
# game was built with), the store on IndexedDB, and the page's own files beside it. The music
# stays out of the first download: the page fetches each track when the game asks for it.
function(hexpop_web_page)
  file(GLOB_RECURSE art CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
  file(GLOB tracks CONFIGURE_DEPENDS ${HEXPOP_WEB_NATIVE}/web-music/*.ogg)
  file(GLOB catalogs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/po/*.po ${PROJECT_SOURCE_DIR}/po/*.pot)
  # Both fonts hold only the letters of the texts in every language, and the whole of Latin-1
  # for what the player types or the game prints itself (names, numbers).
  set(fonts ${PROJECT_BINARY_DIR}/fonts)
  set(letters ${fonts}/letters.txt)
  get_filename_component(font_name ${HEXPOP_FONT} NAME)
  get_filename_component(fallback_name ${HEXPOP_FALLBACK_FONT} NAME)
  set(subset --unicodes=U+0020-007E,U+00A0-00FF --layout-features=* --name-IDs=*)
  add_custom_command(OUTPUT ${fonts}/${font_name} ${fonts}/${fallback_name}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/web/letters.py ${letters} ${catalogs}
    COMMAND ${HEXPOP_PYFTSUBSET} ${HEXPOP_FONT} --text-file=${letters} ${subset}
            --output-file=${fonts}/${font_name}
    COMMAND ${HEXPOP_PYFTSUBSET} ${HEXPOP_FALLBACK_FONT} --text-file=${letters} ${subset}
            --output-file=${fonts}/${fallback_name}
    DEPENDS ${PROJECT_SOURCE_DIR}/web/letters.py ${catalogs} ${HEXPOP_FONT} ${HEXPOP_FALLBACK_FONT}
    COMMENT "Cutting the fonts down to the letters of the texts" VERBATIM)
  add_custom_target(hexpop_fonts DEPENDS ${fonts}/${font_name} ${fonts}/${fallback_name})
  # The data goes in packages by how often they change, each named by its digest
  # (web/pack.py), so an update downloads only the packages that changed: the art and the
  # fonts, the levels, the catalogs. packages.txt lists them for web/page.cmake.
  set(exclude --exclude */assets/source --exclude */assets/levels --exclude *.md --exclude *.notes
      --exclude *.pcm)
  file(GLOB levels CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/levels/*)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packages.txt
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/web/pack.py ${PROJECT_BINARY_DIR}
            ${PROJECT_BINARY_DIR}/packages.txt ${exclude}
            --package art ${PROJECT_SOURCE_DIR}/assets@/hexpop/assets ${fonts}/${font_name}@${HEXPOP_FONT}
                      ${fonts}/${fallback_name}@${HEXPOP_FALLBACK_FONT}
            --package levels ${PROJECT_SOURCE_DIR}/assets/levels@/hexpop/assets/levels
            --package texts ${HEXPOP_LOCALE_DIR}@/hexpop/locale
    DEPENDS ${PROJECT_SOURCE_DIR}/web/pack.py ${art} ${levels} ${MO_FILES} ${fonts}/${font_name}
            ${fonts}/${fallback_name}
    COMMENT "Packing the game's data for the page" VERBATIM)
  add_custom_target(hexpop_packages DEPENDS ${PROJECT_BINARY_DIR}/packages.txt)
  add_dependencies(hexpop_packages hexpop_catalogs hexpop_fonts)
  target_link_options(hexpop PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -lidbfs.js -sFORCE_FILESYSTEM=1
    # SDL's accelerated renderer draws with WebGL.
    -lGL
    "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/pre.js")
  set_property(TARGET hexpop APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/pre.js)
  set(page_files index.html page.css page.js manifest.webmanifest sw.js.in page.cmake)
  list(TRANSFORM page_files PREPEND ${PROJECT_SOURCE_DIR}/web/)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/sw.js
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/web -DICONS=${HEXPOP_WEB_NATIVE}/web-icons
            -DMUSIC=${HEXPOP_WEB_NATIVE}/web-music -DBROTLI=${HEXPOP_BROTLI} -DGZIP=${HEXPOP_GZIP}
            -DOUT=${PROJECT_BINARY_DIR} -P ${PROJECT_SOURCE_DIR}/web/page.cmake
    DEPENDS hexpop hexpop_packages ${PROJECT_BINARY_DIR}/packages.txt ${page_files} ${tracks} ${HEXPOP_WEB_NATIVE}/web-icons/icon-192.png ${HEXPOP_WEB_NATIVE}/web-icons/icon-512.png
            ${HEXPOP_WEB_NATIVE}/web-icons/icon-maskable-512.png
    COMMENT "Writing the page and its offline cache" VERBATIM)
  add_custom_target(hexpop_page ALL DEPENDS ${PROJECT_BINARY_DIR}/sw.js)
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL hexpop_web_page)
