# Installing the game where a Debian game goes, and its Debian package (CPack).
#
#   <prefix>/games/hexpop                          the program
#   <prefix>/share/games/hexpop/assets, music ...  its data, found from the program's own path
#   <prefix>/share/applications, metainfo, icons/hicolor, man/man6, doc/hexpop
#
# The program reads its data from HEXPOP_INSTALL_DATADIR relative to itself, so a prefix
# still works after it has been copied or moved; run from its build folder it reads the
# source tree.

set(HEXPOP_INSTALL_BINDIR "games" CACHE STRING "Folder of the program, below the prefix")
set(HEXPOP_INSTALL_DATADIR "share/games/hexpop" CACHE STRING "Folder of the game's data, below the prefix")
set(HEXPOP_APP_ID "org.hexpop.Hexpop" CACHE STRING "Desktop and AppStream id (reverse domain name)")
set(HEXPOP_HOMEPAGE "" CACHE STRING
  "The game's web page; the AppStream file lists screenshots under <page>/screenshots/ when set")
set(HEXPOP_MAINTAINER "Hexpop developers <developers@hexpop.org>" CACHE STRING "Maintainer of the Debian package")
# Folders the build makes under its own folder that the game reads as data; each is
# installed beside assets/ when the build has made it.
set(HEXPOP_BUILT_DATA music CACHE STRING "Folders of the build folder installed as game data")

file(RELATIVE_PATH hexpop_data_from_program /${HEXPOP_INSTALL_BINDIR} /${HEXPOP_INSTALL_DATADIR})
target_compile_definitions(hexpop_backend PRIVATE
  HEXPOP_BUILD_DIR="${PROJECT_BINARY_DIR}" HEXPOP_DATA_FROM_PROGRAM="${hexpop_data_from_program}"
  HEXPOP_APP_ID="${HEXPOP_APP_ID}")

# Folders made by the install get the usual mode whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS hexpop RUNTIME DESTINATION ${HEXPOP_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${HEXPOP_INSTALL_DATADIR}/assets
  PATTERN source EXCLUDE PATTERN "*.md" EXCLUDE PATTERN "__pycache__" EXCLUDE)
foreach(folder ${HEXPOP_BUILT_DATA})
  install(DIRECTORY ${PROJECT_BINARY_DIR}/${folder} DESTINATION ${HEXPOP_INSTALL_DATADIR} OPTIONAL)
endforeach()
# The compiled texts, which the game reads from locale/ beside its data.
install(DIRECTORY ${HEXPOP_LOCALE_DIR} DESTINATION ${HEXPOP_INSTALL_DATADIR})

