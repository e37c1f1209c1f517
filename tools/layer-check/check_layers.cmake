# The layer rules of docs/design.md, checked on the source tree: every
# #include of engine/, game/ and platform/ against what its room may use,
# and every call of a platform function from game/ against the headers the
# game may use. Run by ctest (layer_rules) or by hand:
#   cmake -DROOT=<source folder> -P tools/layer-check/check_layers.cmake
# It prints each broken rule and fails when there is one.
cmake_minimum_required(VERSION 3.20)
if(NOT ROOT)
  message(FATAL_ERROR "ROOT must name the source folder")
endif()

# platform/'s constants and types, which every layer may use, and its file
# service, which the game uses for its scores, settings, recordings,
# screenshots and stage scripts.
set(GAME_PLATFORM_HEADERS platform/results.h platform/key_codes.h platform/pad_buttons.h
    platform/messages.h platform/colour.h platform/files.h)
# The program's shell owns the window, its message loop and the program's
# folders, as a program's entry does: it may use those services too.
set(SHELL_FILES game/app/main/main.cpp game/app/application.h game/app/application.cpp
    game/app/command_line.h game/app/command_line.cpp)
set(SHELL_PLATFORM_HEADERS platform/window.h platform/clock.h platform/paths.h platform/memory.h
    platform/sound.h)
# What the game still reaches past the engine for: FILE:HEADER, each to go
# behind the engine. A pair that no longer breaks the rule must leave the
# list, so that it only shrinks.
set(GAME_EXCEPTIONS
    game/app/game.cpp:platform/clock.h
    game/app/game.cpp:platform/paths.h
    game/stage/stage.cpp:platform/clock.h
    game/stage/stage.cpp:platform/keyboard.h
    game/stage/stage.cpp:platform/window.h
    game/screens/title_menu.cpp:platform/window.h)

# Which folders of platform/ each part of it may include.
set(PLATFORM_ROOT_MAY "")
set(PLATFORM_shared_MAY shared)
set(PLATFORM_native_MAY shared native)
set(PLATFORM_deferred_MAY shared deferred)
set(PLATFORM_sdl_MAY shared native sdl)
set(PLATFORM_headless_MAY shared native headless)
set(PLATFORM_web_MAY shared web)

set(broken "")
macro(break_rule text)
  list(APPEND broken "${text}")
endmacro()

file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/engine/*.h ${ROOT}/engine/*.cpp ${ROOT}/game/*.h
     ${ROOT}/game/*.cpp ${ROOT}/platform/*.h ${ROOT}/platform/*.cpp)
list(FILTER sources EXCLUDE REGEX "/node_modules/")
set(exceptions_used "")
foreach(file ${sources})
  file(STRINGS ${ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  string(REGEX MATCH "^[a-z]+" layer ${file})
  set(part "")
  if(layer STREQUAL "platform")
    if(file MATCHES "^platform/([a-z]+)/")
      set(part ${CMAKE_MATCH_1})
    else()
      set(part ROOT)
    endif()
  endif()
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" header "${line}")
    if(header MATCHES "^(SDL|SDL2/)" AND NOT part MATCHES "^(sdl|native)$" AND NOT file STREQUAL "platform/web/web_backend.h")
      break_rule("${file}: includes ${header}: only platform/sdl/ and platform/native/ use SDL")
    endif()
    if(NOT header MATCHES "^(engine|game|platform|tools|tests)/")
      continue()
    endif()
    string(REGEX MATCH "^[a-z]+" to ${header})
    if(to STREQUAL "tools" OR to STREQUAL "tests")
      break_rule("${file}: includes ${header}: the product never includes tools/ or tests/")
    elseif(layer STREQUAL "platform")
      if(NOT to STREQUAL "platform")
        break_rule("${file}: includes ${header}: the platform includes nothing above it")
      elseif(header MATCHES "^platform/([a-z]+)/")
        set(folder ${CMAKE_MATCH_1})
        if(NOT folder IN_LIST PLATFORM_${part}_MAY)
          break_rule("${file}: includes ${header}: platform/${part}/ may not use platform/${folder}/")
        endif()
      endif()
    elseif(layer STREQUAL "engine")
      if(to STREQUAL "game")
        break_rule("${file}: includes ${header}: arrows point down only")
      elseif(header MATCHES "^platform/[a-z]+/")
        break_rule("${file}: includes ${header}: the engine uses platform's public headers only")
      endif()
    elseif(layer STREQUAL "game" AND to STREQUAL "platform")
      set(allowed ${GAME_PLATFORM_HEADERS})
      if(file IN_LIST SHELL_FILES)
        list(APPEND allowed ${SHELL_PLATFORM_HEADERS})
      endif()
      if("${file}:${header}" IN_LIST GAME_EXCEPTIONS)
        list(APPEND exceptions_used "${file}:${header}")
      elseif(NOT header IN_LIST allowed)
        break_rule("${file}: includes ${header}: the game uses platform's constants and types, never its services (the engine's instead)")
      endif()
    endif()
  endforeach()
endforeach()

# Calls: a platform function the game calls must be declared in a header
# its file may include (one reached through an engine header is not).
set(allowed_text "")
foreach(header ${GAME_PLATFORM_HEADERS})
  file(READ ${ROOT}/${header} text)
  string(APPEND allowed_text "${text}")
endforeach()
set(shell_text "${allowed_text}")
foreach(header ${SHELL_PLATFORM_HEADERS})
  file(READ ${ROOT}/${header} text)
  string(APPEND shell_text "${text}")
endforeach()
foreach(file ${sources})
  if(NOT file MATCHES "^game/")
    continue()
  endif()
  file(STRINGS ${ROOT}/${file} lines REGEX "platform::[A-Za-z_]+ *\\(")
  set(text "${allowed_text}")
  if(file IN_LIST SHELL_FILES)
    set(text "${shell_text}")
  endif()
  foreach(pair ${GAME_EXCEPTIONS})
    if(pair MATCHES "^${file}:(.*)$")
      file(READ ${ROOT}/${CMAKE_MATCH_1} more)
      string(APPEND text "${more}")
    endif()
  endforeach()
  foreach(line ${lines})
    string(REGEX MATCHALL "platform::[A-Za-z_]+ *\\(" calls "${line}")
    foreach(call ${calls})
      string(REGEX REPLACE "platform::([A-Za-z_]+).*" "\\1" name "${call}")
      string(REGEX MATCH "[^A-Za-z_]${name}\\(" found "${text}")
      if(NOT found)
        break_rule("${file}: calls platform::${name}: the game uses platform's constants and types, never its services (the engine's instead)")
      endif()
    endforeach()
  endforeach()
endforeach()

foreach(pair ${GAME_EXCEPTIONS})
  if(NOT pair IN_LIST exceptions_used)
    break_rule("${pair} is listed as an exception but is no longer included: take it off the list")
  endif()
endforeach()

list(REMOVE_DUPLICATES broken)
list(LENGTH broken count)
if(count GREATER 0)
  foreach(text ${broken})
    message("${text}")
  endforeach()
  message(FATAL_ERROR "${count} broken layer rules (docs/design.md, \"Layers\")")
endif()
message("The layer rules hold.")
