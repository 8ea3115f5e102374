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
