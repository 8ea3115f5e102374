# Debian packages the framework calls (tools/install-deps.sh installs them).
find_package(Threads REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(OpenAL REQUIRED)
if(NOT TARGET OpenAL::OpenAL)
  add_library(OpenAL::OpenAL INTERFACE IMPORTED)
  set_target_properties(OpenAL::OpenAL PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${OPENAL_INCLUDE_DIR}" INTERFACE_LINK_LIBRARIES "${OPENAL_LIBRARY}")
endif()
# The screen lock of the user's session, heard on D-Bus (platform).
pkg_check_modules(DBUS REQUIRED IMPORTED_TARGET dbus-1)
pkg_check_modules(OGG REQUIRED IMPORTED_TARGET ogg)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbis vorbisenc vorbisfile)
# Image files and packed textures (graphics).
pkg_check_modules(LZO2 REQUIRED IMPORTED_TARGET lzo2)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
# Videos (graphics): Ogg Theora, VP8 through libvpx, WebM demultiplexing through
# libwebm; zlib for compressed movie files.
pkg_check_modules(THEORADEC REQUIRED IMPORTED_TARGET theoradec)
pkg_check_modules(THEORAENC REQUIRED IMPORTED_TARGET theoraenc)
pkg_check_modules(VPX REQUIRED IMPORTED_TARGET vpx)
find_library(WEBM_LIBRARY webm REQUIRED)
find_package(ZLIB REQUIRED)
# The mkvparser and mkvmuxer headers of the system libwebm are not packaged;
# tools/install-deps.sh fetches the same version's source into .deps/libwebm.
# Only its headers are used; the code links the system library.
set(MW_LIBWEBM_SOURCE "${PROJECT_SOURCE_DIR}/.deps/libwebm" CACHE PATH
  "libwebm source folder holding mkvparser/ and mkvmuxer/")
if(NOT EXISTS "${MW_LIBWEBM_SOURCE}/mkvparser/mkvparser.h"
   OR NOT EXISTS "${MW_LIBWEBM_SOURCE}/mkvmuxer/mkvmuxer.h")
  message(FATAL_ERROR "The libwebm headers (mkvparser/mkvparser.h, mkvmuxer/mkvmuxer.h) "
    "are missing from MW_LIBWEBM_SOURCE=${MW_LIBWEBM_SOURCE}. Run tools/install-deps.sh "
    "to fetch them, or point MW_LIBWEBM_SOURCE at a libwebm source folder.")
endif()
add_library(mw_webm INTERFACE IMPORTED GLOBAL)
set_target_properties(mw_webm PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${MW_LIBWEBM_SOURCE}"
  INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${MW_LIBWEBM_SOURCE}"
  INTERFACE_LINK_LIBRARIES "${WEBM_LIBRARY}")
# The graphics layer is made later, by its own folder; hand it the headers
# once every folder has been read.
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR}
  CALL target_link_libraries mw_graphics PUBLIC mw_webm)
