# SPDX-License-Identifier: MIT
# ccache under every compile of a build, when the machine has it (Debian's
# ccache, in every set of scripts/install-deps): the main build, the
# sanitizer build, the MinGW build and, through emscripten's own compiler
# wrapper, the module (web/CMakeLists.txt includes this too). Without ccache
# nothing changes: the compiler runs as before.
#
# ccache comes after any launcher already given (scripts/keep-diagnostics in
# make run, make test and make check), so that launcher still sees the
# compiler's diagnostics: on a cache hit ccache prints the stored ones again.
#
# Its base directory is the clone, and the build folder is left out of the
# hash (hash_dir false): a fresh clone in another folder, as CI makes, hits
# what an earlier clone compiled. The debug information of such an object
# names the earlier clone's folders. The compiler then sees paths relative
# to the build folder: ccache gives its diagnostics the absolute paths of this
# clone again (absolute_paths_in_stderr), also those it stored for another.
# Precompiled headers (the window's and its tests') are cached as ccache
# allows them to be (sloppiness).
option(CHAZHAOLAN_CCACHE "Compile through ccache when it is installed" ON)
if(CHAZHAOLAN_CCACHE)
  find_program(CHAZHAOLAN_CCACHE_PROGRAM ccache)
endif()
if(CHAZHAOLAN_CCACHE AND CHAZHAOLAN_CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  get_filename_component(chazhaolan_clone ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
  set(chazhaolan_ccache_settings
      CCACHE_BASEDIR=${chazhaolan_clone} CCACHE_NOHASHDIR=true CCACHE_ABSSTDERR=true
      CCACHE_SLOPPINESS=pch_defines,time_macros)
  if(EMSCRIPTEN)
    # em++ is a script that runs clang: ccache goes around clang, where it
    # knows the compiler and its version.
    list(APPEND CMAKE_CXX_COMPILER_LAUNCHER
         env ${chazhaolan_ccache_settings} EM_COMPILER_WRAPPER=${CHAZHAOLAN_CCACHE_PROGRAM})
  else()
    list(APPEND CMAKE_CXX_COMPILER_LAUNCHER env ${chazhaolan_ccache_settings} ${CHAZHAOLAN_CCACHE_PROGRAM})
  endif()
  message(STATUS "Compiling through ${CHAZHAOLAN_CCACHE_PROGRAM}")
endif()
