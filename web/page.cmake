# Puts the page beside the linked game (cmake -P): its files, the icons, and the service
# worker with the list of every file and a version that changes with any of them.
#   -DSOURCE=web/ -DICONS=folder of icon-192.png, icon-512.png and icon-maskable-512.png
#   -DOUT=the build folder
foreach(file index.html page.css page.js manifest.webmanifest)
  configure_file(${SOURCE}/${file} ${OUT}/${file} COPYONLY)
endforeach()
foreach(size 192 512 maskable-512)
  configure_file(${ICONS}/icon-${size}.png ${OUT}/icon-${size}.png COPYONLY)
endforeach()
set(files index.html page.css page.js hexpop.js hexpop.wasm hexpop.data manifest.webmanifest icon-192.png icon-512.png
    icon-maskable-512.png)
set(digests "")
set(quoted "'./'")
foreach(file ${files})
  if(NOT EXISTS ${OUT}/${file})
    message(FATAL_ERROR "The page misses ${OUT}/${file}")
  endif()
  file(SHA256 ${OUT}/${file} digest)
  string(APPEND digests "${digest}")
  string(APPEND quoted ", '${file}'")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 HEXPOP_WEB_VERSION)
set(HEXPOP_WEB_FILES "${quoted}")
configure_file(${SOURCE}/sw.js.in ${OUT}/sw.js @ONLY)
