# The platform's parts, file by file, for the desktop build (CMakeLists.txt)
# and the browser's (platform/web/web.cmake). A backend is the shared code,
# what it shares with its neighbours, and its own folder:
#   sdl       shared + native + sdl
#   headless  shared + native + deferred + headless
#   web       shared + deferred + web
# The public service headers are at platform/'s root; the headers that tie
# the shared code to the backends are in platform/shared/.
set(NADIR_PLATFORM_DIR ${CMAKE_CURRENT_LIST_DIR})
function(nadir_platform_list out folder)
  set(files)
  foreach(name ${ARGN})
    list(APPEND files ${NADIR_PLATFORM_DIR}/${folder}/${name})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Every backend: the calls they share, each reaching its backend through
# the headers of platform/shared/.
nadir_platform_list(PLATFORM_SHARED_SRC shared
  bitmap.cpp bitmap_decode.cpp bitmap_encode.cpp blitter.cpp bmp_reader.cpp drawing.cpp files.cpp
  gamepad_names.cpp key_names.cpp keyboard.cpp memory.cpp music.cpp music_command.cpp scratch_folder.cpp
  sound.cpp video.cpp window.cpp)
# The two desktop backends (sdl, headless): text drawn through SDL2_ttf, PNG
# files through SDL2_image, the scratch folder's removal, the signals, the
# network link through ENet.
nadir_platform_list(PLATFORM_NATIVE_SRC native net.cpp png_file.cpp scratch_folder.cpp signals.cpp ttf_text.cpp)
# The backends without a worker thread for work ahead (headless, web).
nadir_platform_list(PLATFORM_DEFERRED_SRC deferred work_ahead.cpp)
nadir_platform_list(PLATFORM_SDL_SRC sdl
  audio_mixer.cpp clock.cpp gamepad.cpp keyboard.cpp mixer_library.cpp music.cpp paths.cpp report.cpp
  sound.cpp sound_output.cpp video.cpp window.cpp work_ahead.cpp)
nadir_platform_list(PLATFORM_HEADLESS_SRC headless
  clock.cpp control.cpp keyboard.cpp music.cpp paths.cpp report.cpp sound.cpp video.cpp window.cpp)
nadir_platform_list(PLATFORM_WEB_SRC web
  clock.cpp gamepad.cpp keyboard.cpp music.cpp net.cpp paths.cpp png_file.cpp
  report.cpp scratch_folder.cpp sound.cpp text.cpp video.cpp window.cpp)
