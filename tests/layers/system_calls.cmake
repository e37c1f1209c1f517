# The rule that engine/ and game/ never call the operating system: files,
# folders, the environment, signals and processes go through platform/
# (files.h, paths.h and the other services). Printing to standard output and
# standard error is no system call of this kind and stays allowed.
#   cmake -DROOT=DIR [-DSOURCES=glob;glob] -P system_calls.cmake
# Each use found is printed as FILE:LINE: what, and the script fails.
if(NOT SOURCES)
  set(SOURCES ${ROOT}/engine/*.cpp ${ROOT}/engine/*.h ${ROOT}/game/*.cpp ${ROOT}/game/*.h)
endif()
file(GLOB_RECURSE files ${SOURCES})

# Headers of the system's own calls, and the standard library's files.
set(headers "<fstream>" "<filesystem>" "<unistd.h>" "<fcntl.h>" "<sys/" "<dirent.h>" "<signal.h>"
    "<csignal>" "<dlfcn.h>" "<spawn.h>" "<poll.h>")
# Calls, as a word followed by "(".
set(calls fopen fdopen freopen tmpfile tmpnam mkstemp mkdtemp popen system getenv secure_getenv setenv
    putenv remove rename unlink rmdir mkdir chdir getcwd opendir readlink realpath stat lstat fstat access
    fsync ftruncate flock fcntl kill raise signal sigaction fork exec execv execvp)

set(found 0)
foreach(file ${files})
  file(STRINGS ${file} lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    string(REGEX REPLACE "//.*$" "" code "${line}")
    string(REGEX REPLACE "\"([^\"\\\\]|\\\\.)*\"" "\"\"" code "${code}")  # no words inside strings
    foreach(header ${headers})
      string(FIND "${code}" "#include ${header}" at)
      if(NOT at EQUAL -1)
        message("${file}:${number}: includes ${header}: go through platform/ (files.h, paths.h ...)")
        math(EXPR found "${found} + 1")
      endif()
    endforeach()
    if(code MATCHES "std::filesystem|std::[io]?fstream")
      message("${file}:${number}: uses the standard library's files: go through platform/files.h")
      math(EXPR found "${found} + 1")
    endif()
    foreach(call ${calls})
      # A call of the plain name, ::name or std::name; never a member (.x( or ->x() or a name of our own.
      if(code MATCHES "(^|[^A-Za-z0-9_.>:]|[^A-Za-z0-9_]::|std::)${call}[ ]*\\(")
        message("${file}:${number}: calls ${call}: go through platform/ (files.h, paths.h ...)")
        math(EXPR found "${found} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()
if(found GREATER 0)
  message(FATAL_ERROR "${found} system calls in engine/ or game/")
endif()
