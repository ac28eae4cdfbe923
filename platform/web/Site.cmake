# The browser build's program and its site: build-web/site holds the page, its scripts, the code,
# the content (one preloaded package) and the offline cache's list. Included by the top-level
# CMakeLists.txt under emcmake.
if(NOT IS_DIRECTORY "${MOONFABLE_ASSETS_DIR}")
  message(FATAL_ERROR "MOONFABLE_ASSETS_DIR '${MOONFABLE_ASSETS_DIR}' is not a folder of generated content")
endif()
# The home-screen icons the content generator draws beside the content, named by the manifest.
if(NOT MOONFABLE_WEB_ICONS_DIR)
  get_filename_component(MOONFABLE_WEB_ICONS_DIR "${MOONFABLE_ASSETS_DIR}/../web-icons" ABSOLUTE)
endif()
set(_icons)
foreach(_icon icon-192.png icon-512.png icon-maskable-512.png apple-touch-icon.png)
  if(NOT EXISTS "${MOONFABLE_WEB_ICONS_DIR}/${_icon}")
    message(FATAL_ERROR "no ${_icon} in '${MOONFABLE_WEB_ICONS_DIR}': build the content (target assets) first")
  endif()
  list(APPEND _icons "${MOONFABLE_WEB_ICONS_DIR}/${_icon}")
endforeach()
set(MOONFABLE_WEB_FONTS /usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf
                        /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(_site ${CMAKE_BINARY_DIR}/site)
set(_web ${CMAKE_SOURCE_DIR}/platform/web)

# SDL's browser audio needs these two, which no C code names; read from a file because a "$" does
# not survive CMake's link line.
file(WRITE ${CMAKE_BINARY_DIR}/audio-functions.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

add_executable(moonfable ${CMAKE_SOURCE_DIR}/app/web/main.cpp)
set_target_properties(moonfable PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${_site} SUFFIX ".js")
target_link_libraries(moonfable PRIVATE moonfable_app)
# SHELL: keeps each option beside its value (CMake folds repeated options into one). The contact
# sheet is for reviewing the generator's pictures; players would download it for nothing.
set(_preload "SHELL:--exclude-file *contact-sheet.png" "SHELL:--preload-file ${MOONFABLE_ASSETS_DIR}@/assets")
foreach(_font ${MOONFABLE_WEB_FONTS})
  get_filename_component(_name ${_font} NAME)
  list(APPEND _preload "SHELL:--preload-file ${_font}@/fonts/${_name}")
endforeach()
target_link_options(moonfable PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1 -sFULL_ES2=1 -sFETCH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_FUNCTIONS=_main,_moonfable_probe,_moonfable_back,_moonfable_open_link,_moonfable_text_replaced,_moonfable_text_enter,_moonfable_text_dismissed
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,FS
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/audio-functions.json
  "SHELL:--pre-js ${_web}/storage.js" "SHELL:--pre-js ${_web}/textfield.js" "SHELL:--pre-js ${_web}/printview.js"
  ${_preload})
set_property(TARGET moonfable APPEND PROPERTY LINK_DEPENDS ${_web}/storage.js ${_web}/textfield.js ${_web}/printview.js)
# The content is packed at link time, so a changed, new or removed content file links again.
file(GLOB_RECURSE _content_files CONFIGURE_DEPENDS ${MOONFABLE_ASSETS_DIR}/*)
set_property(TARGET moonfable APPEND PROPERTY LINK_DEPENDS ${_content_files} ${MOONFABLE_WEB_FONTS})

file(GLOB _page_files CONFIGURE_DEPENDS ${_web}/site/*)
add_custom_target(site ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_site}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_page_files} ${_icons} ${CMAKE_SOURCE_DIR}/platform/desktop/moonfable.svg ${_site}/
  COMMAND ${CMAKE_COMMAND} -DSITE=${_site} -P ${_web}/OfflineList.cmake
  DEPENDS moonfable ${_page_files} ${_icons} ${_web}/OfflineList.cmake
  COMMENT "The site in ${_site}")
