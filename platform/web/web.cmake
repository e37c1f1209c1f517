# The game in a web browser, built by emscripten into a folder of plain files,
# only those the page uses: index.html, page.js, the service worker sw.js and
# the favicon; nadir-blaze.js, its program (nadir-blaze.wasm.gz) and the data
# folder packed for its file system (nadir-blaze.data.gz); the fonts, cut to
# the characters the game draws (fonts/); the synthesiser and the sound font,
# cut to what the game's music plays (music/); the licence texts (licences/).
# The large files are compressed here and expanded by the page, whatever the
# server does. Nothing is fetched from elsewhere: the fonts and the sound
# font come from Debian's packages, the synthesiser from the npm packages of
# platform/web/package.json.
#   NADIR_BUILT_DATA    the data folder the desktop build made (build/data)
#   NADIR_BUILT_ICONS   the icons it drew (build/icons)
#   NADIR_PACK_TOOL     its packed-file tool (build/tools/nadir-pack)
#   NADIR_NODE_MODULES  where npm installed platform/web's packages
set(NADIR_BUILT_DATA "" CACHE PATH "The data folder the desktop build made")
get_filename_component(built "${NADIR_BUILT_DATA}/.." ABSOLUTE)
set(NADIR_BUILT_ICONS "${built}/icons" CACHE PATH "The icons the desktop build drew")
set(NADIR_PACK_TOOL "${built}/tools/nadir-pack" CACHE FILEPATH "The desktop build's nadir-pack")
set(NADIR_NODE_MODULES "${CMAKE_SOURCE_DIR}/platform/web/node_modules" CACHE PATH "platform/web's npm packages")
set(NADIR_WEB_OUT "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the page's files go")
if(NOT IS_DIRECTORY "${NADIR_BUILT_DATA}")
  message(FATAL_ERROR "NADIR_BUILT_DATA must name the desktop build's data folder")
endif()

