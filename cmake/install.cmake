# Installing the desktop game the way a Linux desktop expects it: the programs, the game's data,
# a menu entry with its icon, AppStream metadata, man pages, the licence; and a Debian package.
include(GNUInstallDirs)

set(ZERINDEL_APP_ID "org.example.Zerindel" CACHE STRING "Reverse-DNS application id (placeholder: set it for a release)")
set(ZERINDEL_HOMEPAGE "https://example.org/zerindel" CACHE STRING "The game's home page (placeholder)")
set(ZERINDEL_DEVELOPER "Zerindel team" CACHE STRING "Who makes the game, as the metadata names them (placeholder)")
set(ZERINDEL_RELEASE_DATE "2026-12-24" CACHE STRING "Date of this release, for the metadata")
# The font goes with the game only where the system's own would not be found at run time: a
# copy that fontconfig found among the system's fonts is left to the system (and its package).
if(ZERINDEL_FONT_FILE MATCHES "^/usr/share/fonts/")
  set(ship_font OFF)
else()
  set(ship_font ON)
endif()
option(ZERINDEL_SHIP_FONT "Install a copy of the font with the game (off: the system's DejaVu Sans serves)" ${ship_font})

set(ZERINDEL_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/zerindel)
set(packaging ${CMAKE_SOURCE_DIR}/packaging)
set(generated ${CMAKE_BINARY_DIR}/packaging)

configure_file(${packaging}/zerindel.desktop.in ${generated}/${ZERINDEL_APP_ID}.desktop @ONLY)
configure_file(${packaging}/zerindel.metainfo.xml.in ${generated}/${ZERINDEL_APP_ID}.metainfo.xml @ONLY)

# The icon at the sizes the desktop's icon theme asks for, drawn from the one SVG at build time.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(ZERINDEL_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(icon_pngs)
foreach(size IN LISTS ZERINDEL_ICON_SIZES)
  set(png ${generated}/icons/hicolor/${size}x${size}/apps/${ZERINDEL_APP_ID}.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}/icons/hicolor/${size}x${size}/apps
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} ${packaging}/zerindel.svg -o ${png}
    DEPENDS ${packaging}/zerindel.svg
    COMMENT "Drawing the icon at ${size} pixels")
  list(APPEND icon_pngs ${png})
endforeach()
# The window's own icon, in the game's data.
add_custom_command(
  OUTPUT ${ASSET_OUT}/icon.png
  COMMAND ${CMAKE_COMMAND} -E copy ${generated}/icons/hicolor/128x128/apps/${ZERINDEL_APP_ID}.png ${ASSET_OUT}/icon.png
  DEPENDS ${generated}/icons/hicolor/128x128/apps/${ZERINDEL_APP_ID}.png assets)

# Man pages from the programs' own --help, so they say the same.
set(man_game ${generated}/zerindel.6.gz)
set(man_figures ${generated}/zerindel-figures.1.gz)
add_custom_command(
  OUTPUT ${man_game}
  COMMAND ${Python3_EXECUTABLE} ${packaging}/make_man.py zerindel 6 "a puzzle game of one-stroke figures" ${man_game} -- $<TARGET_FILE:zerindel> --help
  DEPENDS zerindel ${packaging}/make_man.py
  COMMENT "Writing the game's man page"
  VERBATIM)
add_custom_command(
  OUTPUT ${man_figures}
  COMMAND ${Python3_EXECUTABLE} ${packaging}/make_man.py zerindel-figures 1 "work on Zerindel's figure table" ${man_figures} -- $<TARGET_FILE:zerindel-figures> --help
  DEPENDS zerindel-figures ${packaging}/make_man.py
  COMMENT "Writing the figure tool's man page"
  VERBATIM)
add_custom_target(icons ALL DEPENDS ${icon_pngs} ${ASSET_OUT}/icon.png)
add_dependencies(zerindel icons)
add_custom_target(man_pages ALL DEPENDS ${man_game} ${man_figures})

install(TARGETS zerindel zerindel-figures RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# What the game reads at run time; the figures, texts and art are compiled in.
install(DIRECTORY ${ASSET_OUT}/sounds DESTINATION ${ZERINDEL_DATA_DESTINATION})
install(FILES ${ASSET_OUT}/icon.png DESTINATION ${ZERINDEL_DATA_DESTINATION})
if(ZERINDEL_SHIP_FONT)
  install(FILES ${ASSET_OUT}/fonts/DejaVuSans.ttf ${packaging}/DejaVu-LICENSE DESTINATION ${ZERINDEL_DATA_DESTINATION}/fonts)
endif()
install(FILES ${generated}/${ZERINDEL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${generated}/${ZERINDEL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${packaging}/zerindel.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${ZERINDEL_APP_ID}.svg)
install(DIRECTORY ${generated}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${man_game} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${man_figures} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/THIRD-PARTY.md ${CMAKE_SOURCE_DIR}/CHANGELOG.md
              ${packaging}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# A Debian package's own changelog, compressed as packages carry it.
set(debian_changelog ${generated}/changelog.gz)
add_custom_command(
  OUTPUT ${debian_changelog}
  COMMAND ${Python3_EXECUTABLE} -c "import gzip,sys; d=open(sys.argv[1],'rb').read(); f=open(sys.argv[2],'wb'); g=gzip.GzipFile(filename='',mode='wb',fileobj=f,compresslevel=9,mtime=0); g.write(d); g.close(); f.close()" ${packaging}/changelog.Debian ${debian_changelog}
  DEPENDS ${packaging}/changelog.Debian
  VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${debian_changelog})
install(FILES ${debian_changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# make package: a .deb whose dependencies come from dpkg-shlibdeps, with stripped programs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zerindel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${ZERINDEL_DEVELOPER} <zerindel@example.org>" CACHE STRING "The package's maintainer (placeholder)")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puzzle game of one-stroke figures")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Zerindel shows numbered nodes joined by straight edges: draw one continuous
path that uses every edge exactly as often as it demands. 141 levels, hints,
16 languages, and authoring tools for new figures.")
# Not "games": that section promises programs in /usr/games, and ours follow GNUInstallDirs.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ZERINDEL_HOMEPAGE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
if(NOT ZERINDEL_SHIP_FONT)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
endif()
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