# Icons: the SVG as it is, and PNGs drawn from it by the game's own rasteriser.
set(hexpop_icon_svg ${PROJECT_SOURCE_DIR}/assets/icon/hexpop.svg)
set(hexpop_icon_pngs)
foreach(size 48 64 128 256 512)
  set(png ${PROJECT_BINARY_DIR}/icons/${size}x${size}/${HEXPOP_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${size}x${size}
    COMMAND hexpop-icon ${hexpop_icon_svg} ${size} ${png}
    DEPENDS hexpop-icon ${hexpop_icon_svg}
    COMMENT "Drawing the ${size} px icon" VERBATIM)
  list(APPEND hexpop_icon_pngs ${png})
  install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(hexpop_icons ALL DEPENDS ${hexpop_icon_pngs})
install(FILES ${hexpop_icon_svg} DESTINATION share/icons/hicolor/scalable/apps RENAME ${HEXPOP_APP_ID}.svg)

# The menu entry, the software-centre description and the manual page.
set(HEXPOP_PROGRAM hexpop)
string(TIMESTAMP HEXPOP_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP HEXPOP_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
# AppStream wants screenshots as web addresses: scripts/package.sh takes them with the
# game's --screenshot option, to be published under the web page.
set(HEXPOP_URLS "")
set(HEXPOP_SCREENSHOTS "")
if(HEXPOP_HOMEPAGE)
  string(REGEX REPLACE "/+$" "" page "${HEXPOP_HOMEPAGE}")
  set(HEXPOP_URLS "  <url type=\"homepage\">${page}/</url>\n")
  set(kind " type=\"default\"")
  foreach(shot IN ITEMS "play|Popping bubbles in the first level" "map|The map of the levels")
    string(REPLACE "|" ";" shot "${shot}")
    list(GET shot 0 name)
    list(GET shot 1 caption)
    string(APPEND HEXPOP_SCREENSHOTS "    <screenshot${kind}>\n      <caption>${caption}</caption>\n"
      "      <image>${page}/screenshots/${name}.png</image>\n    </screenshot>\n")
    set(kind "")
  endforeach()
  set(HEXPOP_SCREENSHOTS "  <screenshots>\n${HEXPOP_SCREENSHOTS}  </screenshots>\n")
else()
  message(STATUS "HEXPOP_HOMEPAGE is not set: the AppStream file names no web page and no screenshots")
endif()
configure_file(${PROJECT_SOURCE_DIR}/packaging/hexpop.desktop.in ${PROJECT_BINARY_DIR}/packaging/${HEXPOP_APP_ID}.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/hexpop.metainfo.xml.in
  ${PROJECT_BINARY_DIR}/packaging/${HEXPOP_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${HEXPOP_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${HEXPOP_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# Debian keeps manual pages and changelogs compressed, without a time stamp.
configure_file(${PROJECT_SOURCE_DIR}/packaging/hexpop.6.in ${PROJECT_BINARY_DIR}/packaging/hexpop.6 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
set(hexpop_compressed)
foreach(doc hexpop.6 changelog)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/${doc}.gz
    COMMAND gzip -9nf -k ${PROJECT_BINARY_DIR}/packaging/${doc}
    DEPENDS ${PROJECT_BINARY_DIR}/packaging/${doc} VERBATIM)
  list(APPEND hexpop_compressed ${PROJECT_BINARY_DIR}/packaging/${doc}.gz)
endforeach()
add_custom_target(hexpop_docs ALL DEPENDS ${hexpop_compressed})
install(FILES ${PROJECT_BINARY_DIR}/packaging/hexpop.6.gz DESTINATION share/man/man6)
install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/copyright
  DESTINATION share/doc/hexpop)

# The Debian package: dpkg-shlibdeps finds the libraries the program links; the fonts it
# opens by path are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hexpop)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "${HEXPOP_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${HEXPOP_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual bubble-shooter with a squirrel and a crossbow")
# CPack puts the summary first and indents these lines, an empty one becoming " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Hexpop is a casual bubble-shooter played in portrait. A hexagonal grid of
coloured bubbles hangs from the top of each level; a squirrel loads a
crossbow that you pull back like a slingshot. Three or more touching bubbles
of one colour pop, and bubbles cut off from the top fall and drop gems.

Special bubbles (stone, glass, swap, mystery, evil, electric and spikes)
keep each of the 100 levels on the map interesting.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-quicksand, fonts-dejavu-extra")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
# The package is written into the build folder itself (build/package/ for scripts/package.sh).
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
include(CPack)

if(HEXPOP_TESTS)
  # The installed tree and the package are checked as a player's machine would see them.
  add_test(NAME Install.InstalledTreePlays
    COMMAND ${PROJECT_SOURCE_DIR}/tests/install/installed_tree.sh ${PROJECT_BINARY_DIR} ${HEXPOP_APP_ID})
  set_tests_properties(Install.InstalledTreePlays PROPERTIES TIMEOUT 300)
  # The window's class is the one the menu entry names, on a virtual X server.
  find_program(XVFB_RUN xvfb-run)
  find_program(XPROP xprop)
  if(XVFB_RUN AND XPROP)
    add_test(NAME Window.ClassMatchesDesktopEntry
      COMMAND ${PROJECT_SOURCE_DIR}/tests/window/window_class.sh $<TARGET_FILE:hexpop>
              ${PROJECT_BINARY_DIR}/packaging/${HEXPOP_APP_ID}.desktop ${PROJECT_BINARY_DIR}/window-test)
    set_tests_properties(Window.ClassMatchesDesktopEntry PROPERTIES TIMEOUT 120 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endif()
  find_program(DPKG_DEB dpkg-deb)
  find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(DPKG_DEB AND DPKG_SHLIBDEPS)
    add_test(NAME Install.PackageHoldsTheGame
      COMMAND ${PROJECT_SOURCE_DIR}/tests/install/package_files.sh ${PROJECT_BINARY_DIR} ${HEXPOP_APP_ID})
    set_tests_properties(Install.PackageHoldsTheGame PROPERTIES TIMEOUT 300)
  endif()
endif()
