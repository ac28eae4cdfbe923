# The image generator: a C++ program on cairo and pango that draws every
# picture, piece, layout file, UI image, skeleton, paper toy and the contact
# sheet. It runs once per change of its sources; the stamp stands for its many
# outputs so the build does not list hundreds of files.
pkg_check_modules(ASSETGEN_GFX REQUIRED IMPORTED_TARGET cairo cairo-pdf pangocairo)

file(GLOB ASSETGEN_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
add_executable(assetgen ${ASSETGEN_SOURCES})
# The repository root: the generator names picture files through game/content/KORVA_PictureFiles.h
# and cuts the pictures with the game's own cutter (game/jigsaw).
target_include_directories(assetgen PRIVATE /usr/include/stb ${PROJECT_SOURCE_DIR})
target_link_libraries(assetgen PRIVATE moonfable_jigsaw_generator PkgConfig::ASSETGEN_GFX PkgConfig::FONTCONFIG Threads::Threads)
# Image work is heavy even in debug builds; keep the generator quick.
target_compile_options(assetgen PRIVATE -O2)

set(ASSETGEN_CHECK_DIR ${CMAKE_BINARY_DIR}/assetgen-check)
# The browser site's home-screen icons, beside the assets: they are the site's, not the game's.
set(ASSETGEN_WEB_DIR ${CMAKE_BINARY_DIR}/web-icons)
set(ASSETGEN_STAMP ${CMAKE_BINARY_DIR}/assetgen-images.stamp)
add_custom_command(
  OUTPUT ${ASSETGEN_STAMP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ASSETS_DIR} ${ASSETGEN_CHECK_DIR} ${ASSETGEN_WEB_DIR}
  COMMAND $<TARGET_FILE:assetgen> ${ASSETS_DIR} ${ASSETGEN_CHECK_DIR} ${ASSETGEN_WEB_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${ASSETGEN_STAMP}
  DEPENDS assetgen
  COMMENT "Drawing images, layouts, skeletons and paper toys"
  VERBATIM)
add_custom_target(assets_images DEPENDS ${ASSETGEN_STAMP})
list(APPEND ASSET_TARGETS assets_images)
