# The browser build (emcmake): the libraries come from the wasm folder scripts/setup-web-deps
# builds (MOONFABLE_WASM_PREFIX), under the same target names the desktop gets from pkg-config,
# so the layers' own CMake files stay the same for both.
set(MOONFABLE_WASM_PREFIX "" CACHE PATH "Folder of the wasm libraries (scripts/setup-web-deps)")
if(NOT EXISTS "${MOONFABLE_WASM_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No wasm libraries in '${MOONFABLE_WASM_PREFIX}': run scripts/setup-web-deps")
endif()
set(MOONFABLE_ASSETS_DIR "" CACHE PATH "Generated content of a desktop build (build/assets)")

function(moonfable_wasm_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(_libs "")
  foreach(_lib ${ARGN})
    list(APPEND _libs "${MOONFABLE_WASM_PREFIX}/lib/${_lib}")
  endforeach()
  # The SDL2 folder first: emcc's own include path holds SDL 1.2 headers.
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${MOONFABLE_WASM_PREFIX}/include/SDL2;${MOONFABLE_WASM_PREFIX}/include/minizip;${MOONFABLE_WASM_PREFIX}/include"
    INTERFACE_LINK_LIBRARIES "${_libs}")
endfunction()

moonfable_wasm_library(PkgConfig::SDL2 libSDL2_mixer.a libSDL2_ttf.a libfreetype.a libSDL2.a)
moonfable_wasm_library(PkgConfig::PUGIXML libpugixml.a)
moonfable_wasm_library(PkgConfig::JSONCPP libjsoncpp.a)
moonfable_wasm_library(PkgConfig::MINIZIP libminizip.a libz.a)
moonfable_wasm_library(PkgConfig::PNG libpng16.a libz.a)
moonfable_wasm_library(PkgConfig::JPEG libjpeg.a)
# WebGL, fetch and the file systems are emscripten's own.
add_library(PkgConfig::GLES INTERFACE IMPORTED GLOBAL)
add_library(PkgConfig::CURL INTERFACE IMPORTED GLOBAL)
add_library(PkgConfig::FONTCONFIG INTERFACE IMPORTED GLOBAL)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# Library calls that fail are caught at their boundary, as on the desktop.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
