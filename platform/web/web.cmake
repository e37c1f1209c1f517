# The game in a web browser, built by emscripten into a folder of plain files:
# index.html and page.js, nadir-blaze.js and .wasm, the data folder (also
# preloaded into the program's file system as nadir-blaze.data), the fonts,
# the sound font and the synthesiser. Nothing is fetched from elsewhere:
# the fonts and the sound font come from Debian's packages, the synthesiser
# from the npm packages of platform/web/package.json.
#   NADIR_BUILT_DATA      the data folder the desktop build made (build/data)
#   NADIR_NODE_MODULES  where npm installed platform/web's packages
set(NADIR_BUILT_DATA "" CACHE PATH "The data folder the desktop build made")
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
set_target_properties(nadir-blaze PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${NADIR_WEB_OUT} SUFFIX ".js")

# Every file of the desktop's data folder (the pictures, sounds, music,
# stage scripts and the title's demo), as the desktop installs it: without
# the build's stamp and what a desktop run may have left there. They are
# copied beside the build's own files and preloaded from there.
set(NADIR_WEB_DATA ${CMAKE_BINARY_DIR}/data)
file(GLOB data_files CONFIGURE_DEPENDS ${NADIR_BUILT_DATA}/*)
list(FILTER data_files EXCLUDE REGEX "/(\\.assets-stamp|temp\\.\\$\\$\\$|debug\\.log)$")
set(data_copies)
foreach(file ${data_files})
  if(IS_DIRECTORY ${file})
    continue()
  endif()
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${NADIR_WEB_DATA}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${file} ${NADIR_WEB_DATA}/${name} DEPENDS ${file})
  list(APPEND data_copies ${NADIR_WEB_DATA}/${name})
endforeach()
add_custom_target(web-data DEPENDS ${data_copies})
add_dependencies(nadir-blaze web-data)

# The program waits (flips, pauses, the frame timer) through Asyncify, so its
# stack is kept while the page runs.
target_link_options(nadir-blaze PRIVATE
  -sMODULARIZE=1 -sEXPORT_NAME=NadirBlaze
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=131072
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sEXPORTED_RUNTIME_METHODS=FS
  --preload-file ${NADIR_WEB_DATA}@/data)
set_property(TARGET nadir-blaze APPEND PROPERTY LINK_DEPENDS ${data_copies})

# The page, the fonts, the sound font and the synthesiser, copied as they are.
set(page_files
  ${CMAKE_SOURCE_DIR}/platform/web/index.html=index.html
  ${CMAKE_SOURCE_DIR}/platform/web/page.js=page.js
  /usr/share/sounds/sf2/TimGM6mb.sf2=TimGM6mb.sf2
  ${NADIR_NODE_MODULES}/js-synthesizer/dist/js-synthesizer.min.js=js-synthesizer.min.js
  ${NADIR_NODE_MODULES}/js-synthesizer/externals/libfluidsynth-2.4.6.js=libfluidsynth-2.4.6.js
  ${NADIR_NODE_MODULES}/js-synthesizer/LICENSE=licences/js-synthesizer.txt
  ${NADIR_NODE_MODULES}/js-synthesizer/externals/LICENSE.fluidsynth.txt=licences/fluidsynth.txt
  # Beside what is not ours, its licence: the sound font's and the fonts'
  # as their Debian packages give them; and our own.
  /usr/share/doc/timgm6mb-soundfont/copyright=licences/TimGM6mb.txt
  /usr/share/common-licenses/GPL-2=licences/GPL-2.txt
  /usr/share/doc/fonts-liberation2/copyright=licences/liberation-fonts.txt
  /usr/share/doc/fonts-dejavu-core/copyright=licences/dejavu-fonts.txt
  ${CMAKE_SOURCE_DIR}/LICENSE=licences/nadir-blaze.txt)
foreach(style Regular Bold Italic BoldItalic)
  foreach(family Sans Serif Mono)
    list(APPEND page_files /usr/share/fonts/truetype/liberation2/Liberation${family}-${style}.ttf=fonts/Liberation${family}-${style}.ttf)
  endforeach()
endforeach()
foreach(style "" -Bold -Oblique -BoldOblique)
  list(APPEND page_files /usr/share/fonts/truetype/dejavu/DejaVuSans${style}.ttf=fonts/DejaVuSans${style}.ttf)
endforeach()
set(page_copies)
foreach(pair ${page_files})
  string(REPLACE "=" ";" parts ${pair})
  list(GET parts 0 from)
  list(GET parts 1 to)
  if(NOT EXISTS ${from})
    message(FATAL_ERROR "${from} is missing (make web installs what the page needs)")
  endif()
  add_custom_command(OUTPUT ${NADIR_WEB_OUT}/${to}
    COMMAND ${CMAKE_COMMAND} -E copy ${from} ${NADIR_WEB_OUT}/${to} DEPENDS ${from})
  list(APPEND page_copies ${NADIR_WEB_OUT}/${to})
endforeach()
add_custom_target(web-page ALL DEPENDS ${page_copies})
