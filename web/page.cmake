# Puts the page beside the linked game (cmake -P): its files, the game's code named by its
# digest, the icons, the music, and the service worker with the list of every file and a
# version that changes with any of them. packages.txt (web/pack.py) names the data packages.
#   -DSOURCE=web/ -DICONS=folder of icon-192.png, icon-512.png and icon-maskable-512.png
#   -DMUSIC=folder of the tracks -DBROTLI=brotli -DGZIP=gzip -DOUT=the build folder
foreach(file page.css page.js manifest.webmanifest)
  configure_file(${SOURCE}/${file} ${OUT}/${file} COPYONLY)
endforeach()

# hexpop.js and hexpop.wasm as the link made them, named by their digest as the packages are:
# a new build that changed neither is downloaded by no one. index.html names them all.
foreach(ext js wasm)
  file(SHA256 ${OUT}/hexpop.${ext} digest)
  string(SUBSTRING "${digest}" 0 16 digest)
  set(HEXPOP_WEB_${ext} hexpop.${digest}.${ext})
  file(GLOB old_code ${OUT}/hexpop.*.${ext} ${OUT}/hexpop.*.${ext}.br ${OUT}/hexpop.*.${ext}.gz)
  foreach(old ${old_code})
    get_filename_component(old_name ${old} NAME)
    string(FIND "${old_name}" "${HEXPOP_WEB_${ext}}" kept)
    if(NOT kept EQUAL 0)
      file(REMOVE ${old})
    endif()
  endforeach()
  configure_file(${OUT}/hexpop.${ext} ${OUT}/${HEXPOP_WEB_${ext}} COPYONLY)
endforeach()
file(STRINGS ${OUT}/packages.txt packages)
set(HEXPOP_WEB_DATA "")
set(data_files "")
foreach(line ${packages})
  string(REPLACE " " ";" fields "${line}")
  list(GET fields 0 package)
  list(GET fields 1 size)
  list(APPEND data_files ${package})
  if(HEXPOP_WEB_DATA)
    string(APPEND HEXPOP_WEB_DATA " ")
  endif()
  string(APPEND HEXPOP_WEB_DATA "${package}:${size}")
endforeach()
configure_file(${SOURCE}/index.html ${OUT}/index.html @ONLY)
foreach(size 192 512 maskable-512)
  configure_file(${ICONS}/icon-${size}.png ${OUT}/icon-${size}.png COPYONLY)
endforeach()

# The tracks are named by their digest, so a browser keeps one for good and a new build
# fetches only a track that changed; music.json says which file is which track.
file(GLOB old_tracks ${OUT}/*.ogg ${OUT}/*.ogg.br ${OUT}/*.ogg.gz)
if(old_tracks)
  file(REMOVE ${old_tracks})
endif()
file(GLOB tracks ${MUSIC}/*.ogg)
set(names "")
foreach(track ${tracks})
  get_filename_component(name ${track} NAME_WE)
  file(SHA256 ${track} digest)
  string(SUBSTRING "${digest}" 0 16 digest)
  configure_file(${track} ${OUT}/${name}.${digest}.ogg COPYONLY)
  if(names)
    string(APPEND names ",\n")
  endif()
  string(APPEND names "  \"${name}\": \"${name}.${digest}.ogg\"")
endforeach()
file(WRITE ${OUT}/music.json.new "{\n${names}\n}\n")
file(RENAME ${OUT}/music.json.new ${OUT}/music.json)

set(files index.html page.css page.js ${HEXPOP_WEB_js} ${HEXPOP_WEB_wasm} ${data_files} manifest.webmanifest music.json icon-192.png icon-512.png
    icon-maskable-512.png)
set(digests "")
set(quoted "'./'")
set(named "")
foreach(file ${files})
  if(NOT EXISTS ${OUT}/${file})
    message(FATAL_ERROR "The page misses ${OUT}/${file}")
  endif()
  file(SHA256 ${OUT}/${file} digest)
  string(APPEND digests "${digest}")
  string(APPEND quoted ", '${file}'")
  string(APPEND named "  '${file}': '${digest}',\n")
  if(file STREQUAL "index.html")
    string(APPEND named "  './': '${digest}',\n")
  endif()
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 HEXPOP_WEB_VERSION)
set(HEXPOP_WEB_FILES "${quoted}")
set(HEXPOP_WEB_DIGESTS "${named}")
configure_file(${SOURCE}/sw.js.in ${OUT}/sw.js @ONLY)

# Each file that compresses is kept compressed beside itself as well (NAME.br, NAME.gz), so a
# server sends those as they are; the tracks and icons are compressed already.
foreach(file index.html page.css page.js ${HEXPOP_WEB_js} ${HEXPOP_WEB_wasm} ${data_files} manifest.webmanifest music.json
    sw.js)
  # A digest-named file compressed before is the same file: its copies stand.
  if(file MATCHES "\\.[0-9a-f]+\\.[a-z]+$" AND EXISTS ${OUT}/${file}.br AND EXISTS ${OUT}/${file}.gz)
    continue()
  endif()
  # Each copy is whole or absent, so that a build cut short leaves none half written.
  execute_process(COMMAND ${BROTLI} --force --best --output=${OUT}/${file}.br.part ${OUT}/${file}
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "brotli cannot compress ${OUT}/${file}")
  endif()
  execute_process(COMMAND ${GZIP} --best --no-name --stdout ${OUT}/${file} OUTPUT_FILE ${OUT}/${file}.gz.part
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip cannot compress ${OUT}/${file}")
  endif()
  file(RENAME ${OUT}/${file}.br.part ${OUT}/${file}.br)
  file(RENAME ${OUT}/${file}.gz.part ${OUT}/${file}.gz)
endforeach()
