# The Debian packages, made by CPack from the install tree (make package):
#   nadir-blaze        (games) the game, its data, its desktop entry, icons,
#                      metainfo and nadir-blaze(6)
#   nadir-blaze-tools  (devel) the stage and asset authors' tools and their
#                      manual pages; it needs the game's data
# Each has its copyright file (the copyright format 1.0) and its changelog in
# /usr/share/doc/PACKAGE. The Depends come from what the programs link
# (dpkg-shlibdeps, with the versions their symbols need), plus what the game
# loads while it runs: SDL2_mixer and SDL2_image, the sound font and the
# fonts. Every program is built hardened (CMakeLists.txt) and stripped of
# its debug information, .comment and .note sections.

# The changelog names the version of project(): the one version of the game.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/changelog NADIR_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT NADIR_CHANGELOG_TOP MATCHES "^nadir-blaze \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "data/debian/changelog begins with '${NADIR_CHANGELOG_TOP}', not version ${PROJECT_VERSION}")
endif()
# So does the browser build's npm manifest.
file(READ ${CMAKE_SOURCE_DIR}/platform/web/package.json NADIR_WEB_MANIFEST)
if(NOT NADIR_WEB_MANIFEST MATCHES "\"version\": \"${PROJECT_VERSION}\"")
  message(FATAL_ERROR "platform/web/package.json does not name version ${PROJECT_VERSION}")
endif()
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_LIST_DIR}/changelog ${CMAKE_SOURCE_DIR}/platform/web/package.json)

# --- the documents of each package -------------------------------------------
# The changelog compressed as policy wants (gzip -9n: no name, no time), and
# the copyright file, in each package's own folder.
find_program(NADIR_GZIP gzip REQUIRED)
set(NADIR_DOC_OUT ${CMAKE_BINARY_DIR}/package-docs)
file(MAKE_DIRECTORY ${NADIR_DOC_OUT})
add_custom_command(OUTPUT ${NADIR_DOC_OUT}/changelog.gz
  COMMAND ${NADIR_GZIP} -9nc ${CMAKE_CURRENT_LIST_DIR}/changelog > ${NADIR_DOC_OUT}/changelog.gz
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/changelog)
add_custom_target(package-docs ALL DEPENDS ${NADIR_DOC_OUT}/changelog.gz)
foreach(component game tools)
  set(package nadir-blaze)
  if(component STREQUAL tools)
    set(package nadir-blaze-tools)
  endif()
  install(FILES ${NADIR_DOC_OUT}/changelog.gz ${CMAKE_CURRENT_LIST_DIR}/copyright
          DESTINATION share/doc/${package} COMPONENT ${component})
endforeach()

# --- stripping ------------------------------------------------------------------
# cmake --install --strip (make install) and the packages' build
# (NADIR_INSTALL_STRIP) strip the installed programs of their debug
# information and of the .comment and .note sections no program needs.
option(NADIR_INSTALL_STRIP "Strip the installed programs (the Debian packages' build)" OFF)
function(nadir_strip_on_install component)
  install(CODE "
    set(stripAlways ${NADIR_INSTALL_STRIP})
    if(CMAKE_INSTALL_DO_STRIP OR stripAlways)
      foreach(program ${ARGN})
        set(file \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${program}\")
        execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded --remove-section=.comment
                                --remove-section=.note \"\${file}\" RESULT_VARIABLE failed)
        if(failed)
          message(FATAL_ERROR \"cannot strip \${file}\")
        endif()
      endforeach()
    endif()
  " COMPONENT ${component})
endfunction()
if(NOT CMAKE_STRIP)
  find_program(CMAKE_STRIP strip REQUIRED)
endif()
nadir_strip_on_install(game ${NADIR_GAME_DIR}/nadir-blaze)
nadir_strip_on_install(tools bin/nadir-pack bin/nadir-script bin/nadir-replay bin/nadir-assets)

# --- CPack --------------------------------------------------------------------
# make install and make package build only what is installed (the Makefile's
# INSTALL_TARGETS), not the tests and benchmarks that "all" holds.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nadir-blaze)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Nadir Blaze developers")
set(CPACK_PACKAGE_CONTACT "The Nadir Blaze developers <developers@nadirblaze.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Installed as into / with DESTDIR, so that what is filled in at install time
# (the man pages' FILES, the desktop entry's Exec) names /usr, not the
# folder the packages are made in.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES OFF)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game tools)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://nadirblaze.org/")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME nadir-blaze)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
# The first line is the synopsis; CPack indents the lines after it.
set(CPACK_COMPONENT_GAME_DESCRIPTION "vertically scrolling shoot-'em-up for one or two players
Fly up four stages alone or with a friend on one keyboard: shoot down waves
of fighters, gunships and ground defences, open item boxes for energy,
bombs and stronger weapons, and survive the boss at the end of each stage.
640 x 480 in 256 colours at 40 frames a second, scaled to the screen, with
sound effects and MIDI music; keyboard and gamepads.")
# The libraries the programs link (SDL2, SDL2_ttf, fontconfig, ENet's
# libenet7 for online play) are found by dpkg-shlibdeps (above).
# Loaded while the game runs, so not found by dpkg-shlibdeps: SDL2_mixer
# (music and sound) and SDL2_image (screenshots, the stage plots), the General MIDI sound
# font the music plays through, and the fonts of the texts.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS
    "libsdl2-mixer-2.0-0, libsdl2-image-2.0-0, timgm6mb-soundfont, fonts-liberation2, fonts-dejavu-core")

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME nadir-blaze-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION devel)
set(CPACK_COMPONENT_TOOLS_DESCRIPTION "tools for making Nadir Blaze stages and assets
The stage and asset authors' tools of the Nadir Blaze shoot-'em-up:
nadir-script checks a stage script as the game reads it and draws the whole
stage as one picture, nadir-replay plays the game without a screen and
traces what happens, nadir-pack packs and unpacks the game's files, and
nadir-assets makes every picture, sound and piece of music from code.")
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "nadir-blaze (= ${PROJECT_VERSION})")
include(CPack)
