# Every outside library the project links, found once here so that the layers
# name them by the same imported targets.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(OPENJP2 REQUIRED IMPORTED_TARGET libopenjp2)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(NETTLE REQUIRED IMPORTED_TARGET nettle)
pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET tinyxml)
pkg_check_modules(LUA51 REQUIRED IMPORTED_TARGET lua5.1)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
# Ogg's pages, read directly to find whether a sound file's stream ends.
pkg_check_modules(OGG REQUIRED IMPORTED_TARGET ogg)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(GLES1 REQUIRED IMPORTED_TARGET glesv1_cm)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
# The model container's messages: protoc generates them at build time for the
# lite runtime.
pkg_check_modules(PROTOBUF_LITE REQUIRED IMPORTED_TARGET protobuf-lite)
find_program(ZV_PROTOC protoc REQUIRED)
# The font converter and the rasteriser's reference in tests and benchmarks.
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
find_package(Boost REQUIRED)
find_package(nlohmann_json REQUIRED)

if(ZV_TESTS)
  find_package(GTest REQUIRED)
endif()
if(ZV_BENCH)
  find_package(benchmark REQUIRED)
endif()
