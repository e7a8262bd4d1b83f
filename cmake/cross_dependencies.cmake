# SPDX-License-Identifier: MIT
# What a cross build needs from the build machine, without the build
# machine's /usr/include on the compiler's search path.
#
# nlohmann/json is a header-only library: its headers are copied to a folder
# of their own in the build, and a package file there makes
# find_package(nlohmann_json) give a target that points at that folder alone.
# (The build machine's package file would add -isystem /usr/include, whose C
# headers break the MinGW build.)
set(chazhaolan_json_header /usr/include/nlohmann/json.hpp)
if(NOT EXISTS ${chazhaolan_json_header})
  message(FATAL_ERROR "nlohmann/json not found (Debian package nlohmann-json3-dev)")
endif()
set(chazhaolan_cross_deps ${PROJECT_BINARY_DIR}/cross-deps)
file(COPY /usr/include/nlohmann DESTINATION ${chazhaolan_cross_deps}/include)
file(WRITE ${chazhaolan_cross_deps}/nlohmann_jsonConfig.cmake
  "if(NOT TARGET nlohmann_json::nlohmann_json)\n"
  "  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)\n"
  "  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES\n"
  "    INTERFACE_INCLUDE_DIRECTORIES \"${chazhaolan_cross_deps}/include\")\n"
  "endif()\n")
# The package's own version check, which names no path.
file(COPY /usr/share/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake
     DESTINATION ${chazhaolan_cross_deps})
set(nlohmann_json_DIR ${chazhaolan_cross_deps} CACHE PATH "nlohmann/json for the cross build" FORCE)

# Paths of the build machine that a test program must open. Wine shows the
# build machine's root as drive Z:; a path without a drive would name a
# folder on whichever drive is current, and the tests change into C:'s
# temporary folder.
if(WIN32 AND CMAKE_CROSSCOMPILING_EMULATOR MATCHES "wine")
  set(CHAZHAOLAN_HOST_PATH_PREFIX "Z:")
endif()