include(${CMAKE_SOURCE_DIR}/platform/sources.cmake)
nadir_sources(ENGINE_SRC ${NADIR_ENGINE_FOLDERS})
nadir_sources(GAME_SRC ${NADIR_GAME_FOLDERS})
add_executable(nadir-blaze ${PLATFORM_SHARED_SRC} ${PLATFORM_DEFERRED_SRC} ${PLATFORM_WEB_SRC} ${ENGINE_SRC} ${GAME_SRC} ${CMAKE_SOURCE_DIR}/game/app/main/main.cpp)
target_include_directories(nadir-blaze PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(nadir-blaze PRIVATE ${NADIR_WARNINGS})
# emscripten's outputs stay here; the page's folder gets them compressed.
set(NADIR_WEB_PROGRAM ${CMAKE_BINARY_DIR}/program)
set_target_properties(nadir-blaze PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${NADIR_WEB_PROGRAM} SUFFIX ".js")
# Debian's Python, which has Debian's fontTools (another python3 on the path may not).
set(NADIR_PYTHON /usr/bin/python3 CACHE FILEPATH "The Python the build steps run with")
set(site_py ${CMAKE_SOURCE_DIR}/platform/web/site.py)
# What earlier builds left in the page's folder and the page no longer uses.
file(REMOVE_RECURSE ${NADIR_WEB_OUT}/data ${NADIR_WEB_OUT}/TimGM6mb.sf2 ${NADIR_WEB_OUT}/music/TimGM6mb.sf2.gz ${NADIR_WEB_OUT}/nadir-blaze.wasm
     ${NADIR_WEB_OUT}/nadir-blaze.data ${NADIR_WEB_OUT}/libfluidsynth-2.4.6.js ${NADIR_WEB_OUT}/js-synthesizer.min.js)
file(GLOB old_fonts ${NADIR_WEB_OUT}/fonts/*.ttf)
if(old_fonts)
  file(REMOVE ${old_fonts})
endif()

# Every file of the desktop's data folder (the pictures, sounds, music,
# stage scripts and the title's demo), as the desktop installs it: without
# the build's stamp and what a desktop run may have left there. They are
# copied beside the build's own files and preloaded from there.
set(NADIR_WEB_DATA ${CMAKE_BINARY_DIR}/data)
file(GLOB data_files CONFIGURE_DEPENDS ${NADIR_BUILT_DATA}/*)
list(FILTER data_files EXCLUDE REGEX "/(\\.assets-stamp|temp\\.\\$\\$\\$|debug\\.log)$")
# The grounds of the stages after the first are the largest files and are
# needed only once stage 1 is cleared: they come after the player's first
# click (nadir-blaze-later.pack.gz), the rest with the program.
set(later_files ${data_files})
list(FILTER later_files INCLUDE REGEX "/BACK[2-9][0-9]*\\.PIC$")
set(data_copies)
foreach(file ${data_files})
  if(IS_DIRECTORY ${file} OR file IN_LIST later_files)
    continue()
  endif()
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${NADIR_WEB_DATA}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${file} ${NADIR_WEB_DATA}/${name} DEPENDS ${file})
  list(APPEND data_copies ${NADIR_WEB_DATA}/${name})
endforeach()
foreach(file ${later_files})
  get_filename_component(name ${file} NAME)
  file(REMOVE ${NADIR_WEB_DATA}/${name})
endforeach()
add_custom_command(OUTPUT ${NADIR_WEB_OUT}/nadir-blaze-later.pack.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${NADIR_WEB_OUT}
  COMMAND ${NADIR_PYTHON} ${site_py} pack ${NADIR_WEB_OUT}/nadir-blaze-later.pack.gz ${later_files}
  DEPENDS ${later_files} ${site_py})
add_custom_target(web-data DEPENDS ${data_copies} ${NADIR_WEB_OUT}/nadir-blaze-later.pack.gz)
add_dependencies(nadir-blaze web-data)

# The program waits (flips, pauses, the frame timer) through Asyncify, so its
# stack is kept while the page runs. The player's folders are kept in
# IndexedDB through emscripten's IDBFS.
target_link_options(nadir-blaze PRIVATE
  -sMODULARIZE=1 -sEXPORT_NAME=NadirBlaze
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=131072
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency -lidbfs.js
  --preload-file ${NADIR_WEB_DATA}@/data)
set_property(TARGET nadir-blaze APPEND PROPERTY LINK_DEPENDS ${data_copies})
add_custom_command(TARGET nadir-blaze POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory ${NADIR_WEB_OUT}
  COMMAND ${CMAKE_COMMAND} -E copy ${NADIR_WEB_PROGRAM}/nadir-blaze.js ${NADIR_WEB_OUT}/nadir-blaze.js
  COMMAND ${NADIR_PYTHON} ${site_py} gzip ${NADIR_WEB_PROGRAM}/nadir-blaze.wasm ${NADIR_WEB_OUT}/nadir-blaze.wasm.gz
  COMMAND ${NADIR_PYTHON} ${site_py} gzip ${NADIR_WEB_PROGRAM}/nadir-blaze.data ${NADIR_WEB_OUT}/nadir-blaze.data.gz)

set(page_outputs)
function(nadir_page_file from to)
  if(NOT EXISTS ${from})
    message(FATAL_ERROR "${from} is missing (make web installs what the page needs)")
  endif()
  add_custom_command(OUTPUT ${NADIR_WEB_OUT}/${to}
    COMMAND ${CMAKE_COMMAND} -E copy ${from} ${NADIR_WEB_OUT}/${to} DEPENDS ${from})
  set(page_outputs ${page_outputs} ${NADIR_WEB_OUT}/${to} PARENT_SCOPE)
endfunction()
function(nadir_page_gzip from to)
  if(NOT EXISTS ${from})
    message(FATAL_ERROR "${from} is missing (make web installs what the page needs)")
  endif()
  add_custom_command(OUTPUT ${NADIR_WEB_OUT}/${to}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${NADIR_WEB_OUT}/music
    COMMAND ${NADIR_PYTHON} ${site_py} gzip ${from} ${NADIR_WEB_OUT}/${to} DEPENDS ${from} ${site_py})
  set(page_outputs ${page_outputs} ${NADIR_WEB_OUT}/${to} PARENT_SCOPE)
endfunction()

# The page; page.js learns the fonts to fetch beside the program.
nadir_page_file(${CMAKE_SOURCE_DIR}/platform/web/index.html index.html)
nadir_page_file(${NADIR_BUILT_ICONS}/hicolor/32x32/apps/nadir-blaze.png favicon.png)

# The fonts the game's faces come to (platform/web/text.cpp): "Arial Bold
# Italic", the title menu's and every later screen's, and bold "Sans", for
# text drawn without a face chosen (platform/shared/drawing.cpp).
set(NADIR_WEB_FONTS LiberationSans-BoldItalic.ttf DejaVuSans-Bold.ttf)
file(GLOB_RECURSE drawn_texts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/*.cpp ${CMAKE_SOURCE_DIR}/game/*.h
     ${CMAKE_SOURCE_DIR}/engine/*.cpp ${CMAKE_SOURCE_DIR}/data/*.SRT)
foreach(font ${NADIR_WEB_FONTS})
  file(GLOB from /usr/share/fonts/truetype/liberation2/${font} /usr/share/fonts/truetype/dejavu/${font})
  if(NOT from)
    message(FATAL_ERROR "The font ${font} is missing (make web installs what the page needs)")
  endif()
  add_custom_command(OUTPUT ${NADIR_WEB_OUT}/fonts/${font}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${NADIR_WEB_OUT}/fonts
    COMMAND ${NADIR_PYTHON} ${site_py} font ${from} ${NADIR_WEB_OUT}/fonts/${font}.gz ${drawn_texts}
    DEPENDS ${from} ${site_py} ${drawn_texts})
  list(APPEND page_outputs ${NADIR_WEB_OUT}/fonts/${font}.gz)
endforeach()
string(REPLACE ";" " " NADIR_WEB_FONTS "${NADIR_WEB_FONTS}")
configure_file(${CMAKE_SOURCE_DIR}/platform/web/page.js ${NADIR_WEB_OUT}/page.js @ONLY)

# The music: the synthesiser (its worklet and the part on the page's side)
# and the sound font cut to the instruments and notes of the game's pieces.
nadir_page_file(${NADIR_NODE_MODULES}/js-synthesizer/dist/js-synthesizer.min.js music/js-synthesizer.min.js)
nadir_page_file(${NADIR_NODE_MODULES}/js-synthesizer/dist/js-synthesizer.worklet.min.js
                music/js-synthesizer.worklet.min.js)
nadir_page_gzip(${NADIR_NODE_MODULES}/js-synthesizer/externals/libfluidsynth-2.4.6.js music/libfluidsynth-2.4.6.js.gz)
set(pieces ${data_files})
list(FILTER pieces INCLUDE REGEX "\\.MUS$")
set(sound_font /usr/share/sounds/sf2/TimGM6mb.sf2)
if(NOT EXISTS ${sound_font} OR NOT EXISTS ${NADIR_PACK_TOOL})
  message(FATAL_ERROR "${sound_font} or ${NADIR_PACK_TOOL} is missing (make web builds and installs them)")
endif()
# Two cuts: the title's and the first stage's pieces, loaded before the first
# click, and every piece, loaded after it (FluidSynth takes the later font
# first, and it holds all that the first one does).
set(first_pieces ${pieces})
list(FILTER first_pieces INCLUDE REGEX "/(MENU|STAGE1)\\.MUS$")
foreach(cut "start;${first_pieces}" "all;${pieces}")
  list(POP_FRONT cut name)
  add_custom_command(OUTPUT ${NADIR_WEB_OUT}/music/TimGM6mb-${name}.sf2.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${NADIR_WEB_OUT}/music
    COMMAND ${NADIR_PYTHON} ${CMAKE_SOURCE_DIR}/platform/web/cut_sound_font.py --unpack ${NADIR_PACK_TOOL}
            ${sound_font} ${NADIR_WEB_OUT}/music/TimGM6mb-${name}.sf2.gz ${cut}
    DEPENDS ${sound_font} ${cut} ${CMAKE_SOURCE_DIR}/platform/web/cut_sound_font.py)
  list(APPEND page_outputs ${NADIR_WEB_OUT}/music/TimGM6mb-${name}.sf2.gz)
endforeach()

# Beside what is not ours, its licence: the synthesiser's, the sound font's
# and the fonts' as their Debian packages give them; and our own.
nadir_page_file(${NADIR_NODE_MODULES}/js-synthesizer/LICENSE licences/js-synthesizer.txt)
nadir_page_file(${NADIR_NODE_MODULES}/js-synthesizer/externals/LICENSE.fluidsynth.txt licences/fluidsynth.txt)
nadir_page_file(/usr/share/doc/timgm6mb-soundfont/copyright licences/TimGM6mb.txt)
nadir_page_file(/usr/share/common-licenses/GPL-2 licences/GPL-2.txt)
nadir_page_file(/usr/share/doc/fonts-liberation2/copyright licences/liberation-fonts.txt)
nadir_page_file(/usr/share/doc/fonts-dejavu-core/copyright licences/dejavu-fonts.txt)
nadir_page_file(${CMAKE_SOURCE_DIR}/LICENSE licences/nadir-blaze.txt)
add_custom_target(web-page ALL DEPENDS ${page_outputs})

# Last, the service worker, with the list of everything above.
add_custom_target(web-service-worker ALL
  COMMAND ${NADIR_PYTHON} ${site_py} service-worker ${CMAKE_SOURCE_DIR}/platform/web/sw.js ${NADIR_WEB_OUT}
          ${NADIR_WEB_OUT}/sw.js
  DEPENDS ${site_py} ${CMAKE_SOURCE_DIR}/platform/web/sw.js)
add_dependencies(web-service-worker nadir-blaze web-page)
